// A package that cannot be opened, read or saved; the message says what went wrong and
// what the user can do about it (UTF-8).
#pragma once

#include <stdexcept>
#include <string>

namespace zm::ooxml {

class PackageError : public std::runtime_error {
public:
    explicit PackageError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zm::ooxml
