// Cost of one seal-like drawing (round frame, three bands of text fitted to the frame,
// divider lines) on a 57 x 57 raster and into an enhanced metafile. Faces are opened before
// the timed loop; each drawing creates its pens, regions and fonts afresh, as a seal drawing does.
#include <benchmark/benchmark.h>

#include "platform/gdi/metafile_surface.h"
#include "platform/gdi/raster_surface.h"

namespace zm::gdi {
namespace {

LogFont Gothic(int points, int dpi)
{
    LogFont lf;
    // Points to pixels, rounded by adding half of 72: 12 points at 96 dpi give (1152 + 36) / 72 =
    // 16. The minus sign asks for a character height instead of a cell height, as in a Windows
    // LOGFONT.
    lf.height = -((points * dpi + 36) / 72);
    lf.faceName = u"ＭＳ Ｐゴシック";
    lf.charSet = kShiftJisCharset;
    return lf;
}

// Shrinks the font in 5 % steps until the block's corner test points lie in the region.
FontHandle FitBand(Surface& s, const std::u16string& text, const Rect& band, const Region& frame, int pad, Rect& block)
{
    FontHandle font;
    // At most twenty sizes are tried. If none fits, the font and block of the last try are
    // returned, so the caller always has something to draw.
    for (int p = 100; p > 0; p -= 5) {
        // The integer division makes some steps repeat a size: 95 % of 12 points gives 11, while
        // 90 % and 85 % both give 10.
        font = CreateFontIndirect(Gothic(12 * p / 100, s.LogPixelsY()));
        FontHandle prev = s.SelectFont(font);
        Rect m{0, 0, 0, 0};
        // kCalcRect only measures: it sets m to the extent of the text and draws nothing.
        s.DrawText(text, m, text_format::kSingleLine | text_format::kCalcRect);
        s.SelectFont(prev);
        block.left = band.left + (band.Width() - m.Width()) / 2;
        block.top = band.top + (band.Height() - m.Height()) / 2;
        block.right = block.left + m.Width();
        block.bottom = block.top + m.Height();
        // The points tested are the top left and bottom right corners, moved outwards by half the
        // pad and then vertically inwards by an eighth of the height. With height 16 and pad 2,
        // the first lies 1 pixel left of the block and 1 below its top.
        const int mm = block.Height() / 8, half = pad / 2;
        if (frame.Contains(block.left - half, block.top - half + mm) &&
            frame.Contains(block.right + half, block.bottom + half - mm))
            break;
    }
    return font;
}

void DrawSealLike(Surface& s, const Rect& r)
{
    // A width of 0.50 mm in pixels, rounded, with 2540 hundredths of a millimetre to the inch: at
    // 96 dpi, (4800 + 1270) / 2540 = 2.
    const int fw = (s.LogPixelsX() * 50 + 1270) / 2540;
    s.SetBackgroundMode(BackgroundMode::Transparent);
    s.SetTextColor(0x000020FF);
    Pen old = s.SelectPen(Pen{PenStyle::Solid, fw, 0x000020FF});
    // The pen is centred on the outline, so the frame moves in by half its width, rounded up, to
    // keep the stroke inside r.
    const int in = (fw + 1) / 2;
    const Rect f{r.left + in, r.top + in, r.right - in, r.bottom - in};
    // Equal start and end points draw the full ellipse.
    s.Arc(f, Point{f.left, f.top}, Point{f.left, f.top});
    Region frame = Region::Ellipse(f);
    const Rect clipBox = s.GetClipBox();
    // Set only after the frame is drawn, so that the clip cuts the text and the divider lines but
    // not the outer half of the frame's stroke.
    s.SelectClipRegion(&frame);
    // For a height of 57, q is 21, so the bands are 21, 15 and 21 pixels high; the middle one
    // takes the rounding remainder.
    const int h = r.Height(), q = 3 * h / 8;
    const Rect bands[3] = {{r.left, r.top, r.right, r.top + q},
                           {r.left, r.top + q, r.right, r.bottom - q},
                           {r.left, r.bottom - q, r.right, r.bottom}};
    const std::u16string texts[3] = {u"承認", u"26/12/18", u"山田"};
    for (int i = 0; i < 3; ++i) {
        // Text must fit both its band and the ellipse, which is why the outer bands have less room
        // than their rectangles suggest.
        Region bandRegion = Region::FromRect(bands[i]).Intersect(frame);
        Rect block;
        FontHandle font = FitBand(s, texts[i], bands[i], bandRegion, fw, block);
        FontHandle prev = s.SelectFont(font);
        s.DrawText(texts[i], block, text_format::kSingleLine | text_format::kVCenter | text_format::kLeft);
        s.SelectFont(prev);
        if (i < 2) {
            s.MoveTo(Point{r.left, bands[i].bottom});
            s.LineTo(Point{r.right, bands[i].bottom});
        }
    }
    // Puts back the bounding box read before clipping, so the caller's surface is not left clipped
    // to the ellipse.
    Region restore = Region::FromRect(clipBox);
    s.SelectClipRegion(&restore);
    s.SelectPen(old);
}

void WarmUp()
{
    // This surface is thrown away; the drawing runs only for its effect on later ones.
    auto s = CreateRasterSurface(57, 57);
    DrawSealLike(*s, Rect{0, 0, 57, 57});
}

void BM_SealRaster57(benchmark::State& state)
{
    WarmUp();
    for (auto _ : state) {
        auto s = CreateRasterSurface(57, 57);
        s->FillRect(Rect{0, 0, 57, 57}, 0x00FFFFFF);
        DrawSealLike(*s, Rect{0, 0, 57, 57});
        // Taking the bitmap is part of the measured time, as are creating and filling the surface.
        Bitmap bm = s->ToBitmap();
        benchmark::DoNotOptimize(bm.Bits().data());
    }
}
BENCHMARK(BM_SealRaster57)->Unit(benchmark::kMicrosecond);

void BM_SealMetafile(benchmark::State& state)
{
    WarmUp();
    for (auto _ : state) {
        // Close ends the recording, so each iteration needs a new metafile surface.
        auto mf = CreateMetafileSurface(u"", nullptr, nullptr, u"Perlinde\0\0");
        DrawSealLike(*mf, Rect{0, 0, 57, 57});
        auto pic = mf->Close();
        benchmark::DoNotOptimize(pic->Bytes().data());
    }
}
BENCHMARK(BM_SealMetafile)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zm::gdi
