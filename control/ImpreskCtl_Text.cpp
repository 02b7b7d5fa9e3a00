// ImpreskCtl: the text of one band. Lines break at line feeds (";" becomes one in captions and
// names), a line is cut at its first two ":" into up to three segments drawn in the field's
// three fonts, and the block is centred in the band and, when asked, slid and shrunk in 5 %
// steps until it lies inside the frame.
#include "control/ImpreskCtl.h"

#include "control/stamp_layout.h"

#include <algorithm>

using zm::gdi::LogFont;
namespace text_format = zm::gdi::text_format;

namespace {

// Draws one text field by measuring first and drawing second, with the same line splitting and
// segment cutting in both passes so that they agree. DrawTextField prepares the string and fonts,
// takes a centred block from MeasureTextBlock, lets FitTextInFrame test or slide it against the
// frame region, and falls back to AutoScaleFonts when that fails. DrawTextBlock then walks down
// the final block line by line. The surface's selected font is shared state: measuring and drawing
// both change it, and DrawTextField puts the caller's font back at the end.
constexpr char16_t kDefaultFaceName[] = u"ＭＳ Ｐゴシック";
// Sizes above this many points are drawn at it (the font layer clamps pixel heights anyway).
constexpr std::int64_t kMaxPoints = 1 << 16;
// Height of a line that has nothing to draw.
constexpr int kEmptyLineHeight = 4;

// The views point into the caller's string, which must outlive them. There is one more line than
// there are line feeds, so "A\n\nB" gives "A", "" and "B", and an empty text gives one empty line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t lf = text.find(u'\n', start);
        if (lf == std::u16string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

// The line cut at its first two ":"; a third and later ":" stay in the third segment.
std::array<std::u16string_view, 3> CutSegments(std::u16string_view line, bool split)
{
    // Segments not reached stay empty, and the index of a segment is also the index of its font
    // slot. "a:b:c:d" gives "a", "b" and "c:d", while ":x" leaves the first empty and draws "x" in
    // the second font.
    std::array<std::u16string_view, 3> segments{};
    if (!split) {
        segments[0] = line;
        return segments;
    }
    for (int i = 0; i < 2; ++i) {
        std::size_t colon = line.find(u':');
        if (colon == std::u16string_view::npos) {
            segments[std::size_t(i)] = line;
            return segments;
        }
        segments[std::size_t(i)] = line.substr(0, colon);
        line = line.substr(colon + 1);
    }
    segments[2] = line;
    return segments;
}

ImpreskCtl::FontHandles ObjectHandles(const ImpreskCtl::FontSlots& fonts)
{
    // Handles keep the index of their slot. An empty slot, or an object without IFont, leaves a
    // null handle, which the measuring and drawing code reads as "keep the selected font".
    ImpreskCtl::FontHandles handles;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (!fonts[i]) continue;
        ComPtr<IFont> font = ComPtr<IFontDisp>(fonts[i]).As<IFont>();
        if (font) font->get_hFont(&handles[i]);
    }
    return handles;
}

} // namespace

void ImpreskCtl::DrawTextField(Surface& surface, const Rect& picture, const std::u16string& fieldText,
                               const Rect& band, bool convertSemicolons, bool splitColons, const FontSlots& fonts,
                               std::int32_t autoScale, const Region* region)
{
    std::size_t length = std::min(fieldText.size(), impresk::kMaxDrawnTextLength);
    if (length < fieldText.size() && length > 0 && fieldText[length - 1] >= 0xD800 && fieldText[length - 1] < 0xDC00)
        --length;   // never half a surrogate pair
    std::u16string text = fieldText.substr(0, length);
    if (convertSemicolons) std::replace(text.begin(), text.end(), u';', u'\n');
    if (text.empty()) return;

    // The font objects' own handles, held for the whole call; a font taller than the picture
    // is drawn at the picture's height instead.
    FontHandles own = ObjectHandles(fonts);
    // At least 1, so that an empty picture still gives a usable font height and never a zero or
    // negative limit.
    const int maxHeight = std::max(1, picture.bottom - picture.top);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (!fonts[i]) continue;
        LogFont lf;
        const std::int32_t points = StampFontToLogFont(fonts[i], lf);
        if (ScaledPixelHeight(points, surface.LogPixelsY()) <= maxHeight) continue;
        // A negative height asks for the character height without internal leading, the same
        // convention AutoScaleFonts uses.
        lf.height = -maxHeight;
        own[i] = zm::gdi::CreateFontIndirect(lf);
    }
    // Must be read before the first measurement, since MeasureTextLine already selects other fonts
    // into the surface.
    const FontHandle oldFont = surface.CurrentFont();

    Rect block = MeasureTextBlock(surface, text, band, splitColons, own);
    FontHandles scaled;
    bool autoScaled = false;
    if (autoScale != 0 && region) {
        const int pad = m_nFrameShape != imkFrameNull ? impresk::DrawnFrameWidth(FrameWidthPixels(), picture) : 0;
        // On success this may have slid the block vertically, and the unscaled fonts are kept. On
        // failure the block is untouched and is replaced by the one measured with the smaller
        // fonts.
        if (!FitTextInFrame(*region, text, block, pad)) {
            block = AutoScaleFonts(surface, splitColons, fonts, text, band, *region, pad, scaled);
            autoScaled = true;
        }
    }

    const int d = (block.bottom - block.top) / 2;
    block.left -= d;
    block.right += d;
    DrawTextBlock(surface, text, block, splitColons, autoScaled ? scaled : own);

    // The surface gives up the scaled fonts before they go.
    surface.SelectFont(oldFont);
}

