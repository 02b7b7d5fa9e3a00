// The control as the add-in meets it: registered by the registration program, created through
// class activation by its ProgID, driven through IImpreskCtl only, writing its three files.
#include "control/IImpreskCtl.h"

#include "platform/activex/class_info.h"
#include "platform/activex/ole_object.h"
#include "platform/com/connection_point_interfaces.h"
#include "platform/com/type_info.h"
#include "platform/ole/persist_stream.h"
#include "platform/ole/stream.h"

#include "platform/activation/class_activation.h"
#include "platform/activation/type_library_registration.h"
#include "platform/ole/std_font.h"
#include "platform/registry/registry_key.h"
#include "platform/text/utf.h"
#include "tests/platform/registry/registry_root.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The exit code of a program of the build, or -1 when it did not start, crashed or hung.
int RunProgram(std::vector<std::string> args)
{
    return zmtest::RunProgram(std::move(args)).exitCode;
}

// The default value of a key of HKEY_CLASSES_ROOT, or nullopt when the key is missing.
std::optional<std::u16string> DefaultOf(const std::u16string& subKey, const std::u16string& name = u"")
{
    RegistryKey key;
    std::u16string text;
    if (!RegistryKey::Open(HKEY_CLASSES_ROOT, subKey, KEY_READ, key)) return std::nullopt;
    // A key without the value gives a marker text instead of nullopt, so a failed comparison shows
    // whether the key or only its value was absent.
    if (!key.QueryString(name, text)) return std::u16string(u"<no value>");
    return text;
}

// Looks only at the key and not at its values, which suits keys that carry their meaning by being
// there.
bool KeyExists(const std::u16string& subKey)
{
    RegistryKey key;
    return bool(RegistryKey::Open(HKEY_CLASSES_ROOT, subKey, KEY_READ, key));
}

std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector
    // and no error, so callers check the size as well as the content.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Registers the module anew for each test, in a separate process, and gives the test a folder of
// its own. The registry root is a member, so it exists before SetUp runs and outlives TearDown. If
// registration fails, gtest skips the test body but still calls TearDown, with folder empty.
struct ControlActivation : ::testing::Test {
    TemporaryRegistryRoot root;
    fs::path folder;

