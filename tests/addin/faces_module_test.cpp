// The stamp model's COM faces as other programs meet them: registered with
// the add-in module and its type library, created through class activation,
// and called through their slots and by name.
#include "addin/ardelix_type_library.h"
#include "addin/docprops_builtin_face.h"
#include "addin/docprops_custom_face.h"
#include "addin/docprops_face.h"
#include "addin/stamp_book_user_face.h"
#include "addin/stamp_log_face.h"
#include "stampbook/CZmStampEngine.h"
#include "stampbook/_CZmStampBook.h"
#include "stampbook/_CZmStampEngine.h"

#include "tests/stampbook/fake_engine_site.h"
#include "tests/addin/call_by_name.h"
#include "tests/addin/registered_modules.h"
#include "platform/activation/type_library_registration.h"

#include "host/addins/add_in_manager.h"
#include "host/memory/memory_application.h"
#include "host/object_model/word/word_application.h"
#include "platform/activation/class_activation.h"
#include "platform/registry/registry_key.h"

namespace {

namespace fs = std::filesystem;

// Checks six creatable classes, and the engine reached through the stamp book, from registration
// to the files and properties they produce. Each test registers the modules before it activates a
// class or loads the type library, since both lookups go through what registration enters. Objects
// are then called late-bound by name or early-bound through vtable slots, and the outcome is
// compared with a file, an in-memory host document or an engine built in the test itself. The
// registration test walks this ProgID list both before and after unregistering, so a class left
// out of it is not checked there.
const char16_t* const kCreatable[] = {kZmStampBookProgId,         kZmStampBookUserProgId,
                                      kZmStampLogProgId,          kCZm_DocPropsProgId,
                                      kCZm_DocProps_BuiltinProgId, kCZm_DocProps_CustomProgId};

class Faces : public RegisteredModules {
protected:
    // Takes the path's narrow text as UTF-8 on the way to UTF-16, so non-ASCII folders come out
    // right only where the platform's narrow path encoding is UTF-8.
    static std::u16string Path(const fs::path& p) { return zm::text::FromUtf8(p.string()); }
};

TEST_F(Faces, RegistrationEntersTheModelClassesAndTheTypeLibraryAndUnregistrationTakesThemOut)
{
    RegisterBoth();
    for (const char16_t* progId : kCreatable)
        EXPECT_TRUE(IsClass(progId)) << zm::text::ToUtf8(progId);
    ComPtr<ITypeLib> lib;
    // Finds version 1.0 by GUID through the registry, so success depends on the registered entries
    // and not on a known file path.
    ASSERT_EQ(LoadRegTypeLib(LIBID_Ardelix, 1, 0, 0, lib.Put()), S_OK);
    for (const IID& iid : {IID__CZmStampLog, IID__CZmStampBookUser, IID__CZmStampEngine})
        EXPECT_TRUE(TypeInfoOfGuid(lib.Get(), iid));
    ComPtr<ITypeInfo> logClass = TypeInfoOfGuid(lib.Get(), CLSID_CZmStampLog);
    ASSERT_TRUE(logClass);
    HREFTYPE ref = 0;
    ComPtr<ITypeInfo> logFace;
    // Index 0 is the first interface the coclass lists. This call yields only a handle, which the
    // same type info must resolve before the interface's GUID can be read.
    ASSERT_EQ(logClass->GetRefTypeOfImplType(0, &ref), S_OK);
    ASSERT_EQ(logClass->GetRefTypeInfo(ref, logFace.Put()), S_OK);
    TypeAttr attr;
    ASSERT_EQ(logFace->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, IID__CZmStampLog);
    RegistryKey k;
    EXPECT_TRUE(RegistryKey::Open(HKEY_CLASSES_ROOT, u"Interface\\" + IID__CZmStampEngine.ToU16String(), KEY_READ, k));
    // These pointers are released before the module is unregistered, so the test itself does not
    // keep the library loaded, and lib is empty when it serves as an out parameter again.
    lib = nullptr;
    logClass = nullptr;
    logFace = nullptr;

    // Only the add-in module is unregistered, so the last check can show that the removal leaves
    // the other module's class in place.
    ASSERT_EQ(Regsvr({"-u", "-s", ZM_ARDELIX_PATH}), 0);
    for (const char16_t* progId : kCreatable)
        EXPECT_FALSE(IsClass(progId)) << zm::text::ToUtf8(progId);
    EXPECT_EQ(LoadRegTypeLib(LIBID_Ardelix, 1, 0, 0, lib.Put()), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(RegistryKey::Open(HKEY_CLASSES_ROOT, u"Interface\\" + IID__CZmStampEngine.ToU16String(), KEY_READ, k).hr,
              REGDB_E_KEYMISSING);
    // The seal control's registration is its own.
    EXPECT_TRUE(IsClass(u"Impresk.ImpreskCtl"));
}

TEST_F(Faces, ACreatedUserSettingsObjectReadsTheUsersFile)
{
    Write(Data() / "#ZmStamp.USR", "StampLog=True\r\nStampLogFileExt=log\r\n");
    RegisterBoth();
    ComPtr<IDispatch> user;
    ASSERT_TRUE(ClassActivation::CreateInstance(kZmStampBookUserProgId, nullptr, IID_IDispatch, user.PutVoid()));
    // The file already exists, yet the setting still reads False: creating the object does not
    // read the file. Only after Load does the text True arrive, as a Boolean.
    EXPECT_EQ(zmtest::GetByName(*user, u"StampLog"), Variant(false));
    ASSERT_EQ(zmtest::CallByName(*user, u"Load", DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(zmtest::GetByName(*user, u"StampLog"), Variant(true));
    EXPECT_EQ(zmtest::GetByName(*user, u"StampLogFileExt"), Variant(u"log"));
    // Filling the settings from the file does not count as a change to them.
    EXPECT_EQ(zmtest::GetByName(*user, u"Modify"), Variant(false));
}

TEST_F(Faces, ACreatedStampLogWritesTheLineOfAConnectedAddInObject)
{
    RegisterBoth();
    auto state = std::make_shared<zm::host::memory::HostState>();
    state->word = std::make_shared<zm::host::memory::WordDocumentData>();
    // This name must come back as the last field of the log line.
    state->word->name = u"報告書.docx";
    const ComPtr<zm::host::IHostApplication> app = zm::host::memory::MakeMemoryApplication(state);
    auto manager = zm::host::AddInManager::Create(zm::host::HostKind::Word, [](const std::u16string&) {});
    ASSERT_EQ(manager->ReadRegistry(), u"");
    // Exactly one add-in must connect, because the front entry is taken as that add-in below
    // without a search.
    ASSERT_EQ(manager->ConnectAtStartup(app), 1);
    ComPtr<IDispatch> zmStamp;
    {
        IDispatch& designer = *manager->Entries().front()->object;
        zmStamp = zmtest::GetByName(designer, u"ZmStamp").pdispVal();
    }
    ASSERT_TRUE(zmStamp);
    const fs::path logs = m_root / "logs";
    fs::create_directories(logs);
    const ComPtr<IDispatch> settings = zmtest::GetByName(*zmStamp, u"UserBook").pdispVal();
    ASSERT_TRUE(settings);
    // This must precede Append, or the line would not land in the folder that is searched below.
    ASSERT_EQ(zmtest::CallByName(*settings, u"StampLogFolderPath", DISPATCH_PROPERTYPUT, {Variant(Path(logs))}), S_OK);

    ComPtr<IDispatch> log;
    ASSERT_TRUE(ClassActivation::CreateInstance(kZmStampLogProgId, nullptr, IID_IDispatch, log.PutVoid()));
    ASSERT_EQ(zmtest::CallByName(*log, u"Append", DISPATCH_METHOD, {Variant(zmStamp)}), S_OK);
    // Not the add-in object: the argument is refused before anything is written.
    EXPECT_EQ(zmtest::CallByName(*log, u"Append", DISPATCH_METHOD, {Variant(settings)}), DISP_E_EXCEPTION);

    // The one log file of the month in the folder set by name.
    std::string line;
    int files = 0;
    // Joins the text of every file found, so the later count of one newline also proves that the
    // refused second Append added no line.
    for (const auto& entry : fs::directory_iterator(logs)) {
        line += Read(entry.path());
        ++files;
    }
    EXPECT_EQ(files, 1);
    const std::string user = zm::text::ToUtf8(zmtest::GetByName(*zmStamp, u"UserName").bstrVal());
    // The separator before and the dot after pin the user name to the start of a field, so a match
    // inside a longer word does not pass.
    EXPECT_NE(line.find(", " + user + "."), std::string::npos) << line;
    EXPECT_NE(line.find(", *("), std::string::npos) << line;
    // Measures from the last separator to the end of the text. With UTF-8 literals that is 2 bytes
    // for the separator, 9 for the three kanji, 5 for the extension and 2 for the line end, 18 in
    // all, so a further field after the name would change the result.
    EXPECT_EQ(line.size() - line.rfind(", "), std::string(", 報告書.docx\r\n").size()) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(BoxTexts().empty()) << zm::text::ToUtf8(BoxTexts().front());

    // Lets go of the add-in object before the manager shuts down, so this pointer does not outlive
    // the connection.
    zmStamp = nullptr;
    manager->Shutdown();
}

TEST_F(Faces, TheEngineThroughItsDualInterfaceDrawsTheSamePictureAsInProcess)
{
    RegisterBoth();
    ComPtr<_CZmStampBook> book;
    ASSERT_TRUE(ClassActivation::CreateInstance(kZmStampBookProgId, nullptr, _CZmStampBook::iid, book.PutVoid()));
    ComPtr<_CZmStampEngine> engine;
    // The engine is not in the list of creatable classes; here it is obtained from the book.
    ASSERT_EQ(book->get_StampEngine(engine.Put()), S_OK);
    ASSERT_TRUE(engine);
    // Through the slots, and one setting by name.
    ASSERT_EQ(engine->put_StampType(imkTypeCaptionName), S_OK);
    ASSERT_EQ(engine->put_StampCaptionText(u"経理部"), S_OK);
    ASSERT_EQ(engine->put_ForeColor(0x00FF0000), S_OK);
    ASSERT_EQ(engine->put_FrameShape(imkFrameRect), S_OK);
    ASSERT_EQ(engine->put_StampImageFormat(imkDataPng), S_OK);
    // The settings made by name go to the same object as those made through the slots, so the
    // picture comes out right only if both routes reach one state.
    ASSERT_EQ(zmtest::CallByName(*engine, u"StampNameText", DISPATCH_PROPERTYPUT, {Variant(u"鈴木")}), S_OK);
    ASSERT_EQ(zmtest::CallByName(*engine, u"StampWidth", DISPATCH_PROPERTYPUT, {Variant(std::int16_t(2500))}), S_OK);
    const fs::path byFace = m_root / "face.png";
    ASSERT_EQ(engine->CreateStampImageFile(Path(byFace)), S_OK);

    // Declared outside the block so that it outlives the engine, which is given its address.
    FakeEngineSite site;
    const fs::path inProcess = m_root / "own.png";
    {
        CZmStampEngine own;
        own.Setup(&site);
        // These settings mirror those made through the interface one for one, because the two
        // files are compared byte for byte. Change both sides together.
        own.StampType(imkTypeCaptionName);
        own.StampCaptionText(u"経理部");
        own.ForeColor(0x00FF0000);
        own.FrameShape(imkFrameRect);
        own.StampImageFormat(imkDataPng);
        own.StampNameText(u"鈴木");
        own.StampWidth(2500);
        own.CreateStampImageFile(Path(inProcess));
    }
    const std::string drawn = Read(byFace);
    // Two empty reads would compare equal, so the picture must be shown to have content first.
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, Read(inProcess));
    EXPECT_TRUE(BoxTexts().empty()) << zm::text::ToUtf8(BoxTexts().front());

    // A slot's failure says what failed.
    std::int16_t none = 0;
    EXPECT_EQ(engine->get_StampCaptionFonts(3, nullptr), E_POINTER);
    IFont* font = nullptr;
    // Index 7 lies beyond the 3 fonts counted below. The failed call must leave the pointer null,
    // so the caller has nothing to release.
    EXPECT_TRUE(FAILED(engine->get_StampCaptionFonts(7, &font)));
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(engine->get_FontsNum(&none), S_OK);
    EXPECT_EQ(none, 3);
}

TEST_F(Faces, CreatedDocumentPropertyObjectsReadAndWriteTheDocumentTheyAreGiven)
{
    RegisterBoth();
    auto state = std::make_shared<zm::host::memory::HostState>();
    state->word = std::make_shared<zm::host::memory::WordDocumentData>();
    const ComPtr<zm::host::IHostApplication> app = zm::host::memory::MakeMemoryApplication(state);
    const ComPtr<zm::host::IHostDocument> doc = app.As<zm::host::word::IApplication>()->ActiveDocument();
    ASSERT_TRUE(doc);
    // One Variant holds the document as IDispatch and is handed to both property objects, so they
    // work on the same document.
    const Variant document(ComPtr<IDispatch>(static_cast<IDispatch*>(doc.Get())));

    ComPtr<IDispatch> custom;
    ASSERT_TRUE(ClassActivation::CreateInstance(kCZm_DocProps_CustomProgId, nullptr, IID_IDispatch, custom.PutVoid()));
    // The object is created without a document, so SetDoc has to come before the property calls.
    ASSERT_EQ(zmtest::CallByName(*custom, u"SetDoc", DISPATCH_METHOD, {document}), S_OK);
    ASSERT_EQ(zmtest::CallByName(*custom, u"SetDocPropNumberString", DISPATCH_METHOD, {Variant(u"@#SCX"), Variant(u"3")}),
              S_OK);
    Variant value;
    ASSERT_EQ(zmtest::CallByName(*custom, u"GetDocPropNumberString", DISPATCH_METHOD, {Variant(u"@#SCX")}, &value), S_OK);
    EXPECT_EQ(value, Variant(u"3"));
    // The document holds the coded text only.
    ASSERT_EQ(zmtest::CallByName(*custom, u"GetDocProp", DISPATCH_METHOD, {Variant(u"@#SCX")}, &value), S_OK);
    ASSERT_EQ(value.vt(), VT_BSTR);
    EXPECT_NE(value.bstrVal(), u"3");
    // A type outside 1 to 5 is answered by its result code.
    ASSERT_EQ(zmtest::CallByName(*custom, u"ResetDocProp", DISPATCH_METHOD,
                                 {Variant(u"@#SCX"), Variant(std::int32_t(9)), Variant(u"x"), Variant(false), Variant()},
                                 &value),
              S_OK);
    // With its top bit set, the code is a negative number once held as a signed 32-bit value.
    EXPECT_EQ(value, Variant(std::int32_t(0x80040068)));
    ASSERT_EQ(zmtest::CallByName(*custom, u"DeleteIfExisting", DISPATCH_METHOD, {Variant(u"@#SCX")}, &value), S_OK);
    EXPECT_TRUE(value.IsEmpty());
    ASSERT_EQ(zmtest::CallByName(*custom, u"GetDocProp", DISPATCH_METHOD, {Variant(u"@#SCX")}, &value), S_OK);
    // Reading a property that is gone succeeds and gives Null, which keeps absence apart from an
    // empty text.
    EXPECT_EQ(value.vt(), VT_NULL);

    ComPtr<IDispatch> builtin;
    ASSERT_TRUE(ClassActivation::CreateInstance(kCZm_DocProps_BuiltinProgId, nullptr, IID_IDispatch, builtin.PutVoid()));
    ASSERT_EQ(zmtest::CallByName(*builtin, u"SetDoc", DISPATCH_METHOD, {document}), S_OK);
    // The set never makes a property the document lacks.
    ASSERT_EQ(zmtest::CallByName(*builtin, u"SetDocProp", DISPATCH_METHOD, {Variant(u"Title"), Variant(u"月報")}, &value),
              S_OK);
    EXPECT_EQ(value, Variant(false));
    // The read confirms that the False above left nothing behind: Title is still absent.
    ASSERT_EQ(zmtest::CallByName(*builtin, u"GetDocProp", DISPATCH_METHOD, {Variant(u"Title")}, &value), S_OK);
    EXPECT_EQ(value.vt(), VT_NULL);
    // Not a document: refused as the argument it is.
    unsigned argErr = 9;
    EXPECT_EQ(zmtest::CallByName(*builtin, u"SetDoc", DISPATCH_METHOD, {Variant(u"report.docx")}, nullptr, nullptr,
                                 &argErr),
              DISP_E_TYPEMISMATCH);
    // The variable started at 9, so 0 must have been written by the call. It is the index of the
    // one argument passed.
    EXPECT_EQ(argErr, 0u);
}

} // namespace
