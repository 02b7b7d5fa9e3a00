/*
 * Wraps one font object that the class creates for itself; a caller's font is only read, and its
 * values are copied over. Read collects the properties for copying, comparing, the dialog and
 * saving. Load and SaveStream turn the font into a comma stream and back, and must keep the same
 * item order. A failing font call leaves a method as an exception, except in ShowFontDialog, which
 * answers False.
 */
#include "stampbook/CZm_Font.h"

#include "stampbook/CZm_CommaStream.h"
#include "stampbook/CZm_FontNames.h"

#include "platform/com/com_error.h"

#include <cmath>
#include <exception>

namespace {

constexpr char16_t kSource[] = u"CZm_Font";
// Fixed words, whatever the user's language, because they become part of the stored stream that
// Load converts back.
constexpr char16_t kTrue[] = u"True";
constexpr char16_t kFalse[] = u"False";
// The dialog needs a font source flag such as cdlCFScreenFonts to list fonts at all; cdlCFEffects
// adds the underline, strikethrough and colour choices.
constexpr unsigned kFontDialogFlags = zm::ui::cdlCFScreenFonts | zm::ui::cdlCFEffects;
constexpr double kCurrencyScale = 10000.0;

struct FontValues {
    std::int16_t charset = 0;
    BSTR name;
    CY size;
    bool bold = false, italic = false, underline = false, strikethrough = false;
    std::int16_t weight = 0;
};

FontValues Read(IFont& font)
{
    FontValues v;
    ThrowIfFailed(font.get_Charset(&v.charset), kSource);
    ThrowIfFailed(font.get_Name(&v.name), kSource);
    ThrowIfFailed(font.get_Size(&v.size), kSource);
    ThrowIfFailed(font.get_Bold(&v.bold), kSource);
    ThrowIfFailed(font.get_Italic(&v.italic), kSource);
    ThrowIfFailed(font.get_Underline(&v.underline), kSource);
    ThrowIfFailed(font.get_Strikethrough(&v.strikethrough), kSource);
    ThrowIfFailed(font.get_Weight(&v.weight), kSource);
    return v;
}

std::u16string SwitchText(bool on)
{
    return on ? kTrue : kFalse;
}

} // namespace

CZm_Font::CZm_Font() : m_fntFont(CreateStdFont()) {}

void CZm_Font::Font(const ComPtr<IFont>& fntFont)
{
    if (!fntFont)
        return;
    // Everything is read before anything is written, so a source font that fails to answer leaves
    // this font as it was.
    const FontValues v = Read(*fntFont);
    ThrowIfFailed(m_fntFont->put_Charset(v.charset), kSource);
    ThrowIfFailed(m_fntFont->put_Name(v.name), kSource);
    ThrowIfFailed(m_fntFont->put_Size(v.size), kSource);
    ThrowIfFailed(m_fntFont->put_Bold(v.bold), kSource);
    ThrowIfFailed(m_fntFont->put_Italic(v.italic), kSource);
    ThrowIfFailed(m_fntFont->put_Underline(v.underline), kSource);
    ThrowIfFailed(m_fntFont->put_Strikethrough(v.strikethrough), kSource);
    // Bold and weight are linked in an OLE font: setting bold selects a standard weight. The exact
    // weight therefore goes last; set earlier, a value such as 600 would be lost.
    ThrowIfFailed(m_fntFont->put_Weight(v.weight), kSource);
}

// Sets no weight of its own, unlike Font; the weight is left to what the font object makes of the
// bold switch.
void CZm_Font::InitFont(std::int16_t nCharSet, const std::u16string& strFaceName, CY curFontSize,
                        bool bFontBold, bool bFontItalic, bool bFontUnderline, bool bFontStrikethrough)
{
    ThrowIfFailed(m_fntFont->put_Charset(nCharSet), kSource);
    ThrowIfFailed(m_fntFont->put_Name(strFaceName), kSource);
    ThrowIfFailed(m_fntFont->put_Size(curFontSize), kSource);
    ThrowIfFailed(m_fntFont->put_Bold(bFontBold), kSource);
    ThrowIfFailed(m_fntFont->put_Italic(bFontItalic), kSource);
    ThrowIfFailed(m_fntFont->put_Underline(bFontUnderline), kSource);
    ThrowIfFailed(m_fntFont->put_Strikethrough(bFontStrikethrough), kSource);
}

