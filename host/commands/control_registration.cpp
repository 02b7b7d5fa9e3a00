#include "host/commands/control_registration.h"

#include "control/IImpreskCtl.h"
#include "platform/com/class_activation.h"
#include "platform/com/module_file.h"
#include "platform/com/server_module.h"
#include "platform/fso/file_system_object.h"
#include "platform/fso/native_path.h"
#include "platform/text/utf.h"

namespace zm::host::commands {

namespace {

constexpr char16_t kControlModule[] = u"libImpresk.so";

bool CanCreate(std::u16string& strWhy)
{
    ComPtr<IImpreskCtl> control;
    const ComResult r = ClassActivation::CreateInstance(kImpreskCtlProgId, nullptr, IImpreskCtl::iid, control.PutVoid());
    strWhy = r.description;
    return r.Succeeded();
}

// The folder of this program, in the system's path form.
std::u16string ProgramFolder()
{
    const std::u16string file = ModuleFile::PathOfU16(reinterpret_cast<const void*>(&ProgramFolder));
    const std::size_t slash = file.find_last_of(u'/');
    return slash == std::u16string::npos ? std::u16string() : file.substr(0, slash);
}

} // namespace

bool EnsureControlRegistered(std::u16string& strError)
{
    std::u16string why;
    if (CanCreate(why))
        return true;
    // Installed beside this program, as the build lays it out: bin/perlinde, lib/libImpresk.so.
    const std::u16string bin = ProgramFolder();
    const std::u16string module = bin + u"/../lib/" + kControlModule;
    zm::fso::FileSystemObject fs;
    if (bin.empty() || !fs.FileExists(zm::fso::SystemPath(zm::text::ToUtf8(module)))) {
        strError = u"The seal control cannot be created (" + why + u"), and its module " + module +
                   u" is missing. Build the project, or register the module with: zmregsvr libImpresk.so";
        return false;
    }
    const ServerModuleResult registered = RegisterServerModule(zm::text::ToUtf8(module));
    if (registered.result.Failed()) {
        strError = u"The seal control could not be registered: " + registered.result.description +
                   u" Register it by hand with: zmregsvr " + module;
        return false;
    }
    if (!CanCreate(why)) {
        strError = u"The seal control was registered but still cannot be created (" + why + u").";
        return false;
    }
    return true;
}

} // namespace zm::host::commands