ImpreskCtl::Rect ImpreskCtl::MeasureTextBlock(Surface& surface, const std::u16string& text, const Rect& bounds,
                                              bool split, const FontHandles& handles)
{
    std::int64_t width = 0, height = 0;
    for (std::u16string_view line : SplitLines(text)) {
        LineSize size = MeasureTextLine(surface, CutSegments(line, split), handles);
        width = std::max<std::int64_t>(width, size.width);
        height += size.height;
    }
    // Half the spare room goes before the text. In a band from 0 to 100, a width of 60 gives 20 to
    // 80, and a width of 130 gives -15 to 115, overhanging both sides alike. The sums are done in
    // 64 bits and clamped afterwards, so extreme bands cannot overflow an int.
    const std::int64_t left = bounds.left + ((std::int64_t(bounds.right) - bounds.left) - width) / 2;
    const std::int64_t top = bounds.top + ((std::int64_t(bounds.bottom) - bounds.top) - height) / 2;
    auto clamp = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -Region::kMaxCoordinate, Region::kMaxCoordinate)); };
    return Rect{clamp(left), clamp(top), clamp(left + width), clamp(top + height)};
}

// A segment whose slot has no font is measured (and drawn) in the font the surface has
// selected at that moment.
ImpreskCtl::LineSize ImpreskCtl::MeasureTextLine(Surface& surface, const std::array<std::u16string_view, 3>& segments,
                                                 const FontHandles& handles)
{
    LineSize size;
    bool any = false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].empty()) continue;
        // The font stays selected after the call; nothing here restores it, that is left to
        // DrawTextField.
        if (handles[i]) surface.SelectFont(handles[i]);
        Rect r{0, 0, 0, 0};
        // With the calculate flag the call only sets the rectangle to the text's extent and paints
        // nothing.
        surface.DrawText(segments[i], r, text_format::kCalcRect | text_format::kSingleLine);
        size.segmentWidths[i] = r.right - r.left;
        size.width += size.segmentWidths[i];
        size.height = std::max(size.height, r.bottom - r.top);
        any = true;
    }
    // Blank lines therefore still take up some height, so consecutive line feeds push the
    // following text down.
    if (!any) size.height = kEmptyLineHeight;
    return size;
}

void ImpreskCtl::DrawTextBlock(Surface& surface, const std::u16string& text, const Rect& block, bool split,
                               const FontHandles& handles)
{
    // Each line is passed with zero height; DrawTextLine finds the real height and returns it,
    // which moves y to the next line.
    int y = block.top;
    for (std::u16string_view line : SplitLines(text)) {
        LineSize size = DrawTextLine(surface, CutSegments(line, split), Rect{block.left, y, block.right, y}, handles);
        y += size.height;
    }
}

ImpreskCtl::LineSize ImpreskCtl::DrawTextLine(Surface& surface, const std::array<std::u16string_view, 3>& segments,
                                              const Rect& lineRect, const FontHandles& handles)
{
    // Measured again because the line needs its own width for centring and the segment widths for
    // advancing. The height is that of the tallest segment, and shorter ones are centred
    // vertically in it.
    const LineSize size = MeasureTextLine(surface, segments, handles);
    Rect r = lineRect;
    r.bottom = r.top + size.height;
    r.left += ((lineRect.right - lineRect.left) - size.width) / 2;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].empty()) continue;
        if (handles[i]) surface.SelectFont(handles[i]);
        // A copy, because DrawText takes the rectangle by reference and r must keep its place for
        // the next segment.
        Rect segmentRect = r;
        surface.DrawText(segments[i], segmentRect,
                         text_format::kLeft | text_format::kSingleLine | text_format::kVCenter);
        r.left += size.segmentWidths[i];
    }
    return size;
}

