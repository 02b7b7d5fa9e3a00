// Plays an enhanced metafile onto a surface, its frame mapped onto a destination rectangle:
// the records this layer writes (pens, fonts, arcs, lines, clip regions, text with advances,
// device-independent bitmaps) and the simple shapes other writers use for the same drawing.
#pragma once

#include "platform/gdi/geometry.h"
#include "platform/gdi/metafile.h"

namespace zm::gdi {

class SurfaceBase;

class MetafilePlayer {
public:
    // Leaves the surface's selections and clip as they were.
    static void Play(SurfaceBase& target, const Metafile& mf, const Rect& dest);
};

} // namespace zm::gdi
