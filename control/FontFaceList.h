// FontFaceList: the control's list of installed font faces, one logical-font record a face, as
// PrepareFonts fills it and FetchFonts reads it.
#pragma once

#include "platform/gdi/log_font.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class FontFaceList {
public:
    // Refills the list from the font engine's families of charSet (kDefaultCharset: all of them),
    // only face when one is given; gives the number of records. A face reported again at once (in
    // another character set) keeps its first record; vertical-writing faces ("@") are left out.
    int Enumerate(std::uint8_t charSet, std::u16string_view face = {});
    // The record at index, or null outside the list.
    const zm::gdi::LogFont* GetItem(std::size_t index) const;
    std::size_t Count() const { return m_items.size(); }

private:
    std::vector<zm::gdi::LogFont> m_items;
};
