// One standard font held by value for the stamp model: copied in and
// compared attribute by attribute, given a face together with the character
// set the font list knows for it, edited in the font dialog, and stored in
// one line as the font form (face, size, bold, italic, underline, strikeout).
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/ole/std_font.h"
#include "platform/ui/common_dialog.h"

#include <cstdint>
#include <string>

class CZm_Font {
public:
    CZm_Font();
    CZm_Font(const CZm_Font&) = delete;
    CZm_Font& operator=(const CZm_Font&) = delete;

    // Copies the values of fntFont into the held font; none does nothing.
    void Font(const ComPtr<IFont>& fntFont);
    // The held font itself: a change through it changes this wrapper.
    const ComPtr<IFont>& Font() const { return m_fntFont; }
    void InitFont(std::int16_t nCharSet, const std::u16string& strFaceName, CY curFontSize, bool bFontBold,
                  bool bFontItalic, bool bFontUnderline, bool bFontStrikethrough);
    // The face with the character set the font list gives it (0 when unlisted).
    void SetFaceName(const std::u16string& strFaceName);
    // Same size, name (letter case counting), weight and switches; the
    // character set does not count. False for none.
    bool IsEqual(const ComPtr<IFont>& fntFont) const;
    // True with the chosen face, size, switches and colour taken; False when
    // cancelled or failed. The character set is not touched.
    bool ShowFontDialog(zm::ui::CommonDialog& objCommonDialog, std::int32_t& nFontColor);
    // Raises the conversion error of the first item the font cannot take;
    // the attributes set before it keep their new values.
    void Load(const std::u16string& strStream);
    std::u16string SaveStream() const;

private:
    ComPtr<IFont> m_fntFont;
};
