/*
 * Keeps the drawing state (pen, font, colours, clip, position) and lays out text, leaving the
 * drawing itself to the Device the surface owns. Each drawing call passes the current state along,
 * while clip changes are also announced through ClipChanged, so code that alters the clip must
 * make that call. Text goes from DrawText through TextOut to the device's TextRun, one line at a
 * time.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/metafile_player.h"

namespace zm::gdi {
namespace {

// Lines of a multi-line text: CR LF, CR and LF each end a line; no wrapping.
std::vector<std::u16string_view> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise count as a second, empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The remainder is added even when empty: "a\n" gives "a" and "", and an empty text gives one
    // empty line, so it still has a line's height.
    lines.push_back(text.substr(start));
    return lines;
}

int ClampCoordinate(long long v)
{
    return int(std::clamp<long long>(v, -Region::kMaxCoordinate, Region::kMaxCoordinate));
}

// Rounds towards minus infinity where plain division rounds towards zero: -3 gives -2, not -1.
// Centring thus rounds the same way on both sides of zero.
long long FloorDiv2(long long v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

} // namespace

Surface::Surface(std::unique_ptr<Device> device) : m_device(std::move(device)) {}

Surface::~Surface() = default;
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;

Pen Surface::SelectPen(const Pen& pen)
{
    return std::exchange(m_state.pen, pen);
}

FontHandle Surface::SelectFont(FontHandle font)
{
    if (!font)
        font = DefaultFont();
    CurrentFont();   // what is handed back is a real font, never the unresolved default
    return std::exchange(m_state.font, std::move(font));
}

const FontHandle& Surface::CurrentFont() const
{
    // Resolved here rather than in the constructor; m_state is mutable so that const measuring
    // calls can do it.
    if (!m_state.font)
        m_state.font = DefaultFont();
    return m_state.font;
}

// Keeps the low 24 bits, so whatever the caller has in the top byte is dropped.
ColorRef Surface::SetTextColor(ColorRef c) { return std::exchange(m_state.textColor, c & 0x00FFFFFF); }

ColorRef Surface::SetBackgroundColor(ColorRef c) { return std::exchange(m_state.backgroundColor, c & 0x00FFFFFF); }

BackgroundMode Surface::SetBackgroundMode(BackgroundMode mode)
{
    // An unknown mode changes nothing and returns the current one, so selecting the result again
    // is harmless.
    if (mode != BackgroundMode::Transparent && mode != BackgroundMode::Opaque)
        return m_state.backgroundMode;
    return std::exchange(m_state.backgroundMode, mode);
}

void Surface::Save() { m_saved.push_back(m_state); }

void Surface::Restore()
{
    if (m_saved.empty())
        return;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
    // The saved state may hold a different clip, so the device is told after the swap.
    m_device->ClipChanged(m_state);
}

void Surface::SelectClipRegion(const Region* region)
{
    if (region)
        m_state.clip = *region;
    else
        m_state.clip.reset();
    m_device->ClipChanged(m_state);
}

void Surface::IntersectClipRect(const Rect& r)
{
    const Region box = Region::FromRect(r);
    // With an empty r the clip becomes an empty region, which differs from having no clip:
    // GetClipBox then gives an empty Rect, not the device's bounds.
    m_state.clip = m_state.clip ? m_state.clip->Intersect(box) : box;
    m_device->ClipChanged(m_state);
}

Rect Surface::GetClipBox() const
{
    return m_state.clip ? m_state.clip->ClipBox() : m_device->Bounds();
}

Point Surface::MoveTo(Point p) { return std::exchange(m_state.position, p); }

void Surface::LineTo(Point p)
{
    const Point from = m_state.position;
    // The position moves even with a Null pen, so the next LineTo starts from p whether or not
    // this one drew.
    m_state.position = p;
    if (m_state.pen.style != PenStyle::Null)
        m_device->Line(m_state, from, p);
}

int Surface::DrawText(std::u16string_view text, Rect& r, unsigned format)
{
    const Font& font = *CurrentFont();
    const int lineHeight = font.Metrics().height;
    std::vector<std::u16string_view> lines;
    if (format & text_format::kSingleLine)
        lines.push_back(text);
    else
        lines = SplitLines(text);
    // Multiplied in long long and capped, since many lines could exceed int.
    const int height = int(std::min<long long>((long long)lineHeight * (long long)lines.size(), 1 << 30));

    if (format & text_format::kCalcRect) {
        long long width = 0;
        for (auto line : lines)
            width = std::max<long long>(width, font.Measure(line).cx);
        r.right = int(std::min<long long>((long long)r.left + width, Region::kMaxCoordinate));
        r.bottom = int(std::min<long long>((long long)r.top + height, Region::kMaxCoordinate));
        return height;
    }

    long long y = r.top;
    // Text taller than r sticks out on both sides: top 0, bottom 20 and a line height of 25 give y
    // = -3. Without kSingleLine, kVCenter has no effect.
    if ((format & text_format::kSingleLine) && (format & text_format::kVCenter))
        y = FloorDiv2((long long)r.top + r.bottom - lineHeight);
    const Rect* clipRect = (format & text_format::kNoClip) ? nullptr : &r;
    for (auto line : lines) {
        // An empty line draws nothing but still moves y down by a line.
        if (!line.empty())
            TextOut(Point{r.left, ClampCoordinate(y)}, line, nullptr, clipRect);
        y += lineHeight;
    }
    // Measured from r.top to the end of the text, so it includes the space above centred text: a
    // 20-high line in 0-100 starts at 40 and returns 60.
    return ClampCoordinate(y - r.top);
}

void Surface::TextOut(Point origin, std::u16string_view text, const std::vector<int>* advances,
                          const Rect* clipRect)
{
    if (text.empty())
        return;
    const Font& font = *CurrentFont();   // the device draws with the state's font
    // A list shorter than the text would leave code units without an advance, so the font's own
    // advances replace it entirely.
    if (advances && advances->size() >= text.size()) {
        m_device->TextRun(m_state, origin, text, *advances, clipRect);
        return;
    }
    m_device->TextRun(m_state, origin, text, font.Advances(text), clipRect);
}

Size Surface::GetTextExtent(std::u16string_view text) const { return CurrentFont()->Measure(text); }

TextMetrics Surface::GetTextMetrics() const { return CurrentFont()->Metrics(); }

void Surface::DrawMetafile(const Rect& dest, const Metafile& mf) { MetafilePlayer::Play(*this, mf, dest); }

} // namespace zm::gdi
