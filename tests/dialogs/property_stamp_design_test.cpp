// The stamp property window's design tab as a user meets it: each control edits the working
// copy and redraws the preview, which the real seal control draws into the stamp folder.
#include "dialogs/frmPropertyStamp.h"

#include "addin/CZmStamp.h"
#include "addin/hosts/CZmStampOpeWord.h"
#include "tests/addin/commandbars/fake_com_add_in.h"
#include "tests/dialogs/form_picture_check.h"
#include "tests/stampbook/user_data_folder.h"
#include "tests/support/run_program.h"

#include "host/commandbars/command_bar_set.h"
#include "host/memory/memory_application.h"
#include "platform/activation/class_activation.h"
#include "platform/fso/native_path.h"
#include "platform/ole/picture_decoder.h"
#include "platform/ui/forms/scripted_user.h"
#include "platform/ui/scripted_common_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zm::forms::ScriptedUser;

// A user whose add-in object draws with the real seal control, connected to an in-memory host,
// and a stamp property window of its own, opened on the design tab.
class DesignPage : public UserDataFolder {
protected:
    void SetUp() override
    {
        UserDataFolder::SetUp();
        // The seal control's module is registered before an add-in object exists, because the
        // preview drawing activates the control. If this fails, the test body is skipped but
        // TearDown still runs.
        ASSERT_EQ(zmtest::RunProgram({IMPRESK_REGSVR_PATH, "-s", IMPRESK_MODULE_PATH}).exitCode, 0);
    }
    // Settings that only the user settings file sets are written before the connection.
    void Connect(const std::string& userSettings = {})
    {
        if (!userSettings.empty())
            Write(Data() / "#ZmStamp.USR", userSettings);
        m_stamp = ComPtr<CZmStamp>::Attach(new CZmStamp());
        auto state = std::make_shared<zm::host::memory::HostState>();
        m_bars = zm::host::CommandBarSet::Create(zm::host::HostKind::Word);
        state->commandBars = m_bars->CommandBars();
        m_stamp->Connection(zm::host::memory::MakeMemoryApplication(state),
                            zm::host::MakeHostObject<FakeComAddIn>(), &m_ope);
        // The window gets the add-in object only after the connection. Nothing is loaded yet: a
        // test that needs stored sizes or a trust ID sets them between Connect and Open.
        form.BuildForm(m_stamp.Get());
    }
    // Shown as ShowStampProp shows it; its load steps fetch the selected stamp.
    void Open()
    {
        // Modeless, so Show returns and the test can work on the open window. The boxes are
        // counted last, which keeps those shown during loading out of NewBoxTexts.
        form.Show(zm::forms::vbModeless);
        ASSERT_EQ(form.tabProperty.Tab(), 0);
        m_seenBoxes = m_boxes->Shown().size();
    }
    void TearDown() override
    {
        // The window goes first, while the add-in object is still connected; the disconnection
        // from the host and its bars follows.
        form.Unload();
        form.RemoveForm();
        // This pointer and m_bars are null when the test ended before Connect, for instance after
        // a failed registration.
        if (m_stamp)
            m_stamp->Disconnection(0);
        if (m_bars)
            m_bars->DisconnectSinks();
        // The last reference of the fixture has to go before unused libraries are freed, since a
        // module with living objects cannot be unloaded.
        m_stamp = nullptr;
        ClassActivation::FreeUnusedLibraries();
        UserDataFolder::TearDown();
    }

