// Dates of document properties: the files keep UTC as W3C text ("2026-12-18T10:30:00Z"),
// the object model local time as days since 1899-12-30.
#pragma once

#include <optional>
#include <string>

namespace zm::ooxml {

class PropertyDate {
public:
    static std::string ToW3C(double localDays);
    // nullopt when the text is no date.
    static std::optional<double> FromW3C(const std::string& text);
};

} // namespace zm::ooxml
