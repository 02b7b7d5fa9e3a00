// Plays an enhanced metafile onto a surface, its frame mapped onto a destination rectangle:
// the records this layer writes (pens, fonts, arcs, lines, clip regions, text with advances,
// device-independent bitmaps) and what other writers commonly use (polylines, curves,
// polygons, mapping modes with window and viewport, extended pens, blits of bitmaps of any
// depth). A record too short for its contents, or whose counts and offsets point outside it,
// is skipped.
#pragma once

#include "platform/gdi/geometry.h"
#include "platform/gdi/metafile.h"

namespace zm::gdi {

class Surface;

class MetafilePlayer {
public:
    // Leaves the surface's selections and clip as they were.
    static void Play(Surface& target, const Metafile& mf, const Rect& dest);
};

} // namespace zm::gdi
