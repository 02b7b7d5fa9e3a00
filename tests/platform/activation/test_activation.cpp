/*
 * Runs the registration program as a separate process on a small server module, then looks up,
 * creates and unloads the registered class from the test process. Each test first sets up a
 * temporary registry root, which has to exist before the program runs, because both processes work
 * on it. Loaded modules, in contrast, belong to the whole test process, so the Activation fixture
 * frees the unused ones after each test. The parameterized cases write broken class entries and
 * check the error code and its description; the last group checks the registration program itself.
 */
#include "platform/activation/class_activation.h"
#include "platform/com/class_factory.h"
#include "platform/registry/registry_key.h"
#include "platform/registry/registry_transaction.h"
#include "platform/text/utf.h"
#include "tests/platform/activation/test_server_interface.h"
#include "tests/platform/registry/registry_root.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// Callers give only the options and the module; the program's own path is put in front here.
zmtest::ProgramResult RunRegsvr(std::vector<std::string> args)
{
    args.insert(args.begin(), ZMTEST_REGSVR_PATH);
    return zmtest::RunProgram(std::move(args));
}

// RTLD_NOLOAD gives a handle only if the module is already in the process. That handle counts as a
// reference, so without the dlclose the probe itself would keep the module loaded.
bool ModuleLoaded()
{
    void* h = dlopen(ZMTEST_SERVER_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

std::string Text(const ComResult& r) { return zm::text::ToUtf8(r.description); }

// The root is a member, so it exists before SetUp registers the server and until TearDown has
// freed the modules.
struct Activation : ::testing::Test {
    TemporaryRegistryRoot root;

    void SetUp() override
    {
        zmtest::ProgramResult r = RunRegsvr({"-s", ZMTEST_SERVER_PATH});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    void TearDown() override { ClassActivation::FreeUnusedLibraries(); }
};

TEST_F(Activation, ProgIdResolvesThroughCurVer)
{
    RegistryKey key;
    std::u16string curVer;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CLASSES_ROOT, std::u16string(kTestProgId) + u"\\CurVer", KEY_READ, key));
    ASSERT_TRUE(key.QueryString(u"", curVer));
    EXPECT_EQ(curVer, kTestProgIdVersion);

    // The version-independent ProgID's own CLSID is made stale: CurVer must win.
    RegistryKey stale;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CLASSES_ROOT, std::u16string(kTestProgId) + u"\\CLSID", KEY_WRITE, stale));
    ASSERT_TRUE(stale.SetString(u"", u"{00000000-0000-0000-0000-000000000001}"));

    CLSID clsid;
    ASSERT_TRUE(ClassActivation::CLSIDFromProgID(kTestProgId, clsid));
    EXPECT_EQ(clsid, CLSID_TestCounter);

    // All three names must reach the same class: plain ProgID, versioned ProgID and CLSID string.
    // Each object counts from 1 again, which shows that it is new.
    for (std::u16string name : {std::u16string(kTestProgId), std::u16string(kTestProgIdVersion), CLSID_TestCounter.ToU16String()}) {
        ComPtr<ITestCounter> counter = CreateObject<ITestCounter>(name);
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->Next(), 1);
        EXPECT_EQ(counter->Next(), 2);
    }
    // Three creations, but the module was loaded once.
    EXPECT_EQ(ClassActivation::LoadedModuleCount(), 1u);
}

TEST_F(Activation, ModuleUnloadsOnlyWhenItsObjectsAreGone)
{
    ComPtr<ITestCounter> counter;
    ASSERT_TRUE(ClassActivation::CreateInstance(kTestProgId, nullptr, ITestCounter::iid, counter.PutVoid()));
    EXPECT_EQ(counter->ModuleLocks(), 1);
    // The living object holds a module lock, so this call must leave the module in place; the Next
    // call after it runs the module's code.
    ClassActivation::FreeUnusedLibraries();
    EXPECT_TRUE(ModuleLoaded());
    EXPECT_EQ(counter->Next(), 1);

    ComPtr<IClassFactory> factory;
    ASSERT_TRUE(ClassActivation::GetClassObject(CLSID_TestCounter, IID_IClassFactory, factory.PutVoid()));
    factory->LockServer(true);
    // With the factory and the counter both released, the server lock alone is left to hold the
    // module.
    factory = nullptr;
    counter = nullptr;
    ClassActivation::FreeUnusedLibraries();
    EXPECT_TRUE(ModuleLoaded()) << "a server lock keeps the module";

    // The lock is counted for the module and not for one factory, so a newly fetched factory can
    // give it back.
    ASSERT_TRUE(ClassActivation::GetClassObject(CLSID_TestCounter, IID_IClassFactory, factory.PutVoid()));
    factory->LockServer(false);
    factory = nullptr;
    ClassActivation::FreeUnusedLibraries();
    EXPECT_FALSE(ModuleLoaded());
    EXPECT_EQ(ClassActivation::LoadedModuleCount(), 0u);

    // Loaded again on the next creation.
    ASSERT_TRUE(ClassActivation::CreateInstance(kTestProgId, nullptr, ITestCounter::iid, counter.PutVoid()));
    EXPECT_EQ(counter->Next(), 1);
}