    void SetUp() override
    {
        ASSERT_EQ(RunProgram({IMPRESK_REGSVR_PATH, "-s", IMPRESK_MODULE_PATH}), 0);
        // mkdtemp overwrites the six X characters in place, so it needs a writable string and not
        // a constant.
        std::string pattern = (fs::temp_directory_path() / "impresk-act-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        // The pointers local to the test body are gone by now, so their module can be unloaded.
        // Tests that expect LoadedModuleCount to be 1 or 0 depend on nothing being left over from
        // an earlier test.
        ClassActivation::FreeUnusedLibraries();
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

TEST_F(ControlActivation, RegistrationNamesTheModuleThroughCurVer)
{
    RegistryKey key;
    std::u16string text;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CLASSES_ROOT, u"Impresk.ImpreskCtl\\CurVer", KEY_READ, key));
    ASSERT_TRUE(key.QueryString(u"", text));
    EXPECT_EQ(text, u"Impresk.ImpreskCtl.1");
    ASSERT_TRUE(RegistryKey::Open(HKEY_CLASSES_ROOT, u"CLSID\\" + CLSID_ImpreskCtl.ToU16String() + u"\\InprocServer32",
                                  KEY_READ, key));
    ASSERT_TRUE(key.QueryString(u"", text));
    // Both paths are made canonical, so a symbolic link or a relative spelling does not count as a
    // difference.
    EXPECT_EQ(fs::canonical(zm::text::ToUtf8(text)), fs::canonical(IMPRESK_MODULE_PATH));
    CLSID clsid;
    ASSERT_TRUE(ClassActivation::CLSIDFromProgID(kImpreskCtlProgId, clsid));
    EXPECT_EQ(clsid, CLSID_ImpreskCtl);
}

// Sets the properties through the interface alone, writes one file per format and checks the start
// of each. It then fetches the PNG again by late binding and compares it with the file.
TEST_F(ControlActivation, StampEngineOrderOfPutsWritesAllThreeFormats)
{
    ComPtr<IImpreskCtl> ctl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    ASSERT_TRUE(ctl);

    // The order in which the stamp engine sets a stamp's properties before it asks for a file.
    ComPtr<IFontDisp> caption = CreateStdFont().As<IFontDisp>();
    ComPtr<IFontDisp> other = CreateStdFont().As<IFontDisp>();
    ASSERT_EQ(ctl->put_StampType(imkTypeCaptionDateName), S_OK);
    ASSERT_EQ(ctl->put_StampCaption(u"経理部"), S_OK);
    ASSERT_EQ(ctl->put_StampDate(u"26/12/18"), S_OK);
    ASSERT_EQ(ctl->put_StampName(u"山田"), S_OK);
    // COM writes a true VARIANT_BOOL as -1.
    ASSERT_EQ(ctl->put_StampCaptionFontAutoScale(-1), S_OK);
    ASSERT_EQ(ctl->put_StampDateFontAutoScale(-1), S_OK);
    ASSERT_EQ(ctl->put_StampNameFontAutoScale(-1), S_OK);
    ASSERT_EQ(ctl->put_Font(caption.Get()), S_OK);
    // The six setters share one signature, so a list of member pointers can drive them. They all
    // receive the same font object, which the control has to accept for several properties at
    // once.
    for (auto putref : {&IImpreskCtl::putref_StampCaptionFont2, &IImpreskCtl::putref_StampCaptionFont3,
                        &IImpreskCtl::putref_StampDateFont, &IImpreskCtl::putref_StampNameFont,
                        &IImpreskCtl::putref_StampNameFont2, &IImpreskCtl::putref_StampNameFont3})
        ASSERT_EQ((ctl.Get()->*putref)(other.Get()), S_OK);
    // A null picture is a valid argument meaning no picture, and has to return S_OK.
    ASSERT_EQ(ctl->putref_RightTopCornerPicture(nullptr), S_OK);
    ASSERT_EQ(ctl->putref_RightBottomCornerPicture(nullptr), S_OK);
    ASSERT_EQ(ctl->put_StampWidth(3000.0f), S_OK);
    ASSERT_EQ(ctl->put_StampHeight(3000.0f), S_OK);
    ASSERT_EQ(ctl->put_ForeColor(0x000000FF), S_OK);
    ASSERT_EQ(ctl->put_BackColor(0x00FFFFFF), S_OK);
    ASSERT_EQ(ctl->put_FrameShape(imkFrameRound), S_OK);
    ASSERT_EQ(ctl->put_FrameCornerRoundRate(20), S_OK);
    ASSERT_EQ(ctl->put_FrameWidth(50.0f), S_OK);
    ASSERT_EQ(ctl->putref_BackgroundPicture(nullptr), S_OK);
    ASSERT_EQ(ctl->put_BackgroundPictureMode(imkPictureZoom), S_OK);
    ASSERT_EQ(ctl->put_Watermark(-1), S_OK);
    ASSERT_EQ(ctl->put_WatermarkApplication(u"Group"), S_OK);
    ASSERT_EQ(ctl->put_WatermarkTitle(u"Person"), S_OK);
    ASSERT_EQ(ctl->put_WatermarkText(u"memo"), S_OK);
    ASSERT_EQ(ctl->putref_WatermarkFont(other.Get()), S_OK);
    ASSERT_EQ(ctl->put_WatermarkColor(0x00FF8080), S_OK);

    // The metafile gets the extension .wmf, yet the checks below expect the enhanced format in it.
    const fs::path bmp = folder / "stamp.bmp", png = folder / "stamp.png", emf = folder / "stamp.wmf";
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataBmp, zm::text::FromUtf8(bmp.string())), S_OK);
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataPng, zm::text::FromUtf8(png.string())), S_OK);
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataWmf, zm::text::FromUtf8(emf.string())), S_OK);

    const std::vector<std::uint8_t> bmpBytes = ReadFile(bmp);
    // The size equals 54 bytes of headers plus 113 rows of 340 bytes, as for a 24-bit image of 113
    // by 113 pixels: a row takes 339 bytes and is padded to a multiple of four. A change in the
    // pixel size or the depth shows up here.
    ASSERT_EQ(bmpBytes.size(), 38474u);
    EXPECT_EQ(bmpBytes[0], 'B');
    const std::vector<std::uint8_t> pngBytes = ReadFile(png);
    ASSERT_GT(pngBytes.size(), 8u);
    // A PNG starts with an 8-byte signature and the 4-byte length of the first chunk, so the type
    // of that chunk stands at offsets 12 to 15.
    EXPECT_EQ(std::string(pngBytes.begin() + 12, pngBytes.begin() + 16), "IHDR");
    const std::vector<std::uint8_t> emfBytes = ReadFile(emf);
    ASSERT_GT(emfBytes.size(), 88u);
    // An enhanced metafile opens with a header record of type 1, stored with the low byte first,
    // and has its signature at offset 40.
    EXPECT_EQ(emfBytes[0], 1);
    EXPECT_EQ(std::string(emfBytes.begin() + 40, emfBytes.begin() + 44), " EMF");

    // The same through the dispatch identifiers.
    ComPtr<IDispatch> disp = ctl.As<IDispatch>();
    Variant format{std::int32_t(imkDataPng)}, data;
    DispParams args{{&format, &data}};
    // The bytes come back through the second argument, so the slots for a result, an exception and
    // an argument error are null.
    ASSERT_EQ(disp->Invoke(ImpreskDispId::GetStampData, GUID_NULL, 0, DISPATCH_METHOD, args, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(data.parray(), pngBytes);
}

TEST_F(ControlActivation, RegistrationWritesBothScriptsAndTheTypeLibrary)
{
    const std::u16string ctl = u"CLSID\\" + CLSID_ImpreskCtl.ToU16String();
    const std::u16string ppg = u"CLSID\\" + CLSID_ImpreskPpg.ToU16String();
    const std::u16string lib = LIBID_IMPRESKLib.ToU16String();
    // The module path is taken from the registry, not from the build setting, so the rows below
    // compare with the spelling that was registered. The property page has to name the same module
    // as the control.
    const std::u16string module = *DefaultOf(ctl + u"\\InprocServer32");
    // An empty name stands for the default value of the key.
    struct Expected {
        std::u16string key, name, value;
    };
    const Expected values[] = {
        {u"Impresk.ImpreskCtl.1", u"", u"Zelmarc/COM Corvane"},
        {u"Impresk.ImpreskCtl.1\\CLSID", u"", CLSID_ImpreskCtl.ToU16String()},
        {u"Impresk.ImpreskCtl", u"", u"Zelmarc/COM Corvane"},
        {u"Impresk.ImpreskCtl\\CurVer", u"", u"Impresk.ImpreskCtl.1"},
        {ctl, u"", u"Zelmarc/COM Corvane"},
        {ctl + u"\\ProgID", u"", u"Impresk.ImpreskCtl.1"},
        {ctl + u"\\VersionIndependentProgID", u"", u"Impresk.ImpreskCtl"},
        {ctl + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
        {ctl + u"\\ToolboxBitmap32", u"", module + u", 101"},
        {ctl + u"\\MiscStatus", u"", u"0"},
        {ctl + u"\\MiscStatus\\1", u"", u"131473"},
        {ctl + u"\\TypeLib", u"", lib},
        {ctl + u"\\Version", u"", u"2.0"},
        {ctl + u"\\Verb\\0", u"", u"ﾌﾟﾛﾊﾟﾃｨ(&P)..., 0, 2"},
        {u"Impresk.ImpreskPpg.1", u"", u"Zelmarc/COM Corvane(Property Page)"},
        {u"Impresk.ImpreskPpg\\CurVer", u"", u"Impresk.ImpreskPpg.1"},
        {u"Impresk.ImpreskPpg\\CLSID", u"", CLSID_ImpreskPpg.ToU16String()},
        {ppg, u"", u"Zelmarc/COM Corvane(Property Page)"},
        {ppg + u"\\InprocServer32", u"", module},
        {ppg + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
        {u"TypeLib\\" + lib + u"\\2.0", u"", u"Zelmarc/COM Corvane 2.0"},
    };
    // EXPECT lets the loop go on after a mismatch, and the key in the message tells which row
    // failed.
    for (const Expected& e : values)
        EXPECT_EQ(DefaultOf(e.key, e.name), e.value) << zm::text::ToUtf8(e.key);
    // These keys are markers, so only their presence is checked.
    for (const std::u16string& empty : {std::u16string(u"Impresk.ImpreskCtl.1\\Insertable"), ctl + u"\\Programmable",
                                        ctl + u"\\Control", ctl + u"\\Insertable", ppg + u"\\Programmable"})
        EXPECT_TRUE(KeyExists(empty)) << zm::text::ToUtf8(empty);
    CLSID page;
    ASSERT_TRUE(ClassActivation::CLSIDFromProgID(u"Impresk.ImpreskPpg", page));
    EXPECT_EQ(page, CLSID_ImpreskPpg);
}

// Covers both directions of the registration program: a second registration on top of the first,
// then removal.
TEST_F(ControlActivation, RegisteringAgainReplacesTheClassKeyAndUnregisteringRemovesAll)
{
    const std::u16string ctl = u"CLSID\\" + CLSID_ImpreskCtl.ToU16String();
    RegistryKey stray;
    // Plants a subkey that the registration does not write. If registering again only merged its
    // values into the class key, this subkey would survive; its absence together with the return
    // of MiscStatus\1 shows that the key was deleted and written afresh.
    ASSERT_TRUE(RegistryKey::Create(HKEY_CLASSES_ROOT, ctl + u"\\Stray", KEY_ALL_ACCESS, stray));
    ASSERT_EQ(RunProgram({IMPRESK_REGSVR_PATH, "-s", IMPRESK_MODULE_PATH}), 0);
    EXPECT_FALSE(KeyExists(ctl + u"\\Stray"));
    EXPECT_TRUE(KeyExists(ctl + u"\\MiscStatus\\1"));

    ASSERT_EQ(RunProgram({IMPRESK_REGSVR_PATH, "-s", "-u", IMPRESK_MODULE_PATH}), 0);
    // The list covers both classes, their ProgIDs with and without version, the type library and
    // the interface key, so a leftover in any of these places is noticed.
    for (const std::u16string& gone :
         {ctl, u"CLSID\\" + CLSID_ImpreskPpg.ToU16String(), std::u16string(u"Impresk.ImpreskCtl"),
          std::u16string(u"Impresk.ImpreskCtl.1"), std::u16string(u"Impresk.ImpreskPpg"),
          std::u16string(u"Impresk.ImpreskPpg.1"), u"TypeLib\\" + LIBID_IMPRESKLib.ToU16String(),
          u"Interface\\" + IID_IImpreskCtl.ToU16String()})
        EXPECT_FALSE(KeyExists(gone)) << zm::text::ToUtf8(gone);
    CLSID clsid;
    EXPECT_FALSE(ClassActivation::CLSIDFromProgID(kImpreskCtlProgId, clsid));
}

// The page and the control come from one module, so the count is 1 while either lives and reaches
// 0 only after the last reference to both is gone.
TEST_F(ControlActivation, UnloadFollowsEveryObjectOfTheModule)
{
    ComPtr<IUnknown> page;
    ASSERT_TRUE(ClassActivation::CreateInstance(u"Impresk.ImpreskPpg", nullptr, IID_IUnknown, page.PutVoid()));
    ComPtr<IImpreskCtl> ctl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    ComPtr<IOleObject> ole = ctl.As<IOleObject>();
    // Only this pointer is dropped; ole still refers to the same control through another interface
    // and keeps it alive.
    ctl = nullptr;
    ClassActivation::FreeUnusedLibraries();
    EXPECT_EQ(ClassActivation::LoadedModuleCount(), 1u);
    ole = nullptr;
    ClassActivation::FreeUnusedLibraries();
    EXPECT_EQ(ClassActivation::LoadedModuleCount(), 1u);   // the page still lives
    page = nullptr;
    ClassActivation::FreeUnusedLibraries();
    EXPECT_EQ(ClassActivation::LoadedModuleCount(), 0u);
}

// The child's half of the test below: loads the saved stream into a new control and writes its
// BMP file. Runs only when started by that test.
TEST_F(ControlActivation, ChildLoadsASavedStream)
{
    const char* in = std::getenv("IMPRESK_CHILD_STREAM");
    const char* out = std::getenv("IMPRESK_CHILD_BMP");
    // In an ordinary run the variables are not set and the test skips itself. When it does run,
    // the fixture has already registered the module for this process too.
    if (!in || !out) GTEST_SKIP() << "started by SavedStreamLoadsInAnotherProcessAndDrawsTheSame";
    ComPtr<IImpreskCtl> ctl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateFileStream(zm::text::FromUtf8(in), STGM_READ, stream), S_OK);
    ASSERT_EQ(ctl.As<IPersistStreamInit>()->Load(stream.Get()), S_OK);
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataBmp, zm::text::FromUtf8(out)), S_OK);
}

