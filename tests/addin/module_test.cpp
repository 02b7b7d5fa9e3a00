// The add-in module as the hosts meet it: registered by the registration
// program for the current user as a COM add-in of Word, Excel and PowerPoint,
// all or nothing; created through class activation by each host's add-in
// manager, connected and disconnected through the add-in contract.
#include "addin/dsrExcel.h"
#include "addin/dsrPowerPoint.h"
#include "addin/dsrWord.h"

#include "tests/addin/registered_modules.h"

#include "host/addins/add_in_manager.h"
#include "host/memory/memory_application.h"
#include "platform/activation/class_activation.h"
#include "platform/registry/registry_key.h"

namespace {

using zm::host::HostKind;

// Drives the built add-in module from registration to shutdown. The registration program writes
// the entries, the tests read them back from the registry, and the add-in manager of each host
// then loads the add-in from those entries and connects it to an in-memory application. The table
// of hosts feeds both the registry checks and the parameterized test, so registration has to come
// first in each test that loads or looks up the add-in.
struct HostCase {
    const char* name;
    HostKind kind;
    std::u16string key;
    std::u16string progId;
    std::u16string description;
    IID face;
};

// The face is the interface id of the host's own designer; it has to match the host kind, because
// the test casts the pointer it gets by that kind.
const HostCase kHosts[] = {
    {"Word", HostKind::Word, u"Software\\Microsoft\\Office\\Word\\Addins\\Ardelix.dsrWord", u"Ardelix.dsrWord",
     u"Word アドイン電子スタンプ", _dsrWord::iid},
    {"Excel", HostKind::Excel, u"Software\\Microsoft\\Office\\Excel\\Addins\\Ardelix.dsrExcel", u"Ardelix.dsrExcel",
     u"Excel アドイン電子スタンプ", _dsrExcel::iid},
    {"PowerPoint", HostKind::PowerPoint, u"Software\\Microsoft\\Office\\PowerPoint\\Addins\\Ardelix.dsrPowerPoint",
     u"Ardelix.dsrPowerPoint", u"PowerPoint アドイン電子スタンプ", _dsrPowerPoint::iid},
};

class Module : public RegisteredModules {
protected:
    static std::u16string ReadString(const std::u16string& key, const std::u16string& name)
    {
        RegistryKey k;
        std::u16string value;
        // A key that cannot be opened and a value that cannot be read both give this marker, so a
        // comparison fails with a readable text instead of an empty one.
        if (RegistryKey::Open(HKEY_CURRENT_USER, key, KEY_READ, k).Failed() || k.QueryString(name, value).Failed())
            return u"<missing>";
        return value;
    }
};

TEST_F(Module, RegistrationEntersTheThreeAddInsAndUnregistrationTakesThemOut)
{
    RegisterBoth();
    RegistryKey foreign;
    // An add-in entry of another program next to this one, to show that unregistration removes its
    // own key and not the whole Addins branch.
    ASSERT_TRUE(RegistryKey::Create(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Word\\Addins\\Other.Connect",
                                    KEY_WRITE, foreign));
    for (const HostCase& h : kHosts) {
        SCOPED_TRACE(h.name);
        EXPECT_TRUE(IsClass(h.progId));
        EXPECT_EQ(ReadString(h.key, u"FriendlyName"), u"Perlinde");
        EXPECT_EQ(ReadString(h.key, u"Description"), h.description);
        RegistryKey k;
        std::uint32_t load = 0;
        ASSERT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, h.key, KEY_READ, k));
        ASSERT_TRUE(k.QueryDword(u"LoadBehavior", load));
        // 3 is 1 (connected) plus 2 (load at startup), the value with which Office loads a COM
        // add-in when the host starts.
        EXPECT_EQ(load, 3u);
    }

    // Only this one module is unregistered, so the class checked at the end must still be there.
    ASSERT_EQ(Regsvr({"-u", "-s", ZM_ARDELIX_PATH}), 0);
    for (const HostCase& h : kHosts) {
        SCOPED_TRACE(h.name);
        EXPECT_FALSE(IsClass(h.progId));
        RegistryKey k;
        // The key itself has to be gone, not just its values.
        EXPECT_EQ(RegistryKey::Open(HKEY_CURRENT_USER, h.key, KEY_READ, k).hr, REGDB_E_KEYMISSING);
    }
    RegistryKey k;
    EXPECT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\Word\\Addins\\Other.Connect",
                                  KEY_READ, k));
    EXPECT_TRUE(IsClass(u"Impresk.ImpreskCtl"));
}

