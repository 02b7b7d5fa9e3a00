// Small value types the control contract passes: sizes, points, window handles and messages.
#pragma once

#include "platform/com/hresult.h"

#include <cstdint>

using LONG = std::int32_t;
using LRESULT = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using UINT = std::uint32_t;
// A window of the window layer; 0 when there is none (windowless activation).
using HWND = std::uintptr_t;

struct SIZEL {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const SIZEL&, const SIZEL&) = default;
};

struct POINTL {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct POINTF {
    float x = 0;
    float y = 0;
};

// Drawing aspects.
constexpr std::uint32_t DVASPECT_CONTENT = 1;

// Mouse messages a windowless object is handed, and their key-state bits (wParam). The point
// is in lParam: x in the low 16 bits, y in the high 16 bits, both signed.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

constexpr LPARAM MakePointLParam(int x, int y)
{
    return LPARAM((std::uint32_t(std::uint16_t(x))) | (std::uint32_t(std::uint16_t(y)) << 16));
}
constexpr int PointXOf(LPARAM l) { return std::int16_t(std::uint16_t(std::uint32_t(l) & 0xFFFF)); }
constexpr int PointYOf(LPARAM l) { return std::int16_t(std::uint16_t((std::uint32_t(l) >> 16) & 0xFFFF)); }
