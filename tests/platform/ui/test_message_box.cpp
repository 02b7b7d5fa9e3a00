/*
 * Checks how a message box style number is taken apart and how two window-free ports answer. A
 * request made from the style knows its buttons, its icon and the answers for Enter and Esc, and
 * both ports fall back on its default answer. The scripted port takes queued answers and records
 * the boxes, while the console port writes the box to a stream and answers at once. The last test
 * checks that the console port is what callers get when none is installed.
 */
#include "platform/system/scoped_port.h"
#include "platform/ui/console_message_box.h"
#include "platform/ui/scripted_message_box.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zm::ui;
using zm::system::ScopedPort;

namespace {

// style is the input; the other fields are what the request must make of it.
struct StyleCase {
    unsigned style;
    MsgBoxButtons buttons;
    MsgBoxIcon icon;
    MsgBoxResult defaultAnswer;
    MsgBoxResult escapeAnswer;
};

class MessageBoxStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MessageBoxStyles, SplitIntoButtonsIconAndDefault)
{
    const StyleCase& c = GetParam();
    auto r = MessageBoxRequest::FromStyle(u"text", c.style, u"title");
    EXPECT_EQ(r.buttons, c.buttons);
    EXPECT_EQ(r.icon, c.icon);
    EXPECT_EQ(r.DefaultAnswer(), c.defaultAnswer);
    EXPECT_EQ(r.EscapeAnswer(), c.escapeAnswer);
}

// In the Yes/No case the second button is the default, so Enter gives No. There is no Cancel, and
// Esc gives No as well.
INSTANTIATE_TEST_SUITE_P(Styles, MessageBoxStyles, ::testing::Values(
    StyleCase{vbCritical, MsgBoxButtons::OKOnly, MsgBoxIcon::Critical, MsgBoxResult::OK, MsgBoxResult::OK},
    StyleCase{vbOKCancel | vbQuestion, MsgBoxButtons::OKCancel, MsgBoxIcon::Question, MsgBoxResult::OK,
              MsgBoxResult::Cancel},
    StyleCase{vbYesNo | vbExclamation | vbDefaultButton2, MsgBoxButtons::YesNo, MsgBoxIcon::Exclamation,
              MsgBoxResult::No, MsgBoxResult::No},
    StyleCase{vbYesNoCancel | vbDefaultButton3, MsgBoxButtons::YesNoCancel, MsgBoxIcon::None,
              MsgBoxResult::Cancel, MsgBoxResult::Cancel},
    // A default button beyond the box's buttons falls back to the first.
    StyleCase{vbOKOnly | vbDefaultButton3, MsgBoxButtons::OKOnly, MsgBoxIcon::None, MsgBoxResult::OK,
              MsgBoxResult::OK}));

TEST(ScriptedMessageBox, RecordsBoxesAndAnswersFromTheQueue)
{
    auto scripted = std::make_shared<ScriptedMessageBox>();
    // One answer for two boxes: the first call uses it up and the second has to fall back to its
    // default.
    scripted->QueueAnswer(MsgBoxResult::Cancel);
    ScopedPort<MessageBoxPort> use(scripted);

    EXPECT_EQ(MsgBox(u"選択されているスタンプを削除します。", vbOKCancel | vbQuestion, u"Zelmarc/Office Perlinde"),
              MsgBoxResult::Cancel);
    // Queue empty: the default button answers.
    EXPECT_EQ(MsgBox(u"ドキュメントが見つかりません。", vbCritical, u"Zelmarc/Office Perlinde"), MsgBoxResult::OK);

    auto shown = scripted->Shown();
    // Must hold before the entries are indexed, and shows that the box answered by default was
    // recorded too.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"選択されているスタンプを削除します。");
    EXPECT_EQ(shown[0].title, u"Zelmarc/Office Perlinde");
    EXPECT_EQ(shown[0].icon, MsgBoxIcon::Question);
    EXPECT_EQ(shown[0].buttons, MsgBoxButtons::OKCancel);
    EXPECT_EQ(shown[1].icon, MsgBoxIcon::Critical);
}

struct ConsoleCase {
    // Kept as text so that the parsing of the answer is tested along with the box.
    const char* answerGiven;   // as on a command line; nullptr: none
    unsigned style;
    MsgBoxResult answer;
};

class ConsoleBoxes : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleBoxes, WriteTheBoxAndAnswerWithoutWaiting)
{
    const ConsoleCase& c = GetParam();
    std::ostringstream err;
    std::optional<MsgBoxResult> given;
    // Without an answer the optional stays empty, which the box takes as "use the default"; a null
    // pointer is never parsed.
    if (c.answerGiven)
        given = ConsoleMessageBox::ParseAnswer(c.answerGiven);
    ConsoleMessageBox box(given, &err);
    EXPECT_EQ(box.Show(MessageBoxRequest::FromStyle(u"既に保護されています。", c.style, u"Zelmarc/Office Perlinde")),
              c.answer);
    // The title comes first, then a colon and the text, on the stream given to the box.
    EXPECT_NE(err.str().find("Zelmarc/Office Perlinde: 既に保護されています。"), std::string::npos) << err.str();
}

// "YES" is matched in any letter case and overrules the default No. "yes" is no button of an
// OK/Cancel box, so OK answers, and the unknown word "maybe" ends at the default No.
INSTANTIATE_TEST_SUITE_P(Answers, ConsoleBoxes, ::testing::Values(
    ConsoleCase{nullptr, vbOKCancel, MsgBoxResult::OK},
    ConsoleCase{"cancel", vbOKCancel, MsgBoxResult::Cancel},
    ConsoleCase{"YES", vbYesNo | vbDefaultButton2, MsgBoxResult::Yes},
    ConsoleCase{"yes", vbOKCancel, MsgBoxResult::OK},          // not offered: the default
    ConsoleCase{"maybe", vbYesNo | vbDefaultButton2, MsgBoxResult::No}));

TEST(ConsoleBoxes, AreTheDefaultPortWithoutWindows)
{
    // Nothing installed a port: boxes must not block a batch run.
    MessageBoxPort::SetCurrent(nullptr);
    // With the port cleared, Current() supplies a default instead of null, and the cast shows
    // which kind it is.
    EXPECT_NE(dynamic_cast<ConsoleMessageBox*>(MessageBoxPort::Current().get()), nullptr);
}

} // namespace
