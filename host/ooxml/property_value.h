// The value of a document property, in the five kinds the Office object models know.
#pragma once

#include <cstdint>
#include <string>

namespace zm::ooxml {

struct PropertyValue {
    // The Office property type numbers.
    enum Kind : std::int32_t { Number = 1, Boolean = 2, Date = 3, String = 4, Float = 5 };

    Kind kind = String;
    std::u16string text;        // String
    std::int32_t number = 0;    // Number
    bool flag = false;          // Boolean
    double real = 0;            // Float, and Date as days since 1899-12-30 (local time)

    static PropertyValue OfString(std::u16string s) { PropertyValue v; v.kind = String; v.text = std::move(s); return v; }
    static PropertyValue OfNumber(std::int32_t n) { PropertyValue v; v.kind = Number; v.number = n; return v; }
    static PropertyValue OfBool(bool b) { PropertyValue v; v.kind = Boolean; v.flag = b; return v; }
    static PropertyValue OfFloat(double d) { PropertyValue v; v.kind = Float; v.real = d; return v; }
    static PropertyValue OfDate(double d) { PropertyValue v; v.kind = Date; v.real = d; return v; }

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;
};

} // namespace zm::ooxml
