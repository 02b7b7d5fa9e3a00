// The font catalog kept between runs: reading fontconfig's configuration is most of a drawing
// command's start-up, and its result only changes when a font or a configuration file does.
// The file records every file and folder the catalog came from with its identity; a change to
// any of them, to the variables that place them, or to fontconfig's version makes it stale,
// and a stale, damaged or missing file is read as none.
#pragma once

#include "platform/raster/font_catalog_entry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zm::gdi::raster {

class SavedFontCatalog {
public:
    explicit SavedFontCatalog(std::filesystem::path file) : m_file(std::move(file)) {}

    // $XDG_CACHE_HOME/Zelmarc/font-catalog (~/.cache when the variable is unset); empty when
    // neither that nor HOME is set.
    static std::filesystem::path DefaultFile();

    // The entries when the file is there, whole and still current; false otherwise.
    bool Read(std::vector<CatalogEntry>& entries) const;
    // Replaces the file whole (a new file renamed over it). `sources` are the files and folders
    // the entries came from; one missing now is recorded as missing. False when it cannot be written.
    bool Write(const std::vector<CatalogEntry>& entries, const std::vector<std::string>& sources) const;

private:
    std::filesystem::path m_file;
};

} // namespace zm::gdi::raster
