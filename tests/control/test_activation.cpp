// The control as the add-in meets it: registered by the registration program, created through
// class activation by its ProgID, driven through IImpreskCtl only, writing its three files.
#include "control/IImpreskCtl.h"

#include "platform/com/class_activation.h"
#include "platform/ole/std_font.h"
#include "platform/registry/registry_key.h"
#include "platform/text/utf.h"
#include "tests/platform/registry/registry_root.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int RunProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct ControlActivation : ::testing::Test {
    TemporaryRegistryRoot root;
    fs::path folder;

    void SetUp() override
    {
        ASSERT_EQ(RunProgram({IMPRESK_REGSVR_PATH, "-s", IMPRESK_MODULE_PATH}), 0);
        std::string pattern = (fs::temp_directory_path() / "impresk-act-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        ClassActivation::FreeUnusedLibraries();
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
    EXPECT_EQ(fs::canonical(zm::text::ToUtf8(text)), fs::canonical(IMPRESK_MODULE_PATH));
    CLSID clsid;
    ASSERT_TRUE(ClassActivation::CLSIDFromProgID(kImpreskCtlProgId, clsid));
    EXPECT_EQ(clsid, CLSID_ImpreskCtl);
}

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
    ASSERT_EQ(ctl->put_StampCaptionFontAutoScale(-1), S_OK);
    ASSERT_EQ(ctl->put_StampDateFontAutoScale(-1), S_OK);
    ASSERT_EQ(ctl->put_StampNameFontAutoScale(-1), S_OK);
    ASSERT_EQ(ctl->put_Font(caption.Get()), S_OK);
    for (auto putref : {&IImpreskCtl::putref_StampCaptionFont2, &IImpreskCtl::putref_StampCaptionFont3,
                        &IImpreskCtl::putref_StampDateFont, &IImpreskCtl::putref_StampNameFont,
                        &IImpreskCtl::putref_StampNameFont2, &IImpreskCtl::putref_StampNameFont3})
        ASSERT_EQ((ctl.Get()->*putref)(other.Get()), S_OK);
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

    const fs::path bmp = folder / "stamp.bmp", png = folder / "stamp.png", emf = folder / "stamp.wmf";
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataBmp, zm::text::FromUtf8(bmp.string())), S_OK);
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataPng, zm::text::FromUtf8(png.string())), S_OK);
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataWmf, zm::text::FromUtf8(emf.string())), S_OK);

    const std::vector<std::uint8_t> bmpBytes = ReadFile(bmp);
    ASSERT_EQ(bmpBytes.size(), 38474u);
    EXPECT_EQ(bmpBytes[0], 'B');
    const std::vector<std::uint8_t> pngBytes = ReadFile(png);
    ASSERT_GT(pngBytes.size(), 8u);
    EXPECT_EQ(std::string(pngBytes.begin() + 12, pngBytes.begin() + 16), "IHDR");
    const std::vector<std::uint8_t> emfBytes = ReadFile(emf);
    ASSERT_GT(emfBytes.size(), 88u);
    EXPECT_EQ(emfBytes[0], 1);
    EXPECT_EQ(std::string(emfBytes.begin() + 40, emfBytes.begin() + 44), " EMF");

    // The same through the dispatch identifiers.
    ComPtr<IDispatch> disp = ctl.As<IDispatch>();
    Variant format{std::int32_t(imkDataPng)}, data;
    DispParams args{{&format, &data}};
    ASSERT_EQ(disp->Invoke(ImpreskDispId::GetStampData, GUID_NULL, 0, DISPATCH_METHOD, args, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(data.parray(), pngBytes);
}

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