// An outer object for aggregation: it keeps the inner's IUnknown.
class Outer : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT LockServer(bool) override { return S_OK; }
};

TEST_F(Activation, AggregationAsksForIUnknownOnly)
{
    // Starts with one reference, held by this raw pointer and given back by hand at the end of the
    // test.
    auto* outer = new Outer;
    IUnknown* outerUnknown = static_cast<IClassFactory*>(outer);
    ComPtr<IUnknown> inner;
    // COM lets an outer object ask only for IUnknown when it creates an inner one, so asking for
    // ITestCounter has to fail.
    ComResult r = ClassActivation::CreateInstance(kTestProgId, outerUnknown, ITestCounter::iid, inner.PutVoid());
    EXPECT_EQ(r.hr, CLASS_E_NOAGGREGATION);
    EXPECT_NE(Text(r).find("ZmTest.Counter"), std::string::npos) << Text(r);
    ASSERT_TRUE(ClassActivation::CreateInstance(kTestProgId, outerUnknown, IID_IUnknown, inner.PutVoid()));
    ComPtr<ITestCounter> counter;
    ASSERT_EQ(inner->QueryInterface(ITestCounter::iid, counter.PutVoid()), S_OK);
    EXPECT_EQ(counter->Next(), 1);
    // An aggregated object's interfaces pass AddRef and Release on to the outer object. The
    // counter therefore has to go while the outer still lives, and the inner before the outer's
    // last Release.
    counter = nullptr;
    inner = nullptr;
    outer->Release();
}

// One broken setup and the error it must give.
struct FailureCase {
    const char* name;
    const char16_t* inprocServer;   // written for a made-up class; null: no class key
    const char16_t* progId;         // what is created
    HRESULT hr;
    const char* mentions;           // part of the description
};
// Found by GoogleTest through its name, so a failing case is shown by its name and not as raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ActivationFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    TemporaryRegistryRoot root;
};

constexpr const char16_t* kFakeClsid = u"{11111111-2222-3333-4444-555555555555}";

// Writes the same fake ProgIDs for each case; the case picks the name to create and the server
// path, if any. The error must come out both as a result and as an exception.
TEST_P(ActivationFailure, NamesTheClassAndModule)
{
    const FailureCase& c = GetParam();
    std::string junk = root.Path() + "/junk.so";
    TemporaryRegistryRoot::WriteFile(junk, "not a shared library");
    ASSERT_EQ(RunRegsvr({"-s", ZMTEST_SERVER_PATH}).exitCode, 0);

    RegistryTransaction tx;
    tx.SetString(HKEY_CLASSES_ROOT, u"Fake.Class", u"", u"fake");
    tx.SetString(HKEY_CLASSES_ROOT, u"Fake.Class\\CLSID", u"", kFakeClsid);
    tx.SetString(HKEY_CLASSES_ROOT, u"Fake.Loop\\CurVer", u"", u"Fake.Loop2");
    // Closes the loop in another letter case, since registry key names don't depend on case.
    tx.SetString(HKEY_CLASSES_ROOT, u"Fake.Loop2\\CurVer", u"", u"fake.loop");
    if (c.inprocServer) {
        std::u16string path = c.inprocServer;
        // The words in capitals stand for paths that are known only when the test runs.
        if (path == u"JUNK") path = zm::text::FromUtf8(junk);
        if (path == u"SERVER") path = zm::text::FromUtf8(ZMTEST_SERVER_PATH);
        // Cuts the server's path before its last slash and adds the platform library: /x/server.so
        // gives /x/libzmplatform.so. That file loads but doesn't export DllGetClassObject.
        if (path == u"PLATFORM") path = zm::text::FromUtf8(ZMTEST_SERVER_PATH).substr(0, zm::text::FromUtf8(ZMTEST_SERVER_PATH).rfind(u'/')) + u"/libzmplatform.so";
        tx.SetString(HKEY_CLASSES_ROOT, std::u16string(u"CLSID\\") + kFakeClsid + u"\\InprocServer32", u"", path);
    }
    ASSERT_TRUE(tx.Commit());

    // Starts as a non-null value, so the check below proves that a failed creation clears the
    // pointer.
    void* p = reinterpret_cast<void*>(1);
    ComResult r = ClassActivation::CreateInstance(c.progId, nullptr, IID_IUnknown, &p);
    EXPECT_EQ(r.hr, c.hr) << Text(r);
    EXPECT_EQ(p, nullptr);
    EXPECT_NE(Text(r).find(c.mentions), std::string::npos) << Text(r);
    try {
        (void)CreateObject<IUnknown>(c.progId);
        // Reached only if nothing was thrown.
        ADD_FAILURE();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), c.hr);
    }
}

