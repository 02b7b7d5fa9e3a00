// ImpreskCtl: drawing the seal (background, watermark, frame, bands, dividers, corner pictures)
// and the view drawing a container asks for.
#include "control/ImpreskCtl.h"

#include "control/stamp_layout.h"

#include "platform/gdi/raster_surface.h"
#include "platform/ole/ole_color.h"

#include <algorithm>

using zm::gdi::BackgroundMode;
using zm::gdi::Pen;
using zm::gdi::PenStyle;
using zm::gdi::Point;
using zm::gdi::RasterOp;

namespace {

constexpr zm::gdi::ColorRef kBlack = 0x00000000;
constexpr zm::gdi::ColorRef kWhite = 0x00FFFFFF;

} // namespace

// An OLE_COLOR may name a system or palette colour instead of holding RGB bytes, so the stored
// colour properties pass through here before they are used as a pen or text colour.
ImpreskCtl::ColorRef ImpreskCtl::Translate(OLE_COLOR color) const
{
    ColorRef rgb = kBlack;
    OleTranslateColor(color, &rgb);   // a colour that does not translate draws black
    return rgb;
}

// The inside of the frame, or none (hasFrame false) for shape 0 and values beyond 3.
ImpreskCtl::Region ImpreskCtl::FrameRegion(const Rect& frame, int radius, bool& hasFrame) const
{
    hasFrame = true;
    switch (m_nFrameShape) {
    case imkFrameRound: return Region::Ellipse(frame);
    // RoundRect takes the full width and height of the corner ellipse, hence the doubling: a
    // radius of 6 gives 12 by 12. DrawFrameOutline draws its arcs in boxes of the same 2 * r, so
    // the clip follows the drawn line.
    case imkFrameRoundRect: return Region::RoundRect(frame, 2 * radius, 2 * radius);
    case imkFrameRect: return Region::FromRect(frame);
    default: hasFrame = false; return Region();
    }
}