bool ImpreskCtl::FitTextInFrame(const Region& region, const std::u16string& text, Rect& block, int pad)
{
    // Matches the number of lines SplitLines returns and is at least 1, so the division below is
    // defined.
    const int n = 1 + int(std::count(text.begin(), text.end(), u'\n'));
    // The corners are moved inwards vertically by an eighth of the average line height. Three
    // lines in a block 36 high give 12 / 8 = 1 pixel.
    const int m = ((block.bottom - block.top) / n) / 8;
    const int half = pad / 2;
    // The block is judged by two opposite corners, top left and bottom right, pushed outwards by
    // half the frame width so that the text keeps clear of the line.
    zm::gdi::Point p1{block.left - half, block.top - half + m};
    zm::gdi::Point p2{block.right + half, block.bottom + half - m};

    bool in1 = region.Contains(p1), in2 = region.Contains(p2);
    if (!in1 && !in2) return false;
    if (in1 && in2) return true;

    // One point inside: slide both together until both are inside or both outside. The
    // region's height bounds the steps that can change either answer.
    const int step = in1 ? -1 : 1;
    const Rect box = region.ClipBox();
    const int maxSteps = (box.bottom - box.top) + std::abs(p1.y - p2.y) + 2;
    for (int moved = step, i = 0; i < maxSteps; moved += step, ++i) {
        in1 = region.Contains(p1.x, p1.y + moved);
        in2 = region.Contains(p2.x, p2.y + moved);
        if (in1 && in2) {
            block.top += moved;
            block.bottom += moved;
            return true;
        }
        if (!in1 && !in2) return false;
    }
    return false;
}

ImpreskCtl::Rect ImpreskCtl::AutoScaleFonts(Surface& surface, bool split, const FontSlots& fonts,
                                            const std::u16string& text, const Rect& bounds, const Region& region,
                                            int pad, FontHandles& scaled)
{
    std::array<LogFont, 3> descriptions;
    std::array<std::int32_t, 3> base{}, current{};
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (!fonts[i]) continue;
        // The base sizes are kept apart from the current ones so that each step scales the
        // original size and rounding does not pile up.
        base[i] = current[i] = StampFontToLogFont(fonts[i], descriptions[i]);
    }
    const int dpiY = surface.LogPixelsY();
    Rect block;
    // Tries 100 %, 95 % and so on down to 5 %. If even that does not fit, the last block is
    // returned as measured, so the text is drawn anyway.
    for (int p = 100;;) {
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            if (!fonts[i]) {
                scaled[i] = nullptr;   // an empty slot stays undrawn
                continue;
            }
            // Only the height changes between steps; face, weight and style stay as read from the
            // font object.
            descriptions[i].height = -ScaledPixelHeight(current[i], dpiY);
            scaled[i] = zm::gdi::CreateFontIndirect(descriptions[i]);
        }
        block = MeasureTextBlock(surface, text, bounds, split, scaled);
        if (FitTextInFrame(region, text, block, pad)) return block;
        p -= 5;
        if (p <= 0) return block;
        for (std::size_t i = 0; i < fonts.size(); ++i) current[i] = ScaledPointSize(base[i], p);
    }
}

std::int32_t ImpreskCtl::ScaledPointSize(std::int32_t basePoints, int percent)
{
    // Cuts the fraction: 11 points at 95 % is 10.45 and gives 10, so small fonts may keep one size
    // over several steps.
    return std::int32_t(std::int64_t(basePoints) * percent / 100);
}

int ImpreskCtl::ScaledPixelHeight(std::int32_t points, int dpiY)
{
    // Points times dpi over 72, rounded to the nearest pixel in integers. 11 points at 96 dpi is
    // 14.67, computed as (2112 + 72) / 144 = 15.
    const std::int64_t px = (std::int64_t(points) * dpiY * 2 + 72) / 144;
    // The lower limit is 1 because a height of 0 would ask the font mapper for its default size.
    return int(std::clamp<std::int64_t>(px, 1, LogFont::kMaxPixelHeight));
}

std::int32_t ImpreskCtl::StampFontToLogFont(IFontDisp* fontDisp, LogFont& lf)
{
    // Defaults go in first, so a caller gets a usable description even when the object has no
    // IFont; the size is then 0 points. The height is left for the caller to set.
    lf = LogFont{};
    lf.faceName = kDefaultFaceName;
    lf.weight = zm::gdi::kWeightNormal;
    ComPtr<IFont> font = ComPtr<IFontDisp>(fontDisp).As<IFont>();
    if (!font) return 0;

    bool bold = false, italic = false, underline = false, strike = false;
    std::int16_t charset = 0;
    font->get_Bold(&bold);
    font->get_Italic(&italic);
    font->get_Underline(&underline);
    font->get_Strikethrough(&strike);
    font->get_Charset(&charset);
    lf.weight = bold ? zm::gdi::kWeightBold : zm::gdi::kWeightNormal;
    lf.italic = italic;
    lf.underline = underline;
    lf.strikeOut = strike;
    lf.charSet = std::uint8_t(charset);

    BSTR name;
    // A missing, empty or overlong name keeps the default face instead of being cut to a different
    // one.
    if (SUCCEEDED(font->get_Name(&name)) && !name.empty() && name.size() <= std::size_t(LogFont::kMaxFaceName))
        lf.faceName = name;

    CY size{};
    font->get_Size(&size);
    // CY counts ten-thousandths, so 10.5 points arrives as 105000 and becomes 10; fractions of a
    // point are dropped.
    return std::int32_t(std::clamp<std::int64_t>(size.int64 / 10000, 0, kMaxPoints));
}