    // The file the preview is drawn into. It is read anew at every call, so two results can be
    // compared to see whether a redraw took place.
    fs::path PreviewPath() { return Data() / "@ZmStamp.Preview.BMP"; }
    std::vector<std::uint8_t> PreviewBytes()
    {
        const std::string bytes = Read(PreviewPath());
        return {bytes.begin(), bytes.end()};
    }
    // How many pixels of the preview have exactly this colour.
    int PixelsOf(zm::gdi::ColorRef color)
    {
        // Decodes the file as it is now. Only an exact match counts, so a pixel blended with its
        // surroundings is left out. Colours are written with blue in the high byte and red in the
        // low one: 0x000000FF is pure red.
        DecodedRaster raster;
        const ComResult decoded = DecodeBmp(PreviewBytes(), raster);
        EXPECT_TRUE(decoded) << zm::text::ToUtf8(decoded.description);
        int n = 0;
        for (int y = 0; y < raster.bitmap.Height(); ++y)
            for (int x = 0; x < raster.bitmap.Width(); ++x)
                n += raster.bitmap.GetPixel(x, y) == color;
        return n;
    }
    std::vector<std::u16string> NewBoxTexts()
    {
        // Leaves out the boxes counted by Open. This relies on the list of boxes never becoming
        // shorter than it was then.
        auto texts = BoxTexts();
        return {texts.begin() + std::ptrdiff_t(m_seenBoxes), texts.end()};
    }

    // Connect hands out this object's address, so it is declared before m_stamp and destroyed
    // after it.
    CZmStampOpeWord m_ope;
    std::shared_ptr<zm::host::CommandBarSet> m_bars;
    ComPtr<CZmStamp> m_stamp;
    std::size_t m_seenBoxes = 0;
    std::shared_ptr<ScriptedUser> user = std::make_shared<ScriptedUser>();
    zm::system::ScopedPort<zm::forms::FormDisplay> display{user};
    std::shared_ptr<zm::ui::ScriptedCommonDialogs> dialogs = std::make_shared<zm::ui::ScriptedCommonDialogs>();
    zm::system::ScopedPort<zm::ui::CommonDialogPort> dialogPort{dialogs};
    // Declared last and so destroyed first, while the display and the common dialogs it uses are
    // still installed.
    frmPropertyStamp form;
};

// ---- Every design control redraws the preview.

struct EditCase {
    // One user action on the open window. It is also given the scripted common dialogs, so that an
    // edit can queue the answer before it clicks the button that asks for it.
    const char* name;
    std::function<void(zm::ui::ScriptedCommonDialogs&, frmPropertyStamp&)> edit;
};

class EachEdit : public DesignPage, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EachEdit, RedrawsThePreviewAndMarksTheCopy)
{
    Connect();
    Open();
    // The starting state: a preview exists, the window shows exactly that file, and loading has
    // not marked the copy as modified. Without this the comparisons after the edit would prove
    // nothing.
    const auto before = PreviewBytes();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(form.imgStamp.Picture(), before);
    ASSERT_FALSE(form.StampPropertyModify());

    GetParam().edit(*dialogs, form);

    EXPECT_TRUE(form.StampPropertyModify());
    const auto after = PreviewBytes();
    // The files are compared byte for byte, so an edit in the list below has to change the drawing
    // visibly. Choosing a value that is already set would fail here.
    EXPECT_NE(after, before) << "the preview was not redrawn";
    EXPECT_EQ(form.imgStamp.Picture(), after) << "the window does not show the new preview";
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
}

// Some installed face other than the one the list shows now.
std::u16string OtherFace(const zm::forms::ComboBox& names)
{
    // The installed faces differ from machine to machine, so none is named. The result is empty
    // when the list has no face but the current one.
    for (const auto& item : names.Items())
        if (item != names.Text())
            return item;
    return {};
}

