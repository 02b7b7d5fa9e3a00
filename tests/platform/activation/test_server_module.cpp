// A tiny in-process server for the activation tests: one class, ZmTest.Counter.
#include "platform/com/class_factory.h"
#include "platform/com/module_file.h"
#include "platform/com/server_exports.h"
#include "platform/activation/server_registration.h"
#include "tests/platform/activation/test_server_interface.h"

#include <cstdlib>

namespace {

// Its lock count decides DllCanUnloadNow and is what ModuleLocks reports to the tests.
ComModule g_module;

// The base gets the module and the outer object, so the counter can be aggregated. The value
// starts at 0, so the first Next on each new object returns 1.
class TestCounter : public ComObject<ITestCounter> {
public:
    TestCounter(ComModule* module, IUnknown* outer) : ComObject(module, outer) {}
    int Next() override { return ++m_value; }
    long ModuleLocks() override { return g_module.LockCount(); }

private:
    int m_value = 0;
};

const ClassEntry kClasses[] = {{CLSID_TestCounter, ClassFactory::CreatorOf<TestCounter>(), true}};

// Used for registering and unregistering alike, so both work on the same names.
ServerRegistration::Class CounterClass()
{
    return {CLSID_TestCounter, u"Zelmarc test counter", kTestProgIdVersion, kTestProgId};
}

} // namespace

HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** ppv)
{
    return GetClassObjectFromTable(g_module, kClasses, clsid, iid, ppv);
}

HRESULT DllCanUnloadNow() { return g_module.CanUnloadNow(); }

HRESULT DllRegisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    std::u16string key = reg.AddClass(CounterClass());
    reg.Transaction().CreateKey(HKEY_CLASSES_ROOT, key + u"\\Programmable");
    // The bad key is queued behind the valid entries, so the test can see that a failing Commit
    // writes none of them.
    if (std::getenv(kFailRegistrationVariable))
        reg.Transaction().CreateKey(HKEY_CLASSES_ROOT, key + u"\\\\Broken");   // an empty key name
    return reg.Commit();
}

HRESULT DllUnregisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    reg.RemoveClass(CounterClass());
    return reg.Commit();
}
