// The platform library's way to the raster back end: its module, loaded on first use. (A
// program linked with the platform's parts has the back end linked in instead.)
#include "platform/gdi/raster_back_end.h"

#include "platform/com/module_file.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/raster_surface.h"
#include "platform/system/shared_library.h"

#include <string>

namespace zm::gdi {

namespace {

// Beside this library (lib/), as the build and an installation lay it out.
std::string ModulePath()
{
    return ModuleFile::Beside(reinterpret_cast<const void*>(&ModulePath), "libzmraster.so");
}

// Without the module: no fonts, and no raster can be made; callers cope with both.
class NoFonts final : public FontEngine {
public:
    std::vector<FontFamilyEntry> EnumerateFamilies(std::uint8_t, std::u16string_view) override { return {}; }
    std::u16string ResolveFamily(std::u16string_view, std::uint8_t) override { return {}; }
    const FontFace* FindFace(std::u16string_view, bool, bool) override { return nullptr; }
    const FontFace* FaceForChar(const FontFace*, char32_t) override { return nullptr; }
};

class MissingBackEnd final : public RasterBackEnd {
public:
    FontEngine& Fonts() override { return m_fonts; }
    std::unique_ptr<RasterDevice> CreateDevice(int, int, DeviceTechnology, int) override { return nullptr; }

private:
    NoFonts m_fonts;
};

} // namespace

RasterBackEnd& RasterBackEnd::Get()
{
    static RasterBackEnd* backEnd = []() -> RasterBackEnd* {
        if (auto* loaded = zm::system::ModuleObject<RasterBackEnd>(ModulePath(), "ZmRasterBackEnd",
                                                                    "Nothing can be drawn and no font is found"))
            return loaded;
        static MissingBackEnd missing;
        return &missing;
    }();
    return *backEnd;
}

} // namespace zm::gdi
