// A temporary folder per test, with copies of the office fixtures.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace zm::ooxml::test {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("perlinde-ooxml-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        if (!m_keep)
            std::filesystem::remove_all(m_path);
    }
    // Leaves the folder behind, to look at what a test wrote.
    void Keep() { m_keep = true; }

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path Copy(const std::string& fixture, const std::string& as = {}) const
    {
        auto target = m_path / (as.empty() ? fixture : as);
        std::filesystem::copy_file(std::filesystem::path(ZM_OFFICE_DATA) / fixture, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target;
    }

    static std::string Bytes(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path m_path;
    bool m_keep = false;
};

} // namespace zm::ooxml::test
