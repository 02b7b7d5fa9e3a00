// The enhanced-metafile back end: a surface that records what is drawn as EMF records and
// writes them as one file when closed.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/gdi/metafile.h"
#include "platform/gdi/surface.h"

namespace zm::gdi {

class MetafileSurface : public Surface {
public:
    // Ends the recording: writes the header (bounds of what was drawn, the frame given or,
    // without one, those bounds in 0.01 mm), the records and EOF. With a path the file is
    // written (replaced); nullopt when writing failed. Further drawing is ignored.
    std::optional<Metafile> Close();

private:
    friend std::unique_ptr<MetafileSurface> CreateMetafileSurface(std::u16string_view, const Surface*, const Rect*,
                                                                  std::u16string_view);
    explicit MetafileSurface(std::unique_ptr<Device> device);
};

// Starts a recording. reference gives the resolution (nullptr: the display); frameHimetric is
// the picture frame in 0.01 mm or nullptr to take it from what is drawn; description is stored
// as given (NUL-separated parts, NULs included). With a non-empty path (UTF-16, converted at
// the system boundary) the file is created at once: nullptr when it cannot be.
std::unique_ptr<MetafileSurface> CreateMetafileSurface(std::u16string_view path, const Surface* reference,
                                                       const Rect* frameHimetric,
                                                       std::u16string_view description);

} // namespace zm::gdi
