// OLE colours (0x00BBGGRR, or 0x80000000 + a system colour index) and their translation to RGB
// without a palette, as drawing does it every time it uses a colour.
#pragma once

#include "platform/com/hresult.h"
#include "platform/gdi/color.h"

#include <cstdint>

using OLE_COLOR = std::uint32_t;

// System colour indexes (the usual ones; 0 .. kSysColorCount - 1).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;
constexpr int kSysColorCount = 31;

// The fixed system colour table; 0 for an index outside it.
zm::gdi::ColorRef GetSysColor(int index);

// RGB values (high byte 0) pass unchanged; 0x80000000 + index resolves through the system
// colour table; a palette-relative RGB (0x02) gives its RGB part. E_INVALIDARG for a system
// index outside the table, a palette index (0x01: there is no palette) or any other high
// byte; *rgb is then left unchanged.
HRESULT OleTranslateColor(OLE_COLOR color, zm::gdi::ColorRef* rgb);
