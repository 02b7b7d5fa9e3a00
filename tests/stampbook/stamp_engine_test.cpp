/*
 * Drives a CZmStampEngine against a recording control and compares the recorded calls with fixed
 * lists. User, machine, domain and date patterns come from a fake site handed over by Setup, and
 * the time from a fake clock, so the expected texts can be written out in full. The parameterised
 * suites share the Engine fixture and check the steps before the drawing: expansion of
 * placeholders, the texts that a stamp type shows, and the choice of account icons. The remaining
 * tests cover failures and the return to defaults.
 */
#include "stampbook/CZmStampEngine.h"
#include "stampbook/certify_icon_images.h"

#include "tests/stampbook/case_name.h"
#include "tests/stampbook/fake_engine_site.h"
#include "tests/stampbook/recording_impresk_ctl.h"

#include "platform/com/com_error.h"
#include "platform/system/fake_clock.h"
#include "platform/system/scoped_port.h"
#include "platform/text/utf.h"
#include "platform/ui/scripted_message_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zm::system::Clock;
using zm::system::FakeClock;
using zm::system::ScopedPort;
using zm::ui::MessageBoxPort;
using zm::ui::ScriptedMessageBox;

// Members are built in the order of declaration: the clock and the message box stand in their
// ports before the engine is made. On the way out the engine goes first, while the control, the
// site and both ports still exist. Moving m_engine up would break both.
class Engine : public ::testing::Test {
protected:
    Engine()
        : m_clock(std::make_shared<FakeClock>(zm::system::LocalDateTime{2026, 3, 5, 14, 7, 9, 0})),
          m_clockPort(m_clock), m_boxes(std::make_shared<ScriptedMessageBox>()), m_boxPort(m_boxes),
          m_ctl(RecordingImpreskCtl::Create()), m_engine(m_ctl)
    {
        m_engine.Setup(&m_site);
    }
    // Runs after each test body, while the box port is still in place, so a test of a silent
    // fallback, such as a missing background picture, needs no box check of its own.
    void TearDown() override { EXPECT_TRUE(m_boxes->Shown().empty()) << "an unexpected error box was shown"; }

    std::shared_ptr<FakeClock> m_clock;
    ScopedPort<Clock> m_clockPort;
    std::shared_ptr<ScriptedMessageBox> m_boxes;
    ScopedPort<MessageBoxPort> m_boxPort;
    FakeEngineSite m_site;
    ComPtr<RecordingImpreskCtl> m_ctl;
    CZmStampEngine m_engine;
};

// What a fresh engine, set up for suzuki on PC01, sends to its control.
const std::vector<std::string> kDefaultCalls = {
    "StampType=7",
    "StampCaption=Zelmarc/Office;:Perlinde",
    "StampDate=26/03/05",
    "StampName=suzuki;:(PC01)",
    "StampCaptionFontAutoScale=-1",
    "StampDateFontAutoScale=-1",
    "StampNameFontAutoScale=-1",
    "Font=font:ＭＳ Ｐゴシック,8",
    "StampCaptionFont2=font:ＭＳ Ｐゴシック,16",
    "StampCaptionFont3=font:ＭＳ Ｐゴシック,16",
    "StampDateFont=font:ＭＳ Ｐゴシック,16",
    "StampNameFont=font:ＭＳ Ｐゴシック,16",
    "StampNameFont2=font:ＭＳ Ｐゴシック,8",
    "StampNameFont3=font:ＭＳ Ｐゴシック,16",
    "RightTopCornerPicture=none",
    "RightBottomCornerPicture=none",
    "RightBottomCornerPicture=picture:3",
    "StampWidth=3000",
    "StampHeight=3000",
    "ForeColor=255",
    "BackColor=16777215",
    "FrameShape=1",
    "FrameCornerRoundRate=20",
    "FrameWidth=50",
    "BackgroundPicture=none",
    "BackgroundPictureMode=1",
    "Watermark=0",
    "WatermarkApplication=",
    "WatermarkTitle=",
    "WatermarkText=",
    "WatermarkFont=font:ＭＳ Ｐゴシック,8",
    "WatermarkColor=16744576",
    "CreateStampDataFile=0,/tmp/stamp.bmp",
};