TEST_F(Module, ARegistrationThatCannotBeWrittenLeavesNothing)
{
    const std::filesystem::path user = m_root / "registry" / "HKEY_CURRENT_USER.reg";
    // Text that is no registry hive stands in the user's file, so the registration fails when it
    // needs that file.
    Write(user, "this is no hive\n");
    EXPECT_NE(Regsvr({"-s", ZM_ARDELIX_PATH}), 0);
    EXPECT_EQ(Read(user), "this is no hive\n");
    // The machine-wide file must not appear either: a failed registration leaves no half of its
    // entries behind.
    EXPECT_FALSE(std::filesystem::exists(m_root / "registry" / "HKEY_LOCAL_MACHINE.reg"));
}

// Module is a plain fixture, so the parameter interface is added here to run the same test for
// each host.
class EveryHost : public Module, public ::testing::WithParamInterface<HostCase> {};

TEST_P(EveryHost, LoadsTheAddInFromTheRegistryAndConnectsAndDisconnectsCleanly)
{
    RegisterBoth();
    const HostCase& h = GetParam();
    auto state = std::make_shared<zm::host::memory::HostState>();
    state->kind = h.kind;
    const ComPtr<zm::host::IHostApplication> app = zm::host::memory::MakeMemoryApplication(state);
    std::vector<std::u16string> reports;
    auto manager = zm::host::AddInManager::Create(h.kind, [&](const std::u16string& t) { reports.push_back(t); });
    ASSERT_EQ(manager->ReadRegistry(), u"");
    ASSERT_EQ(manager->ConnectAtStartup(app), 1);

    // The COM add-in entry holds the designer, through which its add-in object is reached.
    const auto& entry = manager->Entries().front();
    EXPECT_EQ(entry->progId, h.progId);
    ASSERT_TRUE(entry->object);
    ComPtr<IDispatch> face;
    ASSERT_EQ(entry->object->QueryInterface(h.face, face.PutVoid()), S_OK);
    // A raw pointer: get_ZmStamp hands over a reference that the test gives back itself with
    // Release below.
    _CZmStamp* zmStamp = nullptr;
    // Each designer's own interface: the face asked for is of the host's designer.
    auto zmStampOf = [&](IDispatch* d) {
        switch (h.kind) {
        case zm::host::HostKind::Word: return static_cast<_dsrWord*>(d)->get_ZmStamp(&zmStamp);
        case zm::host::HostKind::Excel: return static_cast<_dsrExcel*>(d)->get_ZmStamp(&zmStamp);
        // PowerPoint leaves the switch and is handled by the return after it, so the lambda
        // returns a value on every path.
        case zm::host::HostKind::PowerPoint: break;
        }
        return static_cast<_dsrPowerPoint*>(d)->get_ZmStamp(&zmStamp);
    };
    ASSERT_EQ(zmStampOf(face.Get()), S_OK);
    ASSERT_TRUE(zmStamp);
    // The same object by name, as other programs reach it through the entry.
    std::vector<DISPID> ids;
    // The name is asked for in lower case, since names looked up through IDispatch do not depend
    // on case.
    ASSERT_EQ(entry->object->GetIDsOfNames(GUID_NULL, {u"zmstamp"}, 0, ids), S_OK);
    Variant byName;
    DispParams none;
    ASSERT_EQ(entry->object->Invoke(ids[0], GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &byName, nullptr, nullptr), S_OK);
    ASSERT_TRUE(byName.pdispVal());
    // COM promises equal pointers for one object only when both were asked for as IUnknown, so the
    // two interface pointers are not compared directly.
    ComPtr<IUnknown> left, right;
    byName.pdispVal()->QueryInterface(IID_IUnknown, left.PutVoid());
    zmStamp->QueryInterface(IID_IUnknown, right.PutVoid());
    EXPECT_EQ(left.Get(), right.Get());
    // The test drops its own references to the add-in's objects before the shutdown, so that they
    // do not outlive the disconnection.
    left = nullptr;
    right = nullptr;
    byName = Variant();
    zmStamp->Release();
    face = nullptr;

    manager->Shutdown();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.empty()) << zm::text::ToUtf8(reports.front());
    EXPECT_TRUE(BoxTexts().empty()) << zm::text::ToUtf8(BoxTexts().front());
    EXPECT_TRUE(std::filesystem::exists(m_data / "#ZmStamp.USR"));
}

INSTANTIATE_TEST_SUITE_P(Hosts, EveryHost, ::testing::ValuesIn(kHosts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
