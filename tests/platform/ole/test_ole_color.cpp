/*
 * Feeds OLE colour values to OleTranslateColor from a table and compares both the result code and
 * the colour written.
 */
#include "platform/ole/ole_color.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase {
    OLE_COLOR in;
    HRESULT hr;
    zm::gdi::ColorRef out;
};

class OleColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(OleColors, TranslateWithoutAPalette)
{
    // The start value matches no successful case, so a refused call that writes to its output
    // shows up.
    zm::gdi::ColorRef rgb = 0x12345678;
    EXPECT_EQ(OleTranslateColor(GetParam().in, &rgb), GetParam().hr);
    EXPECT_EQ(rgb, GetParam().out);
}

// The top byte picks the reading: 0x80 takes the low part as a system colour index, and 0x02 is
// dropped, so 0x02123456 gives 0x00123456. kSysColorCount is the first index past the table.
INSTANTIATE_TEST_SUITE_P(
    Cases, OleColors,
    ::testing::Values(ColorCase{0x000020FF, S_OK, 0x000020FF},                       // the seal's red
                      ColorCase{0x00FFFFFF, S_OK, 0x00FFFFFF},
                      ColorCase{0x80000000u + COLOR_WINDOW, S_OK, 0x00FFFFFF},
                      ColorCase{0x80000000u + COLOR_WINDOWTEXT, S_OK, 0x00000000},
                      ColorCase{0x80000000u + COLOR_BTNFACE, S_OK, GetSysColor(COLOR_BTNFACE)},
                      ColorCase{0x80000000u + COLOR_MENUBAR, S_OK, GetSysColor(COLOR_MENUBAR)},
                      ColorCase{0x02123456, S_OK, 0x00123456},
                      // Refused values leave the output alone.
                      ColorCase{0x80000000u + kSysColorCount, E_INVALIDARG, 0x12345678},
                      ColorCase{0x80FFFFFF, E_INVALIDARG, 0x12345678},
                      ColorCase{0x01000003, E_INVALIDARG, 0x12345678},
                      ColorCase{0x40000000, E_INVALIDARG, 0x12345678}));

TEST(OleColors, NullOutputIsRefused)
{
    EXPECT_EQ(OleTranslateColor(0, nullptr), E_POINTER);
}

} // namespace