// Paints from back to front, so each step may cover the one before. The ink goes into the pen and
// the text colour; pictures keep their own colours whatever the ink is, and DrawOnDevice's two
// passes rely on that.
void ImpreskCtl::DrawStamp(Surface& surface, const Rect& rect, ColorRef ink, bool withWatermark)
{
    // The line width is fitted to rect, while wpx and hpx come from the control's extent. When a
    // container asks for other bounds, the corner radius and the watermark area still follow the
    // extent.
    const int fw = impresk::DrawnFrameWidth(FrameWidthPixels(), rect);
    const int wpx = ExtentPixelsX();
    const int hpx = ExtentPixelsY();

    // 1. Background picture.
    if (m_pBackgroundPicture) DrawPicture(surface, m_pBackgroundPicture.Get(), rect, m_nBackgroundPictureMode, 0);

    // 2. Watermark, laid out on the extent rather than on rect.
    if (withWatermark) DrawWatermark(surface, Rect{fw, fw, wpx - 2 * fw, hpx - 2 * fw}, Translate(m_clrWatermarkColor));

    // 3. Ink and frame pen.
    const BackgroundMode oldMode = surface.SetBackgroundMode(BackgroundMode::Transparent);
    const ColorRef oldText = surface.SetTextColor(ink);
    // This one pen draws both the frame and the divider lines below, so both are fw wide.
    const Pen oldPen = surface.SelectPen(Pen{PenStyle::Solid, fw, ink});

    // 4, 5. Frame.
    const Rect frame = impresk::FrameRect(rect, fw);
    const int radius = impresk::CornerRadius(wpx, hpx, m_nFrameCornerRoundRate);
    switch (m_nFrameShape) {
    // Equal start and end points make Arc draw the whole ellipse.
    case imkFrameRound: surface.Arc(frame, Point{frame.left, frame.top}, Point{frame.left, frame.top}); break;
    case imkFrameRoundRect: DrawFrameOutline(surface, frame, radius); break;
    case imkFrameRect: DrawFrameOutline(surface, frame, 0); break;
    default: break;
    }
    bool hasFrame = false;
    const Region frameRegion = FrameRegion(frame, radius, hasFrame);

    // 6. Clip to the frame.
    Rect savedClip;
    // The frame line is already drawn, so the clip cannot cut away any part of a wide line lying
    // outside the region. Without a frame the clip is left alone, which is why step 9 tests the
    // same flag.
    if (hasFrame) {
        savedClip = surface.GetClipBox();
        surface.SelectClipRegion(&frameRegion);
    }

    // 7, 8. Bands, texts and divider lines. Band regions are values: the whole-rectangle types
    // use the frame region itself and nothing is released twice.
    for (const impresk::StampBand& band : impresk::StampBands(rect, m_nStampType)) {
        // Stays empty, and reaches DrawTextField as a null region, only when the band is the whole
        // rectangle and there is no frame.
        std::optional<Region> bandRegion;
        if (band.wholeRect) {
            if (hasFrame) bandRegion = frameRegion;
        } else {
            // The intersection keeps a band's text inside a round frame, where the band's own
            // rectangle would reach past the curve.
            bandRegion = hasFrame ? Region::FromRect(band.rect).Intersect(frameRegion) : Region::FromRect(band.rect);
        }
        const Region* region = bandRegion ? &*bandRegion : nullptr;
        switch (band.field) {
        case impresk::StampField::Caption:
            DrawTextField(surface, rect, Text(m_bstrCaption), band.rect, true, true,
                          {m_pFont.Get(), m_pStampCaptionFont2.Get(), m_pStampCaptionFont3.Get()},
                          m_nStampCaptionFontAutoScale, region);
            break;
        case impresk::StampField::Date:
            // The date has a single font, so it fills all three font slots.
            DrawTextField(surface, rect, Text(m_bstrStampDate), band.rect, false, false,
                          {m_pStampDateFont.Get(), m_pStampDateFont.Get(), m_pStampDateFont.Get()},
                          m_nStampDateFontAutoScale, region);
            break;
        case impresk::StampField::Name:
            DrawTextField(surface, rect, Text(m_bstrStampName), band.rect, true, true,
                          {m_pStampNameFont.Get(), m_pStampNameFont2.Get(), m_pStampNameFont3.Get()},
                          m_nStampNameFontAutoScale, region);
            break;
        }
        // The line is drawn across the full width of rect; with a frame, the clip ends it at the
        // frame's edge.
        if (band.dividerBelow && m_nFrameShape != imkFrameNull) {
            surface.MoveTo(Point{rect.left, band.rect.bottom});
            surface.LineTo(Point{rect.right, band.rect.bottom});
        }
    }

    // 9. Leave a rectangular clip equal to the one before.
    if (hasFrame) {
        const Region restored = Region::FromRect(savedClip);
        surface.SelectClipRegion(&restored);
    }

    // 10. Restore pen, text colour and background mode.
    surface.SelectPen(oldPen);
    surface.SetTextColor(oldText);
    surface.SetBackgroundMode(oldMode);

    // 11. Corner pictures at natural size, never clipped by the frame.
    if (m_pLeftTopCornerPicture) DrawPicture(surface, m_pLeftTopCornerPicture.Get(), rect, imkPictureClip, 0);
    // The last argument picks the corner: 0 left top, 1 left bottom, 2 right top, 3 right bottom.
    // It only counts in DrawPicture's default branch, which imkPictureClip reaches.
    if (m_pLeftBottomCornerPicture) DrawPicture(surface, m_pLeftBottomCornerPicture.Get(), rect, imkPictureClip, 1);
    if (m_pRightTopCornerPicture) DrawPicture(surface, m_pRightTopCornerPicture.Get(), rect, imkPictureClip, 2);
    if (m_pRightBottomCornerPicture)
        DrawPicture(surface, m_pRightBottomCornerPicture.Get(), rect, imkPictureClip, 3);
}

