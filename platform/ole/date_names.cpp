// The platform library's way to the date names: their module, loaded on first use. (A
// program linked with the platform's parts has them linked in instead.)
#include "platform/ole/date_names.h"

#include "platform/com/module_file.h"
#include "platform/system/shared_library.h"

#include <string>

namespace zm::ole {

namespace {

// Beside this library (lib/), as the build and an installation lay it out.
std::string ModulePath()
{
    return ModuleFile::Beside(reinterpret_cast<const void*>(&ModulePath), "libzmdatenames.so");
}

class NoNames final : public DateNames {
public:
    std::u16string Name(Locale, Kind, int) override { return {}; }
    Era EraOf(std::int64_t, int year) override { return Era{{}, {}, year}; }
};

} // namespace

DateNames& DateNames::Get()
{
    static DateNames* names = []() -> DateNames* {
        if (auto* loaded = zm::system::ModuleObject<DateNames>(
                ModulePath(), "ZmDateNames", "Dates are written without the names of weekdays, months and eras"))
            return loaded;
        static NoNames none;
        return &none;
    }();
    return *names;
}

} // namespace zm::ole
