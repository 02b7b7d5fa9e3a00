// The stamp book as the add-in meets it: a book on disk, a stamp selected,
// and its picture drawn by the seal control module, registered by the
// registration program and created by class.
#include "stampbook/CZmStampBook.h"
#include "stampbook/frmSharedComponents.h"

#include "tests/stampbook/fake_engine_site.h"
#include "tests/stampbook/user_data_folder.h"

#include "platform/activex/ole_object.h"
#include "platform/activation/class_activation.h"
#include "platform/ole/picture_decoder.h"

#include <gtest/gtest.h>

#include <spawn.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int RunProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BookWithControl : public UserDataFolder {
protected:
    void SetUp() override
    {
        UserDataFolder::SetUp();
        ASSERT_EQ(RunProgram({IMPRESK_REGSVR_PATH, "-s", IMPRESK_MODULE_PATH}), 0);
    }
    void TearDown() override
    {
        ClassActivation::FreeUnusedLibraries();
        UserDataFolder::TearDown();
    }
    static std::vector<std::uint8_t> Bytes(const fs::path& path)
    {
        const std::string text = Read(path);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    FakeEngineSite m_site;
};

TEST_F(BookWithControl, TheSelectedStampIsDrawnFromItsDataFile)
{
    Write(Data() / "#ZmStamp.IDX", "SelectStamp=A\r\n@Stamp=A,e1\r\n@Stamp=B,e2\r\n");
    // Blue (OLE colour 0x00FF0000), a square frame, the name only.
    Write(Data() / "@ZmStamp.e1.IMK", "StampType=3\r\nStampColor=16711680\r\nFrameShape=3\r\nStampImageFormat=1\r\n");
    {
        CZmStampBook book;
        book.Setup(&m_site);
        book.LoadStampIndex();
        book.LoadStampData();
        ASSERT_EQ(book.SelectStamp(), u"A");
        book.CreateStampImageFile(zm::text::FromUtf8((m_root / "a.png").string()));
    }
    EXPECT_TRUE(m_boxes->Shown().empty());
    DecodedRaster raster;
    ComResult decoded = DecodePng(Bytes(m_root / "a.png"), raster);
    ASSERT_TRUE(decoded) << zm::text::ToUtf8(decoded.description);
    EXPECT_EQ(raster.bitmap.Width(), 113);   // 3000 HIMETRIC at 96 dpi
    // The square frame's corner is drawn in the stamp colour; a round one would leave it white.
    const zm::gdi::ColorRef corner = raster.bitmap.GetPixel(1, 1);
    EXPECT_EQ(corner & 0xFF, 0u) << std::hex << corner;
    EXPECT_GT((corner >> 16) & 0xFF, 0x80u) << std::hex << corner;
}

TEST_F(BookWithControl, TheSharedFormHoldsAControlOfItsOwn)
{
    frmSharedComponents form;
    ASSERT_TRUE(form.ImpreskCtl1());
    // On the form the control measures in twips; its extent stays in HIMETRIC.
    float width = 0, frame = 0;
    form.ImpreskCtl1()->get_StampWidth(&width);
    form.ImpreskCtl1()->get_FrameWidth(&frame);
    EXPECT_EQ(width, 1215);
    EXPECT_EQ(frame, 28);
    SIZEL extent{};
    ASSERT_EQ(form.ImpreskCtl1().As<IOleObject>()->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 2143);
    EXPECT_EQ(extent.cy, 2143);
    EXPECT_EQ(form.StampEngine(), nullptr);
    form.BuildForm(&m_site);
    ASSERT_NE(form.StampEngine(), nullptr);
    EXPECT_NE(form.StampEngine()->Impresk().Get(), form.ImpreskCtl1().Get());
    float engineWidth = 0;
    form.StampEngine()->CreateStampImageFile(zm::text::FromUtf8((m_root / "p.bmp").string()));
    form.StampEngine()->Impresk()->get_StampWidth(&engineWidth);
    EXPECT_EQ(engineWidth, 3000);
    EXPECT_TRUE(fs::exists(m_root / "p.bmp"));
    form.RemoveForm();
    EXPECT_EQ(form.StampEngine(), nullptr);
    EXPECT_TRUE(m_boxes->Shown().empty());
}

TEST_F(BookWithControl, WithoutTheRegisteredClassTheEngineReportsAndRefusesToDraw)
{
    ASSERT_EQ(RunProgram({IMPRESK_REGSVR_PATH, "-u", "-s", IMPRESK_MODULE_PATH}), 0);
    CZmStampEngine engine;
    ASSERT_EQ(m_boxes->Shown().size(), 1u);
    EXPECT_NE(m_boxes->Shown()[0].text.find(u"CZmStampEngine.Class_Initialize"), std::u16string::npos);
    EXPECT_THROW(engine.CreateStampImageFile(u"/tmp/none.png"), ComError);
}

} // namespace