// Draws four quarter arcs and four straight sides. With r = 0 the arcs are left out and the sides
// run from corner to corner, which is how the plain rectangle is drawn.
void ImpreskCtl::DrawFrameOutline(Surface& surface, const Rect& f, int r)
{
    const int L = f.left, T = f.top, Rt = f.right, B = f.bottom;
    if (r > 0) {
        // Arcs run counter-clockwise from the first point to the second. With L = T = 0 and r = 10
        // this one lies in a 20 by 20 box and goes from (10, 0) to (0, 11), one pixel past the
        // quarter, so it overlaps the left side that starts at (0, 10).
        surface.Arc(Rect{L, T, L + 2 * r, T + 2 * r}, Point{L + r, T}, Point{L, T + r + 1});
        surface.Arc(Rect{Rt - 2 * r, T, Rt, T + 2 * r}, Point{Rt, T + r}, Point{Rt - r - 1, T});
        surface.Arc(Rect{Rt - 2 * r, B - 2 * r, Rt, B}, Point{Rt - r, B}, Point{Rt, B - r - 1});
        surface.Arc(Rect{L, B - 2 * r, L + 2 * r, B}, Point{L, B - r}, Point{L + r + 1, B});
    }
    const int l2 = r > 0 ? L + r : L;
    const int t2 = r > 0 ? T + r : T;
    const int r2 = r > 0 ? Rt - r : Rt;
    const int b2 = r > 0 ? B - r : B;
    surface.MoveTo(Point{l2, T});
    surface.LineTo(Point{r2, T});
    // The right and bottom edges are exclusive, so the last row inside the frame is B - 1 and the
    // last column is Rt - 1.
    surface.MoveTo(Point{l2, B - 1});
    surface.LineTo(Point{r2, B - 1});
    surface.MoveTo(Point{L, t2});
    surface.LineTo(Point{L, b2});
    surface.MoveTo(Point{Rt - 1, t2});
    surface.LineTo(Point{Rt - 1, b2});
}

// The rectangle is taken by value because its top is moved down between the two blocks of text.
void ImpreskCtl::DrawWatermark(Surface& surface, Rect rect, ColorRef color)
{
    if (!m_pWatermarkFont) return;
    ComPtr<IFont> font = m_pWatermarkFont.As<IFont>();
    FontHandle handle;
    // The handle belongs to the font object, so it is not deleted here; the local font pointer
    // keeps that object alive while the handle is selected.
    if (!font || FAILED(font->get_hFont(&handle)) || !handle) return;

    // A semicolon in the watermark properties stands for a line break.
    auto lines = [](std::u16string s) {
        std::replace(s.begin(), s.end(), u';', u'\n');
        return s;
    };
    const std::u16string line1 = lines(Text(m_bstrWatermarkTitle) + u"@" + Text(m_bstrWatermarkApplication));
    const std::u16string line2 = lines(Text(m_bstrWatermarkText));

    const BackgroundMode oldMode = surface.SetBackgroundMode(BackgroundMode::Transparent);
    const ColorRef oldText = surface.SetTextColor(color);
    const FontHandle oldFont = surface.SelectFont(handle);
    // DrawText returns the height it used, so the second block starts right below the first,
    // however many lines the title and application take.
    rect.top += surface.DrawText(line1, rect, zm::gdi::text_format::kLeft);
    surface.DrawText(line2, rect, zm::gdi::text_format::kLeft);
    surface.SelectFont(oldFont);
    surface.SetTextColor(oldText);
    surface.SetBackgroundMode(oldMode);
}