void CZm_Font::SetFaceName(const std::u16string& strFaceName)
{
    // The character set is looked up from the face name, so that the two stay matched when only
    // the face changes.
    ThrowIfFailed(m_fntFont->put_Charset(g_objFontNames.CharSet(strFaceName)), kSource);
    ThrowIfFailed(m_fntFont->put_Name(strFaceName), kSource);
}

// The character set is left out of the comparison: fonts that differ in nothing else count as
// equal.
bool CZm_Font::IsEqual(const ComPtr<IFont>& fntFont) const
{
    if (!fntFont)
        return false;
    const FontValues a = Read(*m_fntFont);
    const FontValues b = Read(*fntFont);
    return a.size == b.size && a.name == b.name && a.weight == b.weight &&
           a.strikethrough == b.strikethrough && a.underline == b.underline && a.italic == b.italic &&
           a.bold == b.bold;
}

bool CZm_Font::ShowFontDialog(zm::ui::CommonDialog& objCommonDialog, std::int32_t& nFontColor)
{
    // Makes a cancelled dialog throw. Otherwise ShowFont would return normally and the lines after
    // it would report a choice nobody made.
    objCommonDialog.CancelError(true);
    try {
        const FontValues v = Read(*m_fntFont);
        objCommonDialog.FontName(v.name);
        // A CY counts ten-thousandths, so a size of 8.25 points is held as 82500 and divided here.
        objCommonDialog.FontSize(static_cast<double>(v.size.int64) / kCurrencyScale);
        objCommonDialog.FontBold(v.bold);
        objCommonDialog.FontItalic(v.italic);
        objCommonDialog.FontUnderline(v.underline);
        objCommonDialog.FontStrikethru(v.strikethrough);
        objCommonDialog.Color(static_cast<std::uint32_t>(nFontColor));
        objCommonDialog.Flags(kFontDialogFlags);
        objCommonDialog.ShowFont();

        ThrowIfFailed(m_fntFont->put_Name(objCommonDialog.FontName()), kSource);
        // Rounded, not cut off, because the floating-point product can fall just short of the
        // whole number.
        ThrowIfFailed(m_fntFont->put_Size(CY{std::llround(objCommonDialog.FontSize() * kCurrencyScale)}), kSource);
        ThrowIfFailed(m_fntFont->put_Bold(objCommonDialog.FontBold()), kSource);
        ThrowIfFailed(m_fntFont->put_Italic(objCommonDialog.FontItalic()), kSource);
        ThrowIfFailed(m_fntFont->put_Underline(objCommonDialog.FontUnderline()), kSource);
        ThrowIfFailed(m_fntFont->put_Strikethrough(objCommonDialog.FontStrikethru()), kSource);
        nFontColor = static_cast<std::int32_t>(objCommonDialog.Color());
        return true;
    } catch (const std::exception&) {
        return false;   // cancel raises too; the colour stays as it was
    }
}

void CZm_Font::Load(const std::u16string& strStream)
{
    CZm_CommaStream stream;
    stream.Stream(strStream);
    ThrowIfFailed(m_fntFont->put_Name(stream.PickItem()), kSource);
    BSTR name;
    // The name is read back so that the character set, which the stream does not hold, is looked
    // up for the name the font object reports.
    ThrowIfFailed(m_fntFont->get_Name(&name), kSource);
    ThrowIfFailed(m_fntFont->put_Charset(g_objFontNames.CharSet(name)), kSource);
    // Each item converts as the font object converts a text put into it.
    ThrowIfFailed(m_fntFont->put_Size(Variant(stream.PickItem()).ToCurrency()), kSource);
    ThrowIfFailed(m_fntFont->put_Bold(Variant(stream.PickItem()).ToBool()), kSource);
    ThrowIfFailed(m_fntFont->put_Italic(Variant(stream.PickItem()).ToBool()), kSource);
    ThrowIfFailed(m_fntFont->put_Underline(Variant(stream.PickItem()).ToBool()), kSource);
    ThrowIfFailed(m_fntFont->put_Strikethrough(Variant(stream.PickItem()).ToBool()), kSource);
}

// A bold 10-point font gives its name followed by ",10,True,False,False,False". Weight and
// character set are not written: Load looks the character set up again and sets only bold.
std::u16string CZm_Font::SaveStream() const
{
    const FontValues v = Read(*m_fntFont);
    CZm_CommaStream stream;
    stream.PutItem(v.name);
    stream.PutItem(Variant(v.size).ToString());
    stream.PutItem(SwitchText(v.bold));
    stream.PutItem(SwitchText(v.italic));
    stream.PutItem(SwitchText(v.underline));
    return stream.PutItem(SwitchText(v.strikethrough));
}
