#include "platform/com/com_error.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/console_common_dialogs.h"
#include "platform/ui/scripted_common_dialogs.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zm::ui;
using zm::system::ScopedPort;

namespace {

class CommonDialogs : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedCommonDialogs> scripted = std::make_shared<ScriptedCommonDialogs>();
    // Follows scripted, which it installs, and precedes dialog, so the port is in place for the
    // dialog's whole life.
    ScopedPort<CommonDialogPort> use{scripted};
    CommonDialog dialog;
};

TEST_F(CommonDialogs, ColourStartsFromTheGivenColourAndReturnsTheChoice)
{
    scripted->QueueColor(0x0000FFu);
    dialog.CancelError(true);
    dialog.Flags(cdlCCRGBInit);
    dialog.Color(0x123456u);
    dialog.ShowColor();
    EXPECT_EQ(dialog.Color(), 0x0000FFu);
    ASSERT_EQ(scripted->ColorRequests().size(), 1u);
    // The request holds the colour as it was before the answer replaced it.
    EXPECT_EQ(scripted->ColorRequests()[0].color, 0x123456u);
    EXPECT_EQ(scripted->ColorRequests()[0].flags, cdlCCRGBInit);
}

TEST_F(CommonDialogs, CancelRaisesTheCancelErrorOnlyWhenAskedTo)
{
    dialog.Color(0x123456u);
    dialog.CancelError(true);
    try {
        dialog.ShowColor();   // nothing queued: cancelled
        FAIL() << "no cancel error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), cdlCancel);
    }
    // A cancel leaves the earlier colour alone, whether or not it raises the error.
    EXPECT_EQ(dialog.Color(), 0x123456u);

    dialog.CancelError(false);
    EXPECT_NO_THROW(dialog.ShowColor());
    EXPECT_EQ(dialog.Color(), 0x123456u);
}

TEST_F(CommonDialogs, FontDialogGetsTheFontAndColourAndGivesBackTheChoice)
{
    // Bold and underline are set and strikethrough is not, the reverse of what the dialog starts
    // with, so each of these must change on the way back.
    FontChoice chosen{u"ＭＳ 明朝", 16, true, false, true, false, 0x0000FFu};
    scripted->QueueFont(chosen);
    dialog.CancelError(true);
    dialog.FontName(u"ＭＳ Ｐゴシック");
    dialog.FontSize(10.5);
    dialog.FontStrikethru(true);
    dialog.Color(0x00FF00u);
    // Screen fonts are 1 and effects 256.
    dialog.Flags(cdlCFScreenFonts | cdlCFEffects);   // 257
    dialog.ShowFont();

    auto requests = scripted->FontRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].flags, 257u);
    EXPECT_EQ(requests[0].initial, (FontChoice{u"ＭＳ Ｐゴシック", 10.5, false, false, false, true, 0x00FF00u}));
    EXPECT_EQ(dialog.FontName(), u"ＭＳ 明朝");
    EXPECT_EQ(dialog.FontSize(), 16);
    EXPECT_TRUE(dialog.FontBold());
    EXPECT_TRUE(dialog.FontUnderline());
    EXPECT_FALSE(dialog.FontStrikethru());
    EXPECT_EQ(dialog.Color(), 0x0000FFu);
}

TEST_F(CommonDialogs, OpenDialogGetsTheFiltersAndGivesTheFileName)
{
    scripted->QueueOpenFile(u"\\home\\u\\Pictures\\seal.bmp");
    dialog.CancelError(true);
    // Hiding the read-only box is 0x4 and requiring an existing path 0x800.
    dialog.Flags(cdlOFNHideReadOnly | cdlOFNPathMustExist);   // 0x804
    // Labels and patterns alternate between the bars. The closing bar adds no third filter, and
    // the semicolons stay inside one pattern.
    dialog.Filter(u"すべてのファイル (*.*)|*.*|ピクチャ ファイル (*.bmp; *.wmf; *.ico)|*.bmp; *.wmf; *.ico|");
    // Filters count from 1, so 2 is the picture filter; the request carries the number unchanged.
    dialog.FilterIndex(2);
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName(), u"\\home\\u\\Pictures\\seal.bmp");
    auto requests = scripted->OpenFileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].flags, 0x804u);
    EXPECT_EQ(requests[0].filterIndex, 2);
    EXPECT_EQ(requests[0].filters, (std::vector<FileFilter>{
        {u"すべてのファイル (*.*)", u"*.*"},
        {u"ピクチャ ファイル (*.bmp; *.wmf; *.ico)", u"*.bmp; *.wmf; *.ico"}}));

    // An explicit cancel. CancelError is still on, so ShowOpen throws, and the file name from the
    // first call stays.
    scripted->QueueOpenFile(std::nullopt);
    EXPECT_THROW(dialog.ShowOpen(), ComError);
    EXPECT_EQ(dialog.FileName(), u"\\home\\u\\Pictures\\seal.bmp");
}

TEST(ConsoleDialogs, CancelUnlessAnAnswerWasGiven)
{
    std::ostringstream err;
    ConsoleCommonDialogs none({}, &err);
    EXPECT_FALSE(none.ChooseColor({0x123456u, cdlCCRGBInit}).has_value());
    EXPECT_FALSE(none.OpenFile({}).has_value());
    // The request is written even though it is cancelled, with the colour in hexadecimal after &H.
    EXPECT_NE(err.str().find("&H123456"), std::string::npos);

    // Has a colour and a file but no font, so ChooseFont still cancels.
    ConsoleCommonDialogs given({std::nullopt, 0xFFu, u"\\tmp\\log.stamp"}, &err);
    EXPECT_EQ(given.ChooseColor({}), 0xFFu);
    EXPECT_EQ(given.OpenFile({}), u"\\tmp\\log.stamp");
    EXPECT_FALSE(given.ChooseFont({}).has_value());
}

} // namespace
