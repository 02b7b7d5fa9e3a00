// The system writes paths the Windows way, with "\" between folders; the file system wants
// "/". This is the one place where one becomes the other. A "\" inside a Linux file name
// therefore cannot be named by the system; no file of ours has one.
#pragma once

#include <string>
#include <string_view>

namespace zm::fso {

// "\" becomes "/", then UTF-8 for the operating system.
std::string NativePath(std::u16string_view systemPath);
// A path from the operating system (UTF-8, "/") in the system's form ("\").
std::u16string SystemPath(std::string_view nativePath);
// A path in the system's form as a Linux user reads it, with "/": for messages and printed
// output, never for the file system (use NativePath there).
std::u16string DisplayPath(std::u16string_view systemPath);

} // namespace zm::fso