TEST_F(Engine, CreateStampImageFileSetsTheControlInItsFixedOrder)
{
    m_engine.CreateStampImageFile(u"/tmp/stamp.bmp");
    // Both corners are cleared before an icon is assigned, hence the bottom one turns up twice.
    // Without the clearing, a control used for a second image could keep the icon of the first.
    const std::vector<std::string> expected = {
        "StampType",
        "StampCaption",
        "StampDate",
        "StampName",
        "StampCaptionFontAutoScale",
        "StampDateFontAutoScale",
        "StampNameFontAutoScale",
        "Font",
        "StampCaptionFont2",
        "StampCaptionFont3",
        "StampDateFont",
        "StampNameFont",
        "StampNameFont2",
        "StampNameFont3",
        "RightTopCornerPicture",
        "RightBottomCornerPicture",
        "RightBottomCornerPicture",   // the name text holds "#user"; the caption no user placeholder
        "StampWidth",
        "StampHeight",
        "ForeColor",
        "BackColor",
        "FrameShape",
        "FrameCornerRoundRate",
        "FrameWidth",
        "BackgroundPicture",
        "BackgroundPictureMode",
        "Watermark",
        "WatermarkApplication",
        "WatermarkTitle",
        "WatermarkText",
        "WatermarkFont",
        "WatermarkColor",
        "CreateStampDataFile",
    };
    EXPECT_EQ(m_ctl->Members(), expected);
    EXPECT_EQ(m_ctl->calls, kDefaultCalls);
}

TEST_F(Engine, TheControlSharesTheEnginesFontObjects)
{
    m_engine.CreateStampImageFile(u"/tmp/stamp.bmp");
    ComPtr<IFont> shared = m_ctl->dateFont.As<IFont>();
    EXPECT_EQ(shared.Get(), m_engine.StampDateFont().Get());
}

TEST_F(Engine, WithoutAControlTheFileIsRefused)
{
    CZmStampEngine engine{ComPtr<IImpreskCtl>()};
    // The try block is there because number, text and source are checked; EXPECT_THROW would look
    // at the type only. This engine never had Setup either, so the missing control must be
    // reported before the missing site can matter.
    try {
        engine.CreateStampImageFile(u"/tmp/x.bmp");
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(static_cast<std::uint32_t>(e.Number()), 0x80040097u);
        EXPECT_EQ(e.Description(), u"m_objImpreskCtl is Nothing");
        EXPECT_EQ(e.Source(), u"CZmStampEngine.CreateStampImageFile");
    }
}

struct ExpandCase {
    const char* what;
    std::u16string text;
    std::u16string expanded;
};

class Expansion : public Engine, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(Expansion, PlaceholdersBecomeNamesAndDates)
{
    m_site.domain = u"SALES";
    m_engine.Setup(&m_site);
    EXPECT_EQ(m_engine.ExpandStampText(GetParam().text), GetParam().expanded);
}

// Only the first #user is replaced, whereas the search for #now goes through the whole text. It
// goes on behind the inserted date: #now("#now") yields the quoted text #now, and a second look at
// it would turn that into 26/03/05. With no closing parenthesis only #now itself becomes the
// default date, and (yyyy stays as text. In a pattern nn stands for minutes and mm for the month,
// so h:nn gives 14:07.
INSTANTIATE_TEST_SUITE_P(
    Texts, Expansion,
    ::testing::Values(
        ExpandCase{"default name", u"#user;:(#pc)", u"suzuki;:(PC01)"},
        ExpandCase{"capitals", u"#USER", u"suzuki"},
        ExpandCase{"second user stays", u"#user #user", u"suzuki #user"},
        ExpandCase{"domain and full name", u"#domain/#name", u"SALES/鈴木 一郎"},
        ExpandCase{"now with pattern", u"#now(yyyy/mm/dd)", u"2026/03/05"},
        ExpandCase{"now alone", u"#now", u"26/03/05"},
        ExpandCase{"now without closing", u"#now(yyyy", u"26/03/05(yyyy"},
        ExpandCase{"two nows", u"#now(h:nn) #NOW", u"14:07 26/03/05"},
        ExpandCase{"inserted text is not searched again", u"#now(\"#now\")", u"#now"},
        ExpandCase{"no placeholder", u"承認;:済", u"承認;:済"}),
    CaseName{});

TEST_F(Engine, ADomainNameHoldingAPlaceholderIsExpandedByTheLaterStep)
{
    // The domain is put in before the user: #domain becomes #user-dom, and the user step then
    // makes suzuki-dom of it. With the two steps swapped, #user-dom would remain.
    m_site.domain = u"#user-dom";
    m_engine.Setup(&m_site);
    EXPECT_EQ(m_engine.ExpandStampText(u"#domain"), u"suzuki-dom");
}

TEST_F(Engine, TheFullNameIsAskedAtEachExpansionAndNeedsTheAddInObject)
{
    m_engine.ExpandStampText(u"#name");
    m_engine.ExpandStampText(u"#name");
    m_engine.ExpandStampText(u"#user");
    // Two of the three texts held #name, so the count is 2: the site is asked only when the
    // placeholder is there, and the answer is not kept between calls.
    EXPECT_EQ(m_site.fullNameReads, 2);
    CZmStampEngine unset{ComPtr<IImpreskCtl>()};
    unset.StampType(imkTypeName);
    unset.StampNameText(u"#name");
    EXPECT_THROW(unset.StampNameView(), ComError);
}