// Saves a control here, lets a second process load it and compares the two BMP files byte for
// byte. State that the drawing uses but the stream does not carry would make them differ.
TEST_F(ControlActivation, SavedStreamLoadsInAnotherProcessAndDrawsTheSame)
{
    ComPtr<IImpreskCtl> ctl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    ctl->put_StampCaption(u"経理;部");
    ctl->put_StampName(u"山田");
    ctl->put_StampDate(u"26/12/18");
    ctl->put_FrameShape(imkFrameRoundRect);
    ctl->put_StampWidth(2000);
    ctl->put_Watermark(1);
    // The block releases the stream before the child opens the file.
    const fs::path saved = folder / "ctl.stream", mine = folder / "mine.bmp", theirs = folder / "theirs.bmp";
    {
        ComPtr<IStream> stream;
        ASSERT_EQ(CreateFileStream(zm::text::FromUtf8(saved.string()), STGM_CREATE | STGM_WRITE, stream), S_OK);
        // The second argument asks the control to clear its dirty flag after saving.
        ASSERT_EQ(ctl.As<IPersistStreamInit>()->Save(stream.Get(), true), S_OK);
        ASSERT_EQ(stream->Commit(0), S_OK);
    }
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataBmp, zm::text::FromUtf8(mine.string())), S_OK);

    // The child inherits the environment, so the paths have to be set before it starts.
    setenv("IMPRESK_CHILD_STREAM", saved.c_str(), 1);
    setenv("IMPRESK_CHILD_BMP", theirs.c_str(), 1);
    // /proc/self/exe is the running test program itself. The filter selects the child's test by
    // name, so renaming that test means changing this string too.
    const int status = RunProgram({fs::read_symlink("/proc/self/exe").string(),
                                   "--gtest_filter=ControlActivation.ChildLoadsASavedStream"});
    // The variables are removed before the status is asserted, since a failed assertion leaves the
    // function at once. Left in place, they would make the child's test run in this process
    // instead of skipping itself.
    unsetenv("IMPRESK_CHILD_STREAM");
    unsetenv("IMPRESK_CHILD_BMP");
    ASSERT_EQ(status, 0);
    const auto bytes = ReadFile(mine);
    // The headers of a BMP take 54 bytes, so a larger file holds pixels. This also guards the
    // comparison: a child that skipped its test exits with 0 as well but writes no file, and
    // ReadFile then returns nothing, which cannot equal these bytes.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(ReadFile(theirs), bytes);
}