void ImpreskCtl::DrawPicture(Surface& surface, IPictureDisp* pictureDisp, const Rect& r, std::int32_t mode, int anchor)
{
    ComPtr<IPicture> picture = ComPtr<IPictureDisp>(pictureDisp).As<IPicture>();
    if (!picture) return;   // not a standard picture
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    if (FAILED(picture->get_Width(&hmWidth)) || FAILED(picture->get_Height(&hmHeight))) return;

    // The resolution is a divisor further down, so a surface that reports 0 must not get through.
    const int dpiX = std::max(1, surface.LogPixelsX());
    const int dpiY = std::max(1, surface.LogPixelsY());
    // HIMETRIC counts hundredths of a millimetre, 2540 to the inch: 2540 units at 96 dpi are 96
    // pixels. The 64-bit product cannot overflow.
    const std::int64_t naturalW = std::int64_t(hmWidth) * dpiX / 2540;
    const std::int64_t naturalH = std::int64_t(hmHeight) * dpiY / 2540;
    // A picture that comes to no pixel has no size to zoom by: skip it.
    if (naturalW <= 0 || naturalH <= 0 || naturalW > impresk::kMaxStampPixels || naturalH > impresk::kMaxStampPixels)
        return;

    const std::int64_t W = std::int64_t(r.right) - r.left;
    const std::int64_t H = std::int64_t(r.bottom) - r.top;
    std::int64_t w = naturalW, h = naturalH;
    std::int64_t left = r.left, top = r.top;
    bool zoomed = false;
    switch (mode) {
    case imkPictureZoom:
    case imkPictureZoomIn:
    case imkPictureZoomOut: {
        zoomed = true;
        // The scale is in thousandths, and the tighter side decides. A 200 by 100 picture in a 100
        // by 100 area gives min(500, 1000) = 500, so it becomes 100 by 50.
        const std::int64_t ratio = std::min(W * 1000 / w, H * 1000 / h);
        // Zoom-in only enlarges and zoom-out only shrinks; in the other direction the picture
        // keeps its natural size but is still centred.
        const bool apply = mode == imkPictureZoom || (mode == imkPictureZoomIn && ratio > 1000) ||
                           (mode == imkPictureZoomOut && ratio < 1000);
        if (apply) {
            const std::int64_t zw = w * ratio / 1000, zh = h * ratio / 1000;
            // Scaling a very thin picture down can round a side to 0; it then keeps its natural
            // size.
            if (zw > 0 && zh > 0) {
                w = zw;
                h = zh;
            }
        }
        // An offset may be negative: a picture larger than the area sticks out about equally on
        // both sides.
        left = r.left + (W - w) / 2;
        top = r.top + (H - h) / 2;
        break;
    }
    case imkPictureStretch:
        w = W;
        h = H;
        break;
    default:
        // Natural size at the anchor corner, nothing cut to r.
        if (anchor == 2 || anchor == 3) left = r.right - w;
        if (anchor == 1 || anchor == 3) top = r.bottom - h;
        break;
    }
    // Limits each edge to the region coordinate range before narrowing from 64 bits to int.
    auto coordinate = [](std::int64_t v) {
        return int(std::clamp<std::int64_t>(v, -Region::kMaxCoordinate, Region::kMaxCoordinate));
    };
    const Rect dest{coordinate(left), coordinate(top), coordinate(left + w), coordinate(top + h)};

    // The natural size back in HIMETRIC; a negative source height draws the picture upright.
    const auto srcW = std::int32_t(naturalW * 2540 / dpiX);
    // Computed from whole pixels, so the fraction of a pixel lost in rounding is left out of the
    // source too: 1000 units at 96 dpi are 37 pixels, which give 978.
    const auto srcH = std::int32_t(naturalH * 2540 / dpiY);
    const Rect bounds = zoomed ? dest : r;
    picture->Render(&surface, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, srcH, srcW,
                    -srcH, &bounds);
}

// Displays are drawn on directly. Other devices get the seal through an offscreen raster and two
// blits, and the And blit has to come before the Or blit.
HRESULT ImpreskCtl::DrawOnDevice(const DrawInfo& di)
{
    if (!di.target) return E_POINTER;
    Surface& target = *di.target;
    const ColorRef ink = Translate(m_clrForeColor);
    if (target.Technology() == zm::gdi::DeviceTechnology::RasterDisplay) {
        DrawStamp(target, di.bounds, ink, false);
        return S_OK;
    }

    // Printers, metafiles and memory: mask out the seal's shape, then put the ink in, so the
    // target keeps what it has where the seal has no ink. The raster takes the bounds' size,
    // so every pixel copied has been drawn.
    const int width = di.bounds.right - di.bounds.left;
    const int height = di.bounds.bottom - di.bounds.top;
    // Created with the target's resolution so that pictures, whose pixel size depends on it, come
    // out at the size they would have on the target.
    std::unique_ptr<zm::gdi::RasterSurface> offscreen =
        zm::gdi::CreateRasterSurface(width, height, zm::gdi::DeviceTechnology::Memory, target.LogPixelsX());
    if (!offscreen) return S_OK;   // nothing to draw on: the seal is left out
    const Rect b{0, 0, width, height};
    const Rect dest{di.bounds.left, di.bounds.top, di.bounds.left + width, di.bounds.top + height};

    // In the And pass white leaves a target pixel as it is and black clears it, so drawing in
    // black on white cuts the seal's shape out of the target.
    offscreen->FillRect(b, kWhite);
    DrawStamp(*offscreen, b, kBlack, false);
    target.Blit(dest, offscreen->ToBitmap(), Point{0, 0}, RasterOp::And);

    // In the Or pass black changes nothing, and the ink lands on the pixels just cleared. A
    // picture pixel P is the same in both passes, and (target And P) Or P gives P again.
    offscreen->FillRect(b, kBlack);
    DrawStamp(*offscreen, b, ink, false);
    target.Blit(dest, offscreen->ToBitmap(), Point{0, 0}, RasterOp::Or);
    return S_OK;
}
