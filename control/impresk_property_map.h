// The control's property map: the persisted properties in the order of the stream and of the
// property bag, each with its DISPID, the variant type it is written as, and the page that edits it.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

#include <cstdint>
#include <span>

namespace impresk {

// How a map entry is persisted.
enum class PropKind {
    ExtentCx,   // "_cx": the extent's width, 4 raw bytes
    ExtentCy,   // "_cy"
    Int16,      // variant type 2
    Int32,      // 3
    Color,      // 19 (32-bit unsigned)
    Float,      // 4
    String,     // 8
    Font,       // 9, a standard font object
    Picture,    // 9, a standard picture object
};

struct PropertyMapEntry {
    const char16_t* name;
    DISPID dispid;   // none for the extent entries
    PropKind kind;
    const CLSID* page;
};

// The 38 entries in their order.
std::span<const PropertyMapEntry> PropertyMap();

} // namespace impresk
