// An OLE colour (0x00BBGGRR) with its red, green and blue parts, and the
// colour dialog round trip of the stamp property dialog.
#pragma once

#include "platform/ui/common_dialog.h"

#include <cstdint>

class CZm_Color {
public:
    void Color(std::int32_t nColor) { m_nColor = nColor; }
    std::int32_t Color() const { return m_nColor; }
    std::int16_t RedValue() const { return static_cast<std::int16_t>(m_nColor & 0xFF); }
    std::int16_t GreenValue() const { return static_cast<std::int16_t>((m_nColor >> 8) & 0xFF); }
    std::int16_t BlueValue() const { return static_cast<std::int16_t>((m_nColor >> 16) & 0xFF); }
    // True with the chosen colour stored; False when cancelled or failed,
    // the colour unchanged.
    bool ShowColorDialog(zm::ui::CommonDialog& objCommonDialog);

private:
    std::int32_t m_nColor = 0;   // black
};