// The cases go through activation in order: resolving the name, finding the class key, loading the
// file, finding its export, asking it for the class. The last one registers the real server under
// a CLSID it doesn't serve.
INSTANTIATE_TEST_SUITE_P(Cases, ActivationFailure, ::testing::Values(
    FailureCase{"UnknownProgId", nullptr, u"No.Such.Class", CO_E_CLASSSTRING, "\"No.Such.Class\""},
    FailureCase{"MalformedClsid", nullptr, u"{1234}", CO_E_CLASSSTRING, "{1234}"},
    FailureCase{"CurVerLoop", nullptr, u"Fake.Loop", CO_E_CLASSSTRING, "loop"},
    FailureCase{"NoInprocServer", nullptr, u"Fake.Class", REGDB_E_CLASSNOTREG, "11111111-2222-3333-4444-555555555555"},
    FailureCase{"MissingFile", u"/nowhere/libgone.so", u"Fake.Class", CO_E_DLLNOTFOUND, "/nowhere/libgone.so"},
    FailureCase{"RelativePath", u"libgone.so", u"Fake.Class", CO_E_DLLNOTFOUND, "libgone.so"},
    FailureCase{"NotALibrary", u"JUNK", u"Fake.Class", CO_E_ERRORINDLL, "junk.so"},
    FailureCase{"NoExport", u"PLATFORM", u"Fake.Class", CO_E_ERRORINDLL, "DllGetClassObject"},
    FailureCase{"ClassNotServed", u"SERVER", u"Fake.Class", CLASS_E_CLASSNOTAVAILABLE, "Fake.Class"}));

TEST(Registration, FailingRegistrationWritesNothingAndSaysWhy)
{
    TemporaryRegistryRoot root;
    // The child process inherits the variable. It is removed right after the run so that later
    // registrations succeed.
    setenv(kFailRegistrationVariable, "1", 1);
    zmtest::ProgramResult r = RunRegsvr({ZMTEST_SERVER_PATH});
    unsetenv(kFailRegistrationVariable);
    EXPECT_EQ(r.exitCode, 5) << r.output;
    EXPECT_NE(r.output.find("DllRegisterServer"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Broken"), std::string::npos) << r.output;
    // Not even the hive's file may exist, though valid entries were queued before the bad one.
    EXPECT_FALSE(std::filesystem::exists(root.Hive("HKEY_LOCAL_MACHINE")));
    CLSID clsid;
    EXPECT_EQ(ClassActivation::CLSIDFromProgID(kTestProgId, clsid).hr, CO_E_CLASSSTRING);
}

TEST(Registration, UnregisterRemovesClassAndProgIds)
{
    TemporaryRegistryRoot root;
    ASSERT_EQ(RunRegsvr({"-s", ZMTEST_SERVER_PATH}).exitCode, 0);
    RegistryKey key;
    std::u16string path;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CLASSES_ROOT, u"CLSID\\" + CLSID_TestCounter.ToU16String() + u"\\InprocServer32",
                                  KEY_READ, key));
    ASSERT_TRUE(key.QueryString(u"", path));
    // The path must be absolute; the RelativePath case above shows that a relative one is refused.
    EXPECT_EQ(path.front(), u'/');
    EXPECT_NE(path.find(u"zmtestserver"), std::u16string::npos);

    zmtest::ProgramResult r = RunRegsvr({"-u", ZMTEST_SERVER_PATH});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Unregistered"), std::string::npos);
    for (std::u16string gone : {std::u16string(kTestProgId), std::u16string(kTestProgIdVersion),
                                u"CLSID\\" + CLSID_TestCounter.ToU16String()})
        EXPECT_EQ(RegistryKey::Open(HKEY_CLASSES_ROOT, gone, KEY_READ, key).hr, REGDB_E_KEYMISSING);
}

// Exit code 2 means wrong arguments and 3 a module that can't be loaded, whether it is missing or
// not a library.
TEST(Registration, ProgramReportsBadUse)
{
    TemporaryRegistryRoot root;
    EXPECT_EQ(RunRegsvr({}).exitCode, 2);
    zmtest::ProgramResult help = RunRegsvr({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--unregister"), std::string::npos);
    zmtest::ProgramResult missing = RunRegsvr({"/nowhere/lib.so"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.output.find("/nowhere/lib.so"), std::string::npos);
    std::string junk = root.Path() + "/junk.so";
    TemporaryRegistryRoot::WriteFile(junk, "text");
    EXPECT_EQ(RunRegsvr({junk}).exitCode, 3);
}

} // namespace