struct ViewCase {
    const char* what;
    ImpreskType type;
    std::u16string date;
    bool captionShown, nameShown;
    std::u16string dateView;
};

class Views : public Engine, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(Views, TheTypeDecidesWhichTextsAreDrawn)
{
    const ViewCase& c = GetParam();
    m_engine.StampType(c.type);
    m_engine.StampDateText(c.date);
    EXPECT_EQ(m_engine.StampCaptionView(), c.captionShown ? u"Zelmarc/Office;:Perlinde" : u"");
    EXPECT_EQ(m_engine.StampNameView(), c.nameShown ? u"suzuki;:(PC01)" : u"");
    EXPECT_EQ(m_engine.StampDateView(), c.dateView);
}

// In the date text * means today and + the time, a listed pattern is formatted, and other text is
// drawn as it stands. Patterns match by exact case, so YY/MM/DD remains text. Placeholders are not
// expanded here, unlike in caption and name. A type without a date gives an empty view even for *.
INSTANTIATE_TEST_SUITE_P(
    Types, Views,
    ::testing::Values(ViewCase{"today on type 2", imkTypeDate, u"*", false, false, u"26/03/05"},
                      ViewCase{"today on type 3", imkTypeName, u"*", false, true, u""},
                      ViewCase{"time", imkTypeDateName, u"+", false, true, u"14:07:09"},
                      ViewCase{"listed pattern", imkTypeCaptionDate, u"yyyy年m月d日", true, false, u"2026年3月5日"},
                      ViewCase{"pattern in capitals is text", imkTypeCaptionDateName, u"YY/MM/DD", true, true,
                               u"YY/MM/DD"},
                      ViewCase{"fixed text keeps placeholders", imkTypeCaptionDateName, u"#user", true, true,
                               u"#user"},
                      ViewCase{"nothing drawn", imkTypeNull, u"*", false, false, u""},
                      ViewCase{"caption and name", imkTypeCaptionName, u"*", true, true, u""}),
    CaseName{});

TEST_F(Engine, APatternOfTheDateFormatFileIsDrawnAsADate)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "engine-df0-test.txt";
    {
        // The unnamed stream closes the file at the end of the statement, so it is complete before
        // it is loaded. The loader has to strip the blanks and the carriage return, or the text
        // dd.mm.yyyy would not match the entry.
        std::ofstream(file, std::ios::binary) << "  dd.mm.yyyy  \r\n";
    }
    m_engine.StampType(imkTypeDate);
    m_engine.StampDateText(u"dd.mm.yyyy");
    EXPECT_EQ(m_engine.StampDateView(), u"dd.mm.yyyy");
    m_site.dateList.LoadDateFormatFile(zm::text::FromUtf8(file.string()));
    EXPECT_EQ(m_engine.StampDateView(), u"05.03.2026");
    std::filesystem::remove(file);
}

struct IconCase {
    const char* what;
    std::u16string domain;
    std::u16string caption, name;
    int captionIcon, nameIcon;
};

class Icons : public Engine, public ::testing::WithParamInterface<IconCase> {};

TEST_P(Icons, TheAccountKindChoosesTheIcon)
{
    const IconCase& c = GetParam();
    m_site.domain = c.domain;
    m_engine.Setup(&m_site);
    EXPECT_EQ(m_engine.GetCaptionCertifyIconID(c.caption), c.captionIcon);
    EXPECT_EQ(m_engine.GetNameCertifyIconID(c.name), c.nameIcon);
}

// An account is local when the domain equals the machine name PC01 or is empty; the icons are then
// 101 for the caption and 102 for the name. Otherwise they are 201 and 202. A user or full-name
// placeholder calls for an icon wherever it stands in the text; #pc and #domain do not, and give
// 0.
INSTANTIATE_TEST_SUITE_P(
    Accounts, Icons,
    ::testing::Values(IconCase{"local", u"PC01", u"#User", u"#name", 101, 102},
                      IconCase{"domain", u"SALES", u"#name", u"x#USER", 201, 202},
                      IconCase{"no domain", u"", u"#user", u"#user", 101, 102},
                      IconCase{"no placeholder", u"SALES", u"#pc", u"#domain", 0, 0}),
    CaseName{});