// The edits start from the default stamp, where caption, date, name and certify icon are shown;
// their cases therefore switch them off. Controls in a group are named with their index in
// brackets, such as cmboxFontNames(300).
INSTANTIATE_TEST_SUITE_P(Controls, EachEdit, ::testing::Values(
    EditCase{"CaptionShown", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Tick(f, u"chkStampCaption", false); }},
    EditCase{"DateShown", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Tick(f, u"chkStampDate", false); }},
    EditCase{"NameShown", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Tick(f, u"chkStampName", false); }},
    EditCase{"CaptionText", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Type(f, u"txtStampCaption", u"営業部\r\n第一課"); }},
    EditCase{"NameText", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Type(f, u"txtStampName", u"鈴木"); }},
    EditCase{"DateText", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Type(f, u"cmboxStampDate", u"承認"); }},
    EditCase{"CaptionAutoSize", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) {
        ScriptedUser::Tick(f, u"chkStampCaptionFontAutoSize", false);
    }},
    EditCase{"NameFontFace", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) {
        ScriptedUser::Choose(f, u"cmboxFontNames(300)", OtherFace(f.cmboxFontNames300));
    }},
    EditCase{"DateFontSize", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) {
        // Two steps: the automatic size is switched off, then a fixed size is picked from the
        // list.
        ScriptedUser::Tick(f, u"chkStampDateFontAutoSize", false);
        ScriptedUser::Choose(f, u"cmboxFontSizes(200)", u"6");
    }},
    EditCase{"NameFontDialog", [](zm::ui::ScriptedCommonDialogs& dialogs, frmPropertyStamp& f) {
        dialogs.QueueFont(zm::ui::FontChoice{OtherFace(f.cmboxFontNames300), 16, true});
        ScriptedUser::Click(f, u"cmdFont(300)");
    }},
    EditCase{"Width", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::MoveSlider(f, u"sldWidth", 40); }},
    EditCase{"Height", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::MoveSlider(f, u"sldHeight", 20); }},
    EditCase{"FrameWidth", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::MoveSlider(f, u"sldFrameWidth", 30); }},
    EditCase{"FrameShape", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Choose(f, u"cmboxFrameShape", u"矩形"); }},
    EditCase{"ColorPart", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Choose(f, u"cmboxStampColorValue(2)", u"255"); }},
    EditCase{"ColorDialog", [](zm::ui::ScriptedCommonDialogs& dialogs, frmPropertyStamp& f) {
        // Queued before the click, which opens the dialog and takes the answer at once. The colour
        // has 192 for blue, 128 for green and no red, so it differs from the default red in all
        // three parts.
        dialogs.QueueColor(0x00C08000);
        ScriptedUser::Click(f, u"cmdStampColor");
    }},
    EditCase{"CertifyIcon", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) { ScriptedUser::Tick(f, u"chkUserCertifyIcon", false); }},
    EditCase{"StampPicture", [](zm::ui::ScriptedCommonDialogs& dialogs, frmPropertyStamp& f) {
        dialogs.QueueOpenFile(zm::fso::SystemPath(std::string(ZM_OFFICE_DATA) + "/seal-10x5.bmp"));
        ScriptedUser::Click(f, u"cmdStampPicture");
        // Choosing the file and showing the picture are separate settings, so the box is ticked
        // after the file has been set.
        ScriptedUser::Tick(f, u"chkStampPicture", true);
    }},
    EditCase{"QuoteIntoCaption", [](zm::ui::ScriptedCommonDialogs&, frmPropertyStamp& f) {
        // Choosing the item only selects it in the tool; the click then puts it into the caption,
        // and that redraws the preview.
        ScriptedUser::Choose(f, u"cmboxQuoteItem", u"#now");
        ScriptedUser::Click(f, u"cmdAddQuoteItemCaption");
    }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// ---- Sizes: the sliders and the stored values.

struct SliderCase {
    const char* name;
    const char16_t* slider;
    int position;
    std::int16_t stored;   // the width, height or frame width the working copy then holds
};

class SliderMove : public DesignPage, public ::testing::WithParamInterface<SliderCase> {};

// A name other than sldWidth and sldHeight is taken for the frame slider.
std::int16_t StoredFor(const frmPropertyStamp& f, const std::u16string& slider)
{
    if (slider == u"sldWidth") return f.Working().StampWidth;
    if (slider == u"sldHeight") return f.Working().StampHeight;
    return f.Working().FrameWidth;
}

TEST_P(SliderMove, StoresTheRoundedScaleValueAndSizesTheImage)
{
    const SliderCase& c = GetParam();
    Connect();
    Open();
    // Position times full size over number of steps, rounded: 35 x 6005 / 60 = 3502.9 becomes
    // 3503. The image is then 3503 x 0.567 = 1986 twips wide.
    ScriptedUser::MoveSlider(form, c.slider, c.position);
    EXPECT_EQ(StoredFor(form, c.slider), c.stored);
    // The image is the stamp's size: 1/100 mm is 0.567 twips.
    EXPECT_EQ(form.imgStamp.Width(), std::lround(form.Working().StampWidth * 0.567));
    EXPECT_EQ(form.imgStamp.Height(), std::lround(form.Working().StampHeight * 0.567));
}

// The width scale has 60 steps for 6005 and the height scale 50 steps for 5000, while a frame step
// is 10. An exact half goes to the even neighbour: 6 x 6005 / 60 = 600.5 is stored as 600, not
// 601.
INSTANTIATE_TEST_SUITE_P(Positions, SliderMove, ::testing::Values(
    SliderCase{"Width35", u"sldWidth", 35, 3503},      // 3502.9
    SliderCase{"WidthFull", u"sldWidth", 60, 6005},
    SliderCase{"WidthNone", u"sldWidth", 0, 0},
    SliderCase{"HalfGoesToEven", u"sldWidth", 6, 600},   // 600.5
    SliderCase{"HeightFull", u"sldHeight", 50, 5000},
    SliderCase{"FrameTenth", u"sldFrameWidth", 3, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The opposite direction: sizes already stored in the stamp, and where the sliders must stand for
// them.
struct StoredCase {
    const char* name;
    std::int16_t width, height, frameWidth;
    int widthAt, heightAt, frameAt;   // where the sliders then stand
};

class StoredSizes : public DesignPage, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSizes, PutTheSlidersAtTheNearestStepWithinTheirRange)
{
    const StoredCase& c = GetParam();
    Connect();
    // Set on the add-in object before Open, because the window copies the stamp while it loads.
    m_stamp->StampWidth(c.width);
    m_stamp->StampHeight(c.height);
    m_stamp->FrameWidth(c.frameWidth);
    m_stamp->StampBook().StampTrustID(u"T-1");   // so that the enabling shows it ran
    Open();
    EXPECT_EQ(form.sldWidth.Value(), c.widthAt);
    EXPECT_EQ(form.sldHeight.Value(), c.heightAt);
    EXPECT_EQ(form.sldFrameWidth.Value(), c.frameAt);
    // Shown, not changed: the stored values stay until the user moves a slider.
    EXPECT_EQ(form.Working().StampWidth, c.width);
    EXPECT_EQ(form.Working().FrameWidth, c.frameWidth);
    EXPECT_FALSE(form.StampPropertyModify());
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
    // These states are set after the sizes in loading, so they show that an odd size did not stop
    // it. The trust ID locks the caption and the frame width but leaves the width slider usable.
    EXPECT_FALSE(form.txtStampCaption.Enabled());
    EXPECT_FALSE(form.sldFrameWidth.Enabled());
    EXPECT_TRUE(form.sldWidth.Enabled());
    EXPECT_EQ(form.cmboxStampColorValue0.Text(), u"255");   // the default red, loaded after the sizes
}

// The nearest step is found first and then held within the scale. A width of 9000 would be step
// 89.9 and stands at 60, a frame of 900 would be step 90 and stands at 50, and negative sizes
// stand at 0.
INSTANTIATE_TEST_SUITE_P(Values, StoredSizes, ::testing::Values(
    StoredCase{"InRange", 4000, 2500, 25, 40, 25, 2},          // 39.97; 2.5 to the even 2
    StoredCase{"BeyondTheScales", 9000, 7000, 900, 60, 50, 50},
    StoredCase{"Negative", -100, -1, -30, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignPage, FrameSliderMovedFromAStoredHalfStepStoresTheNewStep)
{
    Connect();
    // A frame of 25 is step 2.5 and is shown at 2. Moving to 3 must store 30, the value of the new
    // step, and not the old 25 plus something.
    m_stamp->FrameWidth(25);
    Open();
    ScriptedUser::MoveSlider(form, u"sldFrameWidth", 3);
    EXPECT_EQ(form.Working().FrameWidth, 30);
    EXPECT_TRUE(form.StampPropertyModify());
}

struct ScrollCase {
    const char* name;
    const char16_t* slider;
    std::int16_t stored;
};

// Covers the round trip from size to step and back. It must end at the same number, or merely
// touching a slider would alter the stamp.
class ScrollInPlace : public DesignPage, public ::testing::WithParamInterface<ScrollCase> {};

// A scroll event where the slider already stands (a drag let go where it began) changes nothing.
TEST_P(ScrollInPlace, LeavesTheCopyUnmodified)
{
    const ScrollCase& c = GetParam();
    Connect();
    // Both sizes receive the value, but only the slider named in the case is scrolled and only its
    // size is compared.
    m_stamp->StampWidth(c.stored);
    m_stamp->FrameWidth(c.stored);
    Open();
    const auto before = PreviewBytes();
    auto& slider = static_cast<zm::forms::Slider&>(ScriptedUser::Named(form, c.slider));
    // Raises the event without changing the position. For 100 the slider stands at step 1, which
    // is worth 100.08 and rounds back to 100, so there is nothing to store.
    slider.Scroll();
    EXPECT_FALSE(form.StampPropertyModify());
    EXPECT_EQ(StoredFor(form, c.slider), c.stored);
    EXPECT_EQ(PreviewBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Sliders, ScrollInPlace, ::testing::Values(
    ScrollCase{"Width35", u"sldWidth", 3503},   // 35 x 6005 / 60 = 3502.9
    ScrollCase{"Width1", u"sldWidth", 100},     // 100.08
    ScrollCase{"Frame", u"sldFrameWidth", 30}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Colour.

struct ColorCase {
    const char* name;
    std::u16string red, green, blue;
    std::int32_t color;
};

class ColorValues : public DesignPage, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorValues, TakesEachPartAsAnIntegerKeptTo0To255)
{
    const ColorCase& c = GetParam();
    Connect();
    Open();
    // Index 0 is red, 1 is green and 2 is blue. The colour is compared after the third entry, when
    // no default part is left.
    ScriptedUser::Type(form, u"cmboxStampColorValue(0)", c.red);
    ScriptedUser::Type(form, u"cmboxStampColorValue(1)", c.green);
    ScriptedUser::Type(form, u"cmboxStampColorValue(2)", c.blue);
    EXPECT_EQ(form.Working().StampColor.Color(), c.color);
}

// A number above 255 is held at 255 and one below 0 at 0, so 300 gives 255. A word, an empty text
// or a number too large for a 16-bit integer counts as 0: 40000 gives no red at all, not 255.
// Decimals round with halves to even, 12.5 to 12 and 7.6 to 8.
INSTANTIATE_TEST_SUITE_P(Texts, ColorValues, ::testing::Values(
    ColorCase{"AboveAndAWord", u"300", u"赤", u"64", 255 + 64 * 65536},
    ColorCase{"NegativeIsNone", u"-5", u"10", u"20", 10 * 256 + 20 * 65536},
    ColorCase{"DecimalsToTheNearest", u"12.5", u"7.6", u"0", 12 + 8 * 256},
    ColorCase{"BeyondAnInteger", u"40000", u"1", u"", 256},
    ColorCase{"Empty", u"", u"", u"", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignPage, ColorDialogShowsAllThreePartsAndKeepsThem)
{
    Connect();
    Open();
    // Shows that the red can be found by an exact match before the change; otherwise finding none
    // afterwards would mean nothing.
    ASSERT_GT(PixelsOf(0x000000FF), 0);   // drawn in the stamp's red so far
    dialogs->QueueColor(0x00332211);
    ScriptedUser::Click(form, u"cmdStampColor");
    EXPECT_EQ(form.Working().StampColor.Color(), 0x00332211);
    // 0x00332211 splits into red 0x11 = 17, green 0x22 = 34 and blue 0x33 = 51. The three differ,
    // so swapped lists would be noticed.
    EXPECT_EQ(form.cmboxStampColorValue0.Text(), u"17");
    EXPECT_EQ(form.cmboxStampColorValue1.Text(), u"34");
    EXPECT_EQ(form.cmboxStampColorValue2.Text(), u"51");
    EXPECT_TRUE(form.StampPropertyModify());
    // The preview is drawn in the new colour, and no longer in red.
    EXPECT_GT(PixelsOf(0x00332211), 0);
    EXPECT_EQ(PixelsOf(0x000000FF), 0);
    ASSERT_EQ(dialogs->ColorRequests().size(), 1u);
    EXPECT_EQ(dialogs->ColorRequests()[0].color, 0x000000FFu);   // it opened on the stamp's red
}

// Loading another colour writes the three lists one after the other; the parts not yet
// written must not be taken for the new colour.
TEST_F(DesignPage, RefetchedColorKeepsAllThreeParts)
{
    Connect();
    Open();
    // Changes the stamp behind the open window, which still holds its own copy until RefreshForm
    // fetches again. The parts are red 0x96 = 150, green 0x64 = 100 and blue 0x32 = 50.
    m_stamp->StampColor(0x00326496);
    form.RefreshForm();
    EXPECT_EQ(form.Working().StampColor.Color(), 0x00326496);
    EXPECT_EQ(form.cmboxStampColorValue0.Text(), u"150");
    EXPECT_EQ(form.cmboxStampColorValue1.Text(), u"100");
    EXPECT_EQ(form.cmboxStampColorValue2.Text(), u"50");
    // Filling the lists from the stamp is not an edit by the user, so the copy must not count as
    // modified.
    EXPECT_FALSE(form.StampPropertyModify());
}

TEST_F(DesignPage, CancelledColorDialogChangesNothing)
{
    Connect();
    Open();
    // An answer without a value stands for a cancelled dialog.
    dialogs->QueueColor(std::nullopt);
    ScriptedUser::Click(form, u"cmdStampColor");
    EXPECT_EQ(form.Working().StampColor.Color(), 0x000000FF);
    EXPECT_FALSE(form.StampPropertyModify());
}

// ---- Fonts.

TEST_F(DesignPage, SizeTypedChangesNothingUntilAnItemIsPicked)
{
    Connect();
    Open();
    ASSERT_EQ(form.cmboxFontSizes100.Text(), u"8");
    // Typing and picking use different sizes, 13 and 12, so the stored size shows which of the two
    // was taken.
    ScriptedUser::Type(form, u"cmboxFontSizes(100)", u"13");
    EXPECT_FALSE(form.StampPropertyModify());
    ScriptedUser::Choose(form, u"cmboxFontSizes(100)", u"12");
    CY size{};
    form.Working().StampCaptionFonts[0].Font()->get_Size(&size);
    // A font's size is a CY, a currency value that counts ten-thousandths: 12 points are 12 x
    // 10000 = 120000.
    EXPECT_EQ(size.int64, 120000);
    EXPECT_TRUE(form.StampPropertyModify());
}

TEST_F(DesignPage, FontDialogTakesFaceAndSizeIntoTheLists)
{
    Connect();
    Open();
    // Taken from the list itself, so that the face is certain to be installed; the last one is
    // used.
    const std::u16string face = form.cmboxFontNames200.List(form.cmboxFontNames200.ListCount() - 1);
    dialogs->QueueFont(zm::ui::FontChoice{face, 10.5, true});
    ScriptedUser::Click(form, u"cmdFont(200)");
    EXPECT_EQ(form.cmboxFontNames200.Text(), face);
    // The half point must survive the way from the dialog into the list's text.
    EXPECT_EQ(form.cmboxFontSizes200.Text(), u"10.5");
    EXPECT_TRUE(form.StampPropertyModify());
    // The stamp colour is offered, and a colour chosen there does not become the stamp's.
    ASSERT_EQ(dialogs->FontRequests().size(), 1u);
    EXPECT_EQ(dialogs->FontRequests()[0].initial.color, 0x000000FFu);
    EXPECT_EQ(form.Working().StampColor.Color(), 0x000000FF);
}

// ---- The system-data tool.

TEST_F(DesignPage, NowWithAPatternIsAppendedToTheCaption)
{
    Connect();
    Open();
    // Read before the click, because the item is added behind whatever the caption already holds.
    const std::u16string caption = form.txtStampCaption.Text();
    ScriptedUser::Choose(form, u"cmboxQuoteItem", u"#now");
    EXPECT_TRUE(form.cmboxNowParamFormat.Enabled());
    ScriptedUser::Type(form, u"cmboxNowParamFormat", u"yyyy/m/d");
    EXPECT_EQ(form.txtQuoteView.Text(), u"2026/3/5");   // the test clock's day
    ScriptedUser::Click(form, u"cmdAddQuoteItemCaption");
    // The caption receives the item with its pattern in brackets, not the date shown in
    // txtQuoteView, so the text still names the item rather than one day.
    EXPECT_EQ(form.txtStampCaption.Text(), caption + u"#now(yyyy/m/d)");
    EXPECT_EQ(form.Working().StampCaptionText.Text(), form.Working().StampCaptionText.Text());
    EXPECT_TRUE(form.StampPropertyModify());
}

struct QuoteCase {
    const char* name;
    const char16_t* item;
    // A function and not a fixed text, because the value depends on the user and machine and can
    // be asked for only once the add-in object exists.
    std::function<std::u16string(CZmStamp&)> value;
    bool userIcon;
};

class QuoteItems : public DesignPage, public ::testing::WithParamInterface<QuoteCase> {};

TEST_P(QuoteItems, ShowTheirValueAndGoIntoTheName)
{
    const QuoteCase& c = GetParam();
    Connect();
    Open();
    ScriptedUser::Choose(form, u"cmboxQuoteItem", c.item);
    EXPECT_EQ(form.txtQuoteView.Text(), c.value(*m_stamp));
    // The pattern list belongs to #now alone, so it is disabled for these four items.
    EXPECT_FALSE(form.cmboxNowParamFormat.Enabled());
    // Which of the two icons appears depends on the kind of user running the test, so either one
    // will do.
    EXPECT_EQ(form.imgLocalUser.Visible() || form.imgGlobalUser.Visible(), c.userIcon);
    // Emptied first, so that the name afterwards consists of the added item and nothing else.
    ScriptedUser::Type(form, u"txtStampName", u"");
    ScriptedUser::Click(form, u"cmdAddQuoteItemName");
    EXPECT_EQ(form.Working().StampNameText.Text(), c.item);
}

INSTANTIATE_TEST_SUITE_P(Items, QuoteItems, ::testing::Values(
    QuoteCase{"User", u"#user", [](CZmStamp& s) { return s.UserName(); }, true},
    QuoteCase{"Name", u"#name", [](CZmStamp& s) { return s.UserFullName(); }, true},
    QuoteCase{"Computer", u"#pc", [](CZmStamp& s) { return s.ComputerName(); }, false},
    QuoteCase{"Domain", u"#domain", [](CZmStamp& s) { return s.DomainName(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Pictures.

TEST_F(DesignPage, PictureChosenInTheDialogIsStoredAndListed)
{
    Connect();
    Open();
    // The same converted path is queued and expected, so the comparison does not depend on how the
    // path is written on the system.
    const std::u16string file = zm::fso::SystemPath(std::string(ZM_OFFICE_DATA) + "/seal-10x5.bmp");
    dialogs->QueueOpenFile(file);
    ScriptedUser::Click(form, u"cmdStampPicture");
    EXPECT_EQ(form.Working().StampPictureFile, file);
    EXPECT_EQ(form.cmboxStampPictureFiles.Text(), file);
    const auto& listed = form.cmboxStampPictureFiles.Items();
    // Being the list's text is not enough: the file must also have been added to its items, to be
    // picked again later.
    EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end());
    EXPECT_TRUE(form.StampPropertyModify());
    ASSERT_EQ(dialogs->OpenFileRequests().size(), 1u);
    const auto request = dialogs->OpenFileRequests()[0];
    // The filter index counts from 1, so 2 means the second filter, the one found at filters[1].
    EXPECT_EQ(request.filterIndex, 2);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[1].patterns, u"*.bmp; *.wmf; *.ico");
}

TEST_F(DesignPage, CancelledPictureDialogChangesNothing)
{
    Connect();
    Open();
    dialogs->QueueOpenFile(std::nullopt);
    ScriptedUser::Click(form, u"cmdStampPicture");
    // The default stamp has no picture file, and the cancelled dialog must leave it so.
    EXPECT_EQ(form.Working().StampPictureFile, u"");
    EXPECT_FALSE(form.StampPropertyModify());
}

// ---- Failures.

TEST_F(DesignPage, PreviewWithoutTheSharedEngineReportsAndKeepsTheOldPicture)
{
    Connect();
    Open();
    const auto shown = form.imgStamp.Picture();
    // Removed after Open, so the first preview was still drawn and there is an old picture to
    // keep.
    m_stamp->SharedComponents().RemoveForm();
    ScriptedUser::MoveSlider(form, u"sldWidth", 40);
    // 40 x 6005 / 60 = 4003.3, stored as 4003. The copy is changed even though the drawing that
    // follows fails.
    EXPECT_EQ(form.Working().StampWidth, 4003);   // the edit itself is kept
    EXPECT_EQ(form.imgStamp.Picture(), shown);
    const auto boxes = m_boxes->Shown();
    ASSERT_EQ(boxes.size(), m_seenBoxes + 1);
    // The message must name the method that failed; the rest of its text is left open.
    EXPECT_NE(boxes.back().text.find(u"frmPropertyStamp.PreviewStamp"), std::u16string::npos)
        << zm::text::ToUtf8(boxes.back().text);
}

// ---- Enabling.

struct EnablingCase {
    const char* name;
    bool trusted;
    std::string userSettings;
    bool texts, quoteGroup, sliders, picture;
};

class Enabling : public DesignPage, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(Enabling, FollowsTheTrustIDAndTheEditFlags)
{
    const EnablingCase& c = GetParam();
    // The order matters: the settings are written before the connection reads them, and the trust
    // ID is set before Open loads the window.
    Connect(c.userSettings);
    if (c.trusted)
        m_stamp->StampBook().StampTrustID(u"T-1");
    Open();
    // A sample from every kind of control that the trust ID locks; the name is printed on failure
    // to tell which one differs.
    for (const char16_t* name : {u"txtStampCaption", u"cmboxStampDate", u"cmboxFontNames(302)", u"cmboxFontSizes(200)",
                                 u"cmdFont(100)", u"cmboxFrameShape", u"sldFrameWidth", u"cmboxStampColorValue(1)",
                                 u"cmdStampColor", u"cmboxQuoteItem", u"chkUserCertifyIcon"})
        EXPECT_EQ(ScriptedUser::Named(form, name).Enabled(), c.texts) << zm::text::ToUtf8(name);
    // The frame has a state apart from the list inside it. A trusted stamp disables the list while
    // the frame stays enabled; EditFlagDesign=False disables the frame while the list still
    // reports itself as enabled.
    EXPECT_EQ(form.fraQuoteItem.Enabled(), c.quoteGroup);
    for (const char16_t* name : {u"sldWidth", u"sldHeight", u"lblStampUnit"})
        EXPECT_EQ(ScriptedUser::Named(form, name).Enabled(), c.sliders) << zm::text::ToUtf8(name);
    for (const char16_t* name : {u"chkStampPicture", u"cmboxStampPictureFiles", u"cmdStampPicture"})
        EXPECT_EQ(ScriptedUser::Named(form, name).Enabled(), c.picture) << zm::text::ToUtf8(name);
}

// The trust ID locks the text controls but neither the size sliders nor the picture controls.
// Those follow flags of their own, as TrustedWithoutSliders and NoPictures show.
INSTANTIATE_TEST_SUITE_P(Rights, Enabling, ::testing::Values(
    EnablingCase{"Editable", false, "", true, true, true, true},
    EnablingCase{"Trusted", true, "", false, true, true, true},
    EnablingCase{"TrustedWithoutSliders", true, "EditFlagDesignSlider=False\r\n", false, true, false, true},
    EnablingCase{"NoPictures", false, "EditFlagDesignStampPicture=False\r\n", true, true, true, false},
    EnablingCase{"NoSystemData", false, "EditFlagDesign=False\r\n", true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The picture of the tab.

TEST_F(DesignPage, Picture)
{
    Connect();
    Open();
    // The picture is made of the tab as it opens with the default stamp, before any edit.
    ExpectFormPicture(form, "property-stamp-design");
}

} // namespace
