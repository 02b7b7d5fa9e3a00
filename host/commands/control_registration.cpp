#include "host/commands/control_registration.h"

#include "control/IImpreskCtl.h"
#include "platform/activation/class_activation.h"
#include "platform/com/module_file.h"
#include "platform/activation/server_module.h"
#include "platform/fso/file_system_object.h"
#include "platform/fso/native_path.h"
#include "platform/text/utf.h"

namespace zm::host::commands {

namespace {

struct Module {
    const char16_t* file;       // in lib/, beside the commands' module
    const char16_t* progId;     // a class it serves
    const char16_t* what;       // for messages
};

constexpr Module kControl{u"libImpresk.so", kImpreskCtlProgId, u"The seal control"};
constexpr Module kAddin{u"libArdelix.so", u"Ardelix.dsrWord", u"The add-in"};

// The class's module loads and serves it; no object is made.
bool IsRegistered(const Module& m, std::u16string& strWhy)
{
    CLSID clsid;
    ComResult r = ClassActivation::CLSIDFromProgID(m.progId, clsid);
    if (r.Succeeded()) {
        ComPtr<IUnknown> factory;
        r = ClassActivation::GetClassObject(clsid, IID_IUnknown, factory.PutVoid());
    }
    strWhy = r.description;
    return r.Succeeded();
}

// The folder of the commands' module (lib/), in the system's path form.
std::u16string ModuleFolder()
{
    const std::u16string file = ModuleFile::PathOfU16(reinterpret_cast<const void*>(&ModuleFolder));
    const std::size_t slash = file.find_last_of(u'/');
    return slash == std::u16string::npos ? std::u16string() : file.substr(0, slash);
}

bool EnsureRegistered(const Module& m, std::u16string& strError)
{
    std::u16string why;
    if (IsRegistered(m, why))
        return true;
    // Installed beside the commands' module, as the build lays it out: lib/<module>.
    const std::u16string lib = ModuleFolder();
    const std::u16string module = lib + u"/" + m.file;
    zm::fso::FileSystemObject fs;
    if (lib.empty() || !fs.FileExists(zm::fso::SystemPath(zm::text::ToUtf8(module)))) {
        strError = std::u16string(m.what) + u" cannot be created (" + why + u"), and its module " + module +
                   u" is missing. Build the project, or register the module with: zmregsvr " + m.file;
        return false;
    }
    const ServerModuleResult registered = RegisterServerModule(zm::text::ToUtf8(module));
    if (registered.result.Failed()) {
        strError = std::u16string(m.what) + u" could not be registered: " + registered.result.description +
                   u" Register it by hand with: zmregsvr " + module;
        return false;
    }
    if (!IsRegistered(m, why)) {
        strError = std::u16string(m.what) + u" was registered but still cannot be created (" + why + u").";
        return false;
    }
    return true;
}

} // namespace

// A class being served is enough: making an object only to test it costs a control's (or a
// designer's) construction, and the caller makes the one it needs next.
bool EnsureControlRegistered(std::u16string& strError)
{
    return EnsureRegistered(kControl, strError);
}

bool EnsureAddinRegistered(std::u16string& strError)
{
    return EnsureRegistered(kAddin, strError);
}

} // namespace zm::host::commands