// The simplest case of the unload rule, with a single object and a single reference.
TEST_F(ControlActivation, ModuleStaysWhileAControlLives)
{
    ComPtr<IImpreskCtl> ctl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    ClassActivation::FreeUnusedLibraries();
    EXPECT_EQ(ClassActivation::LoadedModuleCount(), 1u);
    ctl = nullptr;
    ClassActivation::FreeUnusedLibraries();
    EXPECT_EQ(ClassActivation::LoadedModuleCount(), 0u);
}

} // namespace

// ---- type information, as a container or an object browser reads it ----

std::u16string NameOfType(ITypeInfo* info)
{
    BSTR name;
    // MEMBERID_NIL asks for the documentation of the type itself and not of a member.
    info->GetDocumentation(MEMBERID_NIL, &name, nullptr);
    return name;
}

TEST_F(ControlActivation, TheDispatchInterfaceDescribesEveryMemberByNameAndDispid)
{
    ComPtr<IImpreskCtl> ctl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    ASSERT_TRUE(ctl);
    unsigned count = 0;
    ASSERT_EQ(ctl->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(ctl->GetTypeInfo(0, 0, info.Put()), S_OK);
    TypeAttr attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, IID_IImpreskCtl);
    EXPECT_EQ(attr.typekind, TKIND_DISPATCH);
    BSTR name, help;
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &help), S_OK);
    EXPECT_EQ(name, u"IImpreskCtl");
    EXPECT_EQ(help, u"IImpreskCtl Interface");

    // Every member the type information lists is the one the object's IDispatch binds.
    int gets = 0, methods = 0;
    for (unsigned i = 0; i < attr.cFuncs; ++i) {
        FuncDesc f;
        ASSERT_EQ(info->GetFuncDesc(i, &f), S_OK);
        std::vector<BSTR> names;
        ASSERT_EQ(info->GetNames(f.memid, &names), S_OK);
        std::vector<DISPID> ids;
        // The first name is the member's own and the rest belong to its parameters, so only the
        // first is looked up. Looking it up on the control and not on the type information checks
        // that the two agree.
        ASSERT_EQ(ctl->GetIDsOfNames(GUID_NULL, {names[0]}, 0, ids), S_OK) << zm::text::ToUtf8(names[0]);
        EXPECT_EQ(ids[0], f.memid);
        // The comparison adds 1 or 0. Property setters raise neither counter, so the totals below
        // are readable properties and plain methods, not cFuncs.
        gets += f.invkind == INVOKE_PROPERTYGET;
        methods += f.invkind == INVOKE_FUNC;
    }
    EXPECT_EQ(gets, 36);
    EXPECT_EQ(methods, 7);
    FuncDesc beyond;
    // Indexes run from 0 to cFuncs - 1, so cFuncs is the first one out of range.
    EXPECT_EQ(info->GetFuncDesc(attr.cFuncs, &beyond), TYPE_E_ELEMENTNOTFOUND);

    ASSERT_EQ(info->GetDocumentation(ImpreskDispId::StampHeight, &name, &help), S_OK);
    EXPECT_EQ(name, u"StampHeight");
    EXPECT_EQ(help, u"ハンコの縦サイス");
    std::vector<BSTR> getNames;
    ASSERT_EQ(info->GetNames(ImpreskDispId::ForeColor, &getNames), S_OK);
    EXPECT_EQ(getNames, (std::vector<BSTR>{u"ForeColor", u"pclr"}));
    std::vector<DISPID> ids;
    // The lookup ignores case. After the member come names of its parameters, whose identifiers
    // are their positions from zero, so pbstrFaceName as the third parameter gives 2.
    ASSERT_EQ(info->GetIDsOfNames({u"fetchfonts", u"pbstrFaceName"}, &ids), S_OK);
    EXPECT_EQ(ids, (std::vector<DISPID>{ImpreskDispId::FetchFonts, 2}));
    // With a count of 1, index 0 is the only valid one. The failed call also has to leave the
    // pointer null, although it held a type before.
    EXPECT_EQ(ctl->GetTypeInfo(1, 0, info.Put()), DISP_E_BADINDEX);
    EXPECT_FALSE(info);
}

