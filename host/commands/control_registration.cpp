#include "host/commands/control_registration.h"

#include "control/IImpreskCtl.h"
#include "platform/com/class_activation.h"
#include "platform/com/module_file.h"
#include "platform/fso/file_system_object.h"
#include "platform/fso/native_path.h"
#include "platform/system/message_pump.h"
#include "platform/system/process_launcher.h"
#include "platform/text/utf.h"

namespace zm::host::commands {

namespace {

constexpr char16_t kRegistrationProgram[] = u"zmregsvr";
constexpr char16_t kControlModule[] = u"libImpresk.so";
// The registration program is not waited for: the class is looked up until
// it appears or this much time has passed.
constexpr unsigned kWaitStepMs = 20;
constexpr unsigned kWaitLimitMs = 10000;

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
    const std::u16string bin = ProgramFolder();
    const std::u16string program = bin + u"/" + kRegistrationProgram;
    const std::u16string module = bin + u"/../lib/" + kControlModule;
    zm::fso::FileSystemObject fs;
    if (bin.empty() || !fs.FileExists(zm::fso::SystemPath(zm::text::ToUtf8(program))) ||
        !fs.FileExists(zm::fso::SystemPath(zm::text::ToUtf8(module)))) {
        strError = u"The seal control cannot be created (" + why + u"), and its module " + module +
                   u" or the registration program " + program +
                   u" is missing. Build the project, or register the module with: zmregsvr libImpresk.so";
        return false;
    }
    const zm::system::LaunchResult started =
        zm::system::ProcessLauncher::Current()->Start({program, u"-s", module});
    if (!started.started) {
        strError = u"The seal control is not registered, and the registration program could not be started: " +
                   started.error;
        return false;
    }
    for (unsigned waited = 0; waited < kWaitLimitMs; waited += kWaitStepMs) {
        if (CanCreate(why))
            return true;
        zm::system::MessagePump::Current()->Sleep(kWaitStepMs);
    }
    strError = u"The seal control could not be registered (" + why + u"). Register it by hand with: " + program +
               u" " + module;
    return false;
}

} // namespace zm::host::commands
