// The new-stamp-name and new-password dialogs, answered by the scripted user.
#include "dialogs/dlgNewPassword.h"
#include "dialogs/dlgNewStamp.h"

#include "tests/dialogs/form_picture_check.h"
#include "tests/dialogs/hosted_stamp_fixture.h"
#include "stampbook/modZmStamp.h"

#include "platform/ui/forms/headless_display.h"

#include <sstream>

namespace {

using zm::forms::Form;
using zm::forms::ScriptedUser;

// The tests compare these with the whole text of the box, so a change of wording in the dialogs
// has to be repeated here.
constexpr char16_t kEnterName[] = u"スタンプ名を入力してください。";
constexpr char16_t kNoComma[] = u"カンマ文字は使用できません。";
constexpr char16_t kExists[] = u"入力したスタンプ名は既に存在します。";
constexpr char16_t kMismatch[] = u"入力したパスワードが一致しません。\r\n"
                                 u"設定するパスワードを両方のテキストボックスに入力してください。";

// Both dialogs stand ready over a connected add-in object whose stamp book already holds a stamp
// called Sales, the name the refusal cases run into.
class NewDialogsTest : public HostedStampTest {
protected:
    void SetUp() override
    {
        HostedStampTest::SetUp();
        Connect(zm::host::HostKind::Word);
        ASSERT_TRUE(m_stamp->StampBook().NewStamp(u"Sales"));
        // Counted again after NewStamp, so that a box shown while the book was being prepared is
        // not taken for one of the dialog's.
        m_seenBoxes = m_boxes->Shown().size();
        stamp.BuildForm(m_stamp.Get());
    }
    void TearDown() override
    {
        // The dialog lets go of the add-in object before the base class disconnects it.
        stamp.RemoveForm();
        HostedStampTest::TearDown();
    }

    dlgNewStamp stamp;
    // Unlike stamp, this dialog is never given the add-in object; the tests use it with nothing
    // but a current password.
    dlgNewPassword password;
};

// One answer to the name dialog. refusal is the text of the one box expected, and a null pointer
// means that the name is accepted.
struct NameCase {
    const char* name;
    std::u16string prefilled;
    std::optional<std::u16string> typed;   // none: OK with the prefilled text
    const char16_t* refusal;                // none: accepted
};

class NewStampName : public NewDialogsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NewStampName, AcceptsOrRefusesAndStaysOpenUntilCancelled)
{
    const NameCase& c = GetParam();
    stamp.Caption(u"スタンプのコピー");
    stamp.m_strNewStampName(c.prefilled);
    bool openAfterOK = false;
    std::u16string textAfterOK;
    // The answer is registered before Show, because a modal Show does not return until the dialog
    // has been left. The handler acts while the dialog is open and notes what can be seen only
    // then.
    user->OnModal(u"dlgNewStamp", [&](Form& f) {
        EXPECT_EQ(stamp.txtNewStampName.Text(), c.prefilled);
        if (c.typed) ScriptedUser::Type(f, u"txtNewStampName", *c.typed);
        ScriptedUser::Click(f, u"OKButton");
        // Still being visible after OK is the sign of a refusal. The handler then leaves through
        // Cancel, so the refused cases also show that a cancel after a refusal reports no OK.
        openAfterOK = f.IsVisible();
        if (openAfterOK) {
            textAfterOK = stamp.txtNewStampName.Text();
            ScriptedUser::Click(f, u"CancelButton");
        }
    });
    stamp.Show(zm::forms::vbModal);
    EXPECT_TRUE(user->Unanswered().empty());
    std::u16string entered = c.typed ? *c.typed : c.prefilled;
    if (c.refusal) {
        EXPECT_TRUE(openAfterOK);
        EXPECT_EQ(textAfterOK, entered);   // left as typed
        EXPECT_FALSE(stamp.m_bOK());
        // The rejected text stays in the text box but does not reach the result: with Sales
        // prefilled and SALES typed, the result is still Sales.
        EXPECT_EQ(stamp.m_strNewStampName(), c.prefilled);
        EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{c.refusal});
    } else {
        EXPECT_FALSE(openAfterOK);
        EXPECT_TRUE(stamp.m_bOK());
        EXPECT_EQ(stamp.m_strNewStampName(), entered);
        EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
    }
    // Tested after the results were read, so it also shows that reading them does not load the
    // dialog again.
    EXPECT_FALSE(stamp.IsLoaded());
}