TEST_F(ControlActivation, TheClassInfoNamesTheDefaultAndTheSourceInterface)
{
    ComPtr<IImpreskCtl> ctl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    ASSERT_TRUE(ctl);
    ComPtr<IProvideClassInfo> provide = ctl.As<IProvideClassInfo>();
    ASSERT_TRUE(provide);
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(provide->GetClassInfo(coclass.Put()), S_OK);
    TypeAttr attr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, CLSID_ImpreskCtl);
    EXPECT_EQ(attr.typekind, TKIND_COCLASS);
    ASSERT_EQ(attr.cImplTypes, 2);
    BSTR help;
    coclass->GetDocumentation(MEMBERID_NIL, nullptr, &help);
    EXPECT_EQ(help, u"Zelmarc/COM Corvane");

    std::vector<std::pair<std::u16string, int>> interfaces;
    for (unsigned i = 0; i < attr.cImplTypes; ++i) {
        // The reference is a handle that has meaning only to the type information that issued it,
        // so the same coclass has to resolve it.
        HREFTYPE ref = 0;
        int flags = 0;
        ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
        ComPtr<ITypeInfo> implemented;
        ASSERT_EQ(coclass->GetRefTypeInfo(ref, implemented.Put()), S_OK);
        interfaces.emplace_back(NameOfType(implemented.Get()), flags);
    }
    // The order counts too: the interface that the control implements comes first, then the one
    // through which it raises events, marked as a source.
    EXPECT_EQ(interfaces, (std::vector<std::pair<std::u16string, int>>{
                              {u"IImpreskCtl", IMPLTYPEFLAG_FDEFAULT},
                              {u"_IImpreskCtlEvents", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}}));

    // The library it belongs to holds the enumerations with their values.
    ComPtr<ITypeLib> lib;
    unsigned index = 99;
    ASSERT_EQ(coclass->GetContainingTypeLib(lib.Put(), &index), S_OK);
    ComPtr<ITypeInfo> types;
    // Without this flag a library lacking the enumeration would pass, since the checks inside the
    // loop would never run.
    bool found = false;
    for (unsigned i = 0; i < lib->GetTypeInfoCount(); ++i) {
        ASSERT_EQ(lib->GetTypeInfo(i, types.Put()), S_OK);
        if (NameOfType(types.Get()) != u"ImpreskType") continue;
        found = true;
        TypeAttr e;
        types->GetTypeAttr(&e);
        EXPECT_EQ(e.typekind, TKIND_ENUM);
        ASSERT_EQ(e.cVars, 8);
        VarDesc last;
        // Eight values have the indexes 0 to 7, so this is the last one.
        ASSERT_EQ(types->GetVarDesc(7, &last), S_OK);
        std::vector<BSTR> names;
        types->GetNames(last.memid, &names);
        EXPECT_EQ(names, std::vector<BSTR>{u"imkTypeCaptionDateName"});
        EXPECT_EQ(last.value.lVal(), imkTypeCaptionDateName);
    }
    EXPECT_TRUE(found);
}