TEST_F(Engine, CornerIconsFollowTheSwitchAndTheRawTexts)
{
    m_site.domain = u"SALES";
    m_engine.Setup(&m_site);
    m_engine.StampType(imkTypeDate);   // the icons do not follow the type
    m_engine.StampCaptionText(u"#name");
    m_engine.CreateStampImageFile(u"/tmp/a.bmp");
    ASSERT_TRUE(m_ctl->rightTop);
    ASSERT_TRUE(m_ctl->rightBottom);
    std::int16_t type = 0;
    OLE_XSIZE_HIMETRIC width = 0;
    ComPtr<IPicture> icon = m_ctl->rightTop.As<IPicture>();
    icon->get_Type(&type);
    icon->get_Width(&width);
    EXPECT_EQ(type, PICTYPE_ICON);
    // The unit is a hundredth of a millimetre: 32 pixels at 96 per inch are 32 * 2540 / 96 =
    // 846.67, rounded to 847.
    EXPECT_EQ(width, 847);   // the 32-pixel image

    m_engine.UserCertifyIcon(false);
    m_engine.CreateStampImageFile(u"/tmp/a.bmp");
    EXPECT_FALSE(m_ctl->rightTop);
    EXPECT_FALSE(m_ctl->rightBottom);
}

TEST_F(Engine, TheBackgroundPictureIsDrawnOnlyWhenSwitchedOnAndThere)
{
    m_engine.StampPicture(true);
    m_engine.StampPictureFile(u"/nonexistent/picture.png");
    EXPECT_NO_THROW(m_engine.CreateStampImageFile(u"/tmp/a.bmp"));
    EXPECT_EQ(m_ctl->Last("BackgroundPicture"), "none");

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "engine-background-test.png";
    const std::span<const std::uint8_t> png = CertifyIconImage(101, 32);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    m_engine.StampPictureFile(zm::text::FromUtf8(file.string()));
    m_engine.CreateStampImageFile(u"/tmp/a.bmp");
    EXPECT_EQ(m_ctl->Last("BackgroundPicture"), "picture:1");
    m_engine.StampPicture(false);
    m_engine.CreateStampImageFile(u"/tmp/a.bmp");
    EXPECT_EQ(m_ctl->Last("BackgroundPicture"), "none");
    std::filesystem::remove(file);
}

TEST_F(Engine, FontSlotsBeyondTheThirdRaise)
{
    EXPECT_EQ(m_engine.FontsNum(), 3);
    EXPECT_NO_THROW(m_engine.StampCaptionFontsCool(2));
    // Slots run from 0 to 2, so 3, the count itself, is the first one out of range. A check of the
    // upper end alone would let -1 through.
    EXPECT_THROW(m_engine.StampCaptionFontsCool(3), ComError);
    EXPECT_THROW(m_engine.StampNameFonts(4), ComError);
    EXPECT_THROW(m_engine.StampNameFonts(-1), ComError);
}

TEST_F(Engine, InitPropRestoresEveryDrawingSetting)
{
    m_engine.StampType(imkTypeDate);
    m_engine.StampCaptionText(u"c");
    m_engine.StampDateText(u"*");
    m_engine.StampNameText(u"n");
    m_engine.StampCaptionFontAutoSize(false);
    m_engine.StampDateFontAutoScale(false);
    m_engine.StampNameFontAutoScale(false);
    for (std::int16_t i = 0; i < 3; ++i) {
        m_engine.StampCaptionFonts(i)->put_Name(u"IPAMincho");
        // CY counts ten-thousandths, so 300000 is 30 points. Name and size are changed inside the
        // font objects, not through a setter of the engine, and InitProp has to undo that as well.
        m_engine.StampNameFonts(i)->put_Size(CY{300000});
    }
    m_engine.StampDateFont()->put_Name(u"IPAMincho");
    m_engine.AttachNoteFont()->put_Size(CY{120000});
    m_engine.StampWidth(1200);
    m_engine.StampHeight(1300);
    m_engine.ForeColor(0x00FF0000);
    m_engine.FrameShape(imkFrameNull);
    m_engine.FrameWidth(7);
    m_engine.StampPicture(true);
    m_engine.StampPictureFile(u"/nonexistent/p.png");
    m_engine.StampImageFormat(imkDataPng);
    m_engine.AttachNote(true);
    m_engine.AttachNoteGroupName(u"g");
    m_engine.AttachNotePersonalName(u"p");
    m_engine.AttachNoteMemo(u"memo");
    m_engine.AttachNoteColor(0);
    m_engine.UserCertifyIcon(false);
    m_engine.InitProp();
    // Checked by itself because the recorded calls cannot show a leftover path: with the picture
    // switched off, or the file absent, they hold BackgroundPicture=none anyway.
    EXPECT_EQ(m_engine.StampPictureFile(), u"");
    m_engine.CreateStampImageFile(u"/tmp/stamp.bmp");
    EXPECT_EQ(m_ctl->calls, kDefaultCalls);
}

} // namespace