// Names are compared without regard to case, and a rename gets no exception for its own old name:
// Sales to SALES is refused as existing. The name * counts as taken although the test never adds
// it. Blanks around a name are not trimmed, so " Sales " differs from Sales and is accepted.
INSTANTIATE_TEST_SUITE_P(Names, NewStampName, ::testing::Values(
    NameCase{"NewName", u"", u"営業部 第一課", nullptr},
    NameCase{"BlanksKeptAsTyped", u"", u" Sales ", nullptr},
    NameCase{"Empty", u"", std::nullopt, kEnterName},
    NameCase{"Comma", u"", u"営業,総務", kNoComma},
    NameCase{"BaseStamp", u"", u"*", kExists},
    NameCase{"CopyWithThePrefilledName", u"Sales", std::nullopt, kExists},
    NameCase{"RenameDifferingOnlyInCase", u"Sales", u"SALES", kExists},
    NameCase{"RenameToAFreeName", u"Sales", u"Sales2", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewDialogsTest, EnterAndEscapeAreOKAndCancel)
{
    stamp.m_strNewStampName(u"");
    user->OnModal(u"dlgNewStamp", [](Form& f) {
        ScriptedUser::Type(f, u"txtNewStampName", u"総務");
        f.UserPressEnter();
    });
    stamp.Show(zm::forms::vbModal);
    EXPECT_TRUE(stamp.m_bOK());
    EXPECT_EQ(stamp.m_strNewStampName(), u"総務");

    // Starts as true, so that false afterwards proves both that the second handler ran and that
    // the OK of the first showing was cleared.
    bool okDuringSecond = true;
    user->OnModal(u"dlgNewStamp", [&](Form& f) {
        okDuringSecond = stamp.m_bOK();   // every showing starts without OK
        ScriptedUser::Type(f, u"txtNewStampName", u"人事");
        f.UserPressEscape();
    });
    stamp.Show(zm::forms::vbModal);
    EXPECT_FALSE(okDuringSecond);
    EXPECT_FALSE(stamp.m_bOK());
    // The name typed before Escape is dropped, and the one accepted in the first showing remains.
    EXPECT_EQ(stamp.m_strNewStampName(), u"総務");
}

TEST_F(NewDialogsTest, CloseBoxAfterARefusedNameReportsNoOK)
{
    stamp.m_strNewStampName(u"Sales");
    user->OnModal(u"dlgNewStamp", [](Form& f) {
        // Sales is in the book, so this OK is refused and the dialog is still open for the close
        // box.
        ScriptedUser::Click(f, u"OKButton");
        ScriptedUser::Close(f);
    });
    stamp.Show(zm::forms::vbModal);
    EXPECT_FALSE(stamp.m_bOK());
    EXPECT_EQ(stamp.m_strNewStampName(), u"Sales");
}

TEST_F(NewDialogsTest, WithoutTheAddInObjectNoNameIsAccepted)
{
    // Takes away the add-in object that SetUp gave. The name typed below is free in the book, so
    // its refusal comes from the missing object. TearDown calls RemoveForm a second time.
    stamp.RemoveForm();
    user->OnModal(u"dlgNewStamp", [](Form& f) {
        ScriptedUser::Type(f, u"txtNewStampName", u"総務");
        ScriptedUser::Click(f, u"OKButton");
        EXPECT_TRUE(f.IsVisible());
        ScriptedUser::Click(f, u"CancelButton");
    });
    stamp.Show(zm::forms::vbModal);
    EXPECT_FALSE(stamp.m_bOK());
}

// One pair of entries. An absent value means that the box is not touched, which differs from an
// empty string typed into it.
struct PasswordCase {
    const char* name;
    std::u16string current;
    std::optional<std::u16string> first;     // none: left as loaded
    std::optional<std::u16string> confirm;   // none: left empty
    bool agree;
};

class NewPassword : public NewDialogsTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(NewPassword, StoresOnlyTwoEqualEntries)
{
    const PasswordCase& c = GetParam();
    password.m_strNewPassword(c.current);
    bool openAfterOK = false;
    user->OnModal(u"dlgNewPassword", [&](Form& f) {
        EXPECT_EQ(password.txtNewPassword.Text(), c.current);
        // The confirmation is not prefilled. That is why OK without typing is refused: the old
        // password in the first box meets an empty second one.
        EXPECT_EQ(password.txtNewPasswordConfirm.Text(), u"");
        if (c.first) ScriptedUser::Type(f, u"txtNewPassword", *c.first);
        if (c.confirm) ScriptedUser::Type(f, u"txtNewPasswordConfirm", *c.confirm);
        ScriptedUser::Click(f, u"OKButton");
        openAfterOK = f.IsVisible();
        if (openAfterOK) ScriptedUser::Click(f, u"CancelButton");
    });
    password.Show(zm::forms::vbModal);
    EXPECT_EQ(openAfterOK, !c.agree);
    // When the entries agree, the result is what the first box held: the typed text, or the loaded
    // password if nothing was typed. In CurrentConfirmed, keep stands in the first box and is
    // typed into the second, giving keep.
    EXPECT_EQ(password.m_strNewPassword(), c.agree ? c.first.value_or(c.current) : c.current);
    if (c.agree) {
        EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
    } else {
        auto shown = m_boxes->Shown();
        // Exactly one new box. The assertion also guards the calls of back() below, which need a
        // list that is not empty.
        ASSERT_EQ(shown.size(), m_seenBoxes + 1);
        EXPECT_EQ(shown.back().text, kMismatch);
        EXPECT_EQ(shown.back().icon, zm::ui::MsgBoxIcon::Critical);
        EXPECT_EQ(shown.back().title, kZmStampTitle);
    }
}

// The comparison is exact: case and a trailing blank both count. Two empty entries agree as well,
// so clearing both boxes removes the old password.
INSTANTIATE_TEST_SUITE_P(Entries, NewPassword, ::testing::Values(
    PasswordCase{"OKWithoutTyping", u"旧パスワード", std::nullopt, std::nullopt, false},
    PasswordCase{"BothCleared", u"旧パスワード", u"", u"", true},
    PasswordCase{"BothTheSame", u"", u"新pw-1", u"新pw-1", true},
    PasswordCase{"CurrentConfirmed", u"keep", std::nullopt, u"keep", true},
    PasswordCase{"DifferInCase", u"", u"Secret", u"secret", false},
    PasswordCase{"TrailingBlankCounts", u"", u"Secret", u"Secret ", false},
    PasswordCase{"ConfirmOnly", u"", std::nullopt, u"Secret", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewDialogsTest, PasswordBoxesMaskAndAMismatchCanBeMended)
{
    EXPECT_EQ(password.Caption(), u" パスワードの設定");   // reading the caption loads the dialog
    password.m_strNewPassword(u"old");
    user->OnModal(u"dlgNewPassword", [&](Form& f) {
        EXPECT_EQ(password.txtNewPassword.Text(), u"old");
        EXPECT_EQ(password.txtNewPassword.PasswordChar(), u'*');
        EXPECT_EQ(password.txtNewPasswordConfirm.PasswordChar(), u'*');
        ScriptedUser::Type(f, u"txtNewPassword", u"abc");
        ScriptedUser::Type(f, u"txtNewPasswordConfirm", u"abd");
        f.UserPressEnter();
        // A failed ASSERT here returns from the handler only; the test itself goes on after Show.
        ASSERT_TRUE(f.IsVisible());
        // Only the confirmation is typed again. The first box must have kept abc through the
        // refusal, or the second Enter would not be accepted.
        ScriptedUser::Type(f, u"txtNewPasswordConfirm", u"abc");
        f.UserPressEnter();
    });
    password.Show(zm::forms::vbModal);
    EXPECT_FALSE(password.IsLoaded());
    EXPECT_EQ(password.m_strNewPassword(), u"abc");
    // Cancel, Escape or the close box leave it as it was, whatever was typed.
    for (auto leave : {+[](Form& f) { ScriptedUser::Click(f, u"CancelButton"); },
                       +[](Form& f) { f.UserPressEscape(); }, +[](Form& f) { ScriptedUser::Close(f); }}) {
        // The two entries agree, so OK would have stored xyz; only the way of leaving keeps abc.
        // The plus sign before the lambdas turns them into plain function pointers, which gives
        // the list a single element type.
        user->OnModal(u"dlgNewPassword", [leave](Form& f) {
            ScriptedUser::Type(f, u"txtNewPassword", u"xyz");
            ScriptedUser::Type(f, u"txtNewPasswordConfirm", u"xyz");
            leave(f);
        });
        password.Show(zm::forms::vbModal);
        EXPECT_EQ(password.m_strNewPassword(), u"abc");
    }
}

TEST_F(NewDialogsTest, HeadlessAnswersNeverWriteThePassword)
{
    std::ostringstream told;
    // Stands in for the scripted user until the end of this test: it answers with OK by itself and
    // writes what it shows to told.
    zm::system::ScopedPort<zm::forms::FormDisplay> headless(
        std::make_shared<zm::forms::HeadlessDisplay>(zm::ui::MsgBoxResult::OK, &told));
    password.m_strNewPassword(u"TopSecret42");
    password.Show(zm::forms::vbModal);
    // OK with an empty confirmation is refused; the current password stays.
    EXPECT_EQ(password.m_strNewPassword(), u"TopSecret42");
    EXPECT_EQ(told.str().find("TopSecret42"), std::string::npos) << told.str();
    // The caption has to appear in the output; otherwise an empty output would pass the search for
    // the password above.
    EXPECT_NE(told.str().find("パスワードの設定"), std::string::npos) << told.str();
}

// Both dialogs are filled before their pictures are made, so that the layout is judged with text
// in the boxes.
TEST_F(NewDialogsTest, PicturesHaveNoLayoutFaults)
{
    stamp.Caption(u"スタンプの名前の変更");
    stamp.m_strNewStampName(u"営業部 第一課");
    ExpectFormPicture(stamp, "dlgNewStamp");
    password.m_strNewPassword(u"TopSecret42");
    ExpectFormPicture(password, "dlgNewPassword");
}

} // namespace