TEST_F(ControlActivation, TheRegisteredTypeLibraryLoadsThroughTheRegistry)
{
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(LoadRegTypeLib(LIBID_IMPRESKLib, 2, 0, 0x409, lib.Put()), S_OK);
    LibAttr attr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, LIBID_IMPRESKLib);
    EXPECT_EQ(attr.wMajorVerNum, 2);
    EXPECT_EQ(attr.lcid, 0x409u);
    BSTR name, help;
    // Index -1 stands for the library itself and not for one of its types.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &help), S_OK);
    EXPECT_EQ(name, u"IMPRESKLib");
    EXPECT_EQ(help, u"Zelmarc/COM Corvane 2.0");
    ComPtr<ITypeInfo> page = TypeInfoOfGuid(lib.Get(), CLSID_ImpreskPpg);
    ASSERT_TRUE(page);
    page->GetDocumentation(MEMBERID_NIL, nullptr, &help);
    EXPECT_EQ(help, u"Zelmarc/COM Corvane(Property Page)");
    ComPtr<ITypeInfo> events = TypeInfoOfGuid(lib.Get(), DIID__IImpreskCtlEvents);
    ASSERT_TRUE(events);
    std::vector<BSTR> names;
    // The event is looked up by its number, -605, the standard identifier for MouseDown. Its own
    // name comes first, then the parameters in their declared order.
    ASSERT_EQ(events->GetNames(-605, &names), S_OK);
    EXPECT_EQ(names, (std::vector<BSTR>{u"MouseDown", u"Button", u"Shift", u"x", u"y"}));

    // Unregistering has to make the next load fail even though this process has loaded the library
    // before, so the registry decides and not an earlier result.
    ASSERT_EQ(RunProgram({IMPRESK_REGSVR_PATH, "-s", "-u", IMPRESK_MODULE_PATH}), 0);
    EXPECT_EQ(LoadRegTypeLib(LIBID_IMPRESKLib, 2, 0, 0x409, lib.Put()), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(ControlActivation, TheConnectionPointsAndTheirSinksAreEnumerated)
{
    ComPtr<IImpreskCtl> ctl = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
    ASSERT_TRUE(ctl);
    ComPtr<IConnectionPointContainer> container = ctl.As<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.Put()), S_OK);
    // Raw pointers, because Next fills a plain array. Each one it returns carries a reference that
    // the loop at the end releases.
    IConnectionPoint* got[3] = {};
    ULONG fetched = 0;
    // Three are requested and two exist, so the call returns S_FALSE and still delivers both.
    EXPECT_EQ(points->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    IID first{}, second{};
    got[0]->GetConnectionInterface(&first);
    got[1]->GetConnectionInterface(&second);
    EXPECT_EQ(first, IID_IPropertyNotifySink);
    EXPECT_EQ(second, DIID__IImpreskCtlEvents);

    ComPtr<IEnumConnections> none;
    ASSERT_EQ(got[0]->EnumConnections(none.Put()), S_OK);
    CONNECTDATA data;
    // Nothing has been advised, so the enumeration is empty. A null count is allowed here because
    // only one item is requested.
    EXPECT_EQ(none->Next(1, &data, nullptr), S_FALSE);
    ComPtr<IEnumConnectionPoints> clone;
    ASSERT_EQ(points->Reset(), S_OK);
    ASSERT_EQ(points->Skip(1), S_OK);
    // The clone takes over the current position, which is past the first point, so its next item
    // is the second.
    ASSERT_EQ(points->Clone(clone.Put()), S_OK);
    IConnectionPoint* again = nullptr;
    ASSERT_EQ(clone->Next(1, &again, nullptr), S_OK);
    // Equal pointers show that the container hands out the same connection point each time and
    // does not build a new one.
    EXPECT_EQ(again, got[1]);
    // Only one point is left after the position of this enumerator, so skipping two falls short.
    EXPECT_EQ(points->Skip(2), S_FALSE);
    for (IConnectionPoint* p : {got[0], got[1], again})
        p->Release();
}
