// A picture file to embed: its format, found from its bytes (not its name), and its own size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zm::ooxml {

class PictureFile {
public:
    enum class Format { Png, Bmp, Emf, Jpeg, Gif };

    // Throws PackageError when the file is missing, unreadable or of no known format.
    explicit PictureFile(const std::filesystem::path& path);
    PictureFile(std::string bytes, const std::string& label);

    Format Kind() const { return m_format; }
    const std::string& Bytes() const { return m_bytes; }
    std::string Extension() const;     // "png"
    std::string ContentType() const;   // "image/png"
    // Own size in EMU (914400 a inch): pixels at the file's resolution, 96 dpi when it
    // gives none; a metafile's frame.
    std::int64_t WidthEmu() const { return m_cx; }
    std::int64_t HeightEmu() const { return m_cy; }

private:
    void Inspect(const std::string& label);

    std::string m_bytes;
    Format m_format = Format::Png;
    std::int64_t m_cx = 0;
    std::int64_t m_cy = 0;
};

} // namespace zm::ooxml
