// Makes a folder and every missing folder above it, private to the user (mode 0700), as the
// XDG base directory rules want the folders of a user's configuration and cache made.
#pragma once

#include <string>

namespace zm::fso {

// True when path is a folder afterwards; otherwise errno says why.
bool MakePrivateFolders(const std::string& path);

} // namespace zm::fso
