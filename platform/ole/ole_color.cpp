#include "platform/ole/ole_color.h"

#include <array>

namespace {

using zm::gdi::Rgb;

// The usual system colours of a standard desktop scheme.
constexpr std::array<zm::gdi::ColorRef, kSysColorCount> kSysColors = {
    Rgb(200, 200, 200),   // scroll bar
    Rgb(0, 0, 0),         // desktop
    Rgb(153, 180, 209),   // active caption
    Rgb(191, 205, 219),   // inactive caption
    Rgb(240, 240, 240),   // menu
    Rgb(255, 255, 255),   // window
    Rgb(100, 100, 100),   // window frame
    Rgb(0, 0, 0),         // menu text
    Rgb(0, 0, 0),         // window text
    Rgb(0, 0, 0),         // caption text
    Rgb(180, 180, 180),   // active border
    Rgb(244, 247, 252),   // inactive border
    Rgb(171, 171, 171),   // application workspace
    Rgb(0, 120, 215),     // highlight
    Rgb(255, 255, 255),   // highlight text
    Rgb(240, 240, 240),   // button face
    Rgb(160, 160, 160),   // button shadow
    Rgb(109, 109, 109),   // grey text
    Rgb(0, 0, 0),         // button text
    Rgb(0, 0, 0),         // inactive caption text
    Rgb(255, 255, 255),   // button highlight
    Rgb(105, 105, 105),   // 3-D dark shadow
    Rgb(227, 227, 227),   // 3-D light
    Rgb(0, 0, 0),         // tooltip text
    Rgb(255, 255, 225),   // tooltip background
    Rgb(0, 0, 0),         // (unused index 25)
    Rgb(0, 102, 204),     // hot-tracked item
    Rgb(185, 209, 234),   // gradient of the active caption
    Rgb(215, 228, 242),   // gradient of the inactive caption
    Rgb(0, 120, 215),     // menu highlight
    Rgb(240, 240, 240),   // menu bar
};

} // namespace

zm::gdi::ColorRef GetSysColor(int index)
{
    return index >= 0 && index < kSysColorCount ? kSysColors[static_cast<std::size_t>(index)] : 0;
}

HRESULT OleTranslateColor(OLE_COLOR color, zm::gdi::ColorRef* rgb)
{
    if (!rgb)
        return E_POINTER;
    switch (color >> 24) {
    case 0x00:
        *rgb = color;
        return S_OK;
    case 0x02:   // palette-relative RGB: without a palette, the RGB itself
        *rgb = color & 0x00FFFFFF;
        return S_OK;
    case 0x80: {
        std::uint32_t index = color & 0x00FFFFFF;
        if (index >= static_cast<std::uint32_t>(kSysColorCount))
            return E_INVALIDARG;
        *rgb = kSysColors[index];
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}
