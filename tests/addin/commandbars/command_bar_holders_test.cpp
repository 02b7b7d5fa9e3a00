// The command bar holders: a control is found again by tag untouched or added whole;
// a face is pasted once per number, recorded on the control only once it is there,
// and the user's clipboard is given back; a busy clipboard costs bounded retries.
#include "addin/commandbars/CZmStampCommandBarControlRef.h"
#include "addin/commandbars/CZmStampCommandBarRef.h"
#include "addin/commandbars/face_bitmaps.h"
#include "fake_com_add_in.h"
#include "host/commandbars/command_bar_button.h"
#include "host/commandbars/command_bar_set.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/office_constants.h"
#include "platform/com/com_error.h"
#include "platform/system/message_pump.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/memory_clipboard.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zm::host;
using zm::system::ScopedPort;

namespace {

// Stands for what the user had copied before a face is pasted. The tests compare it byte for byte
// and do not read it as text.
const ByteArray kUserText{'m', 'e', 'm', 'o', 0};
constexpr std::uint16_t CF_UNICODETEXT = 13;

// A clipboard that refuses chosen calls, as one held open by another program.
class PickyClipboard final : public zm::ui::ClipboardPort {
public:
    // A refusal returns before the inner clipboard is reached, so its content stays as it was.
    HRESULT Clear() override { return refuseClear ? E_ACCESSDENIED : inner.Clear(); }
    HRESULT SetData(std::uint16_t format, const ByteArray& bytes) override
    {
        // Counted before the refusal is decided, so refused tries count too; the tests read the
        // number of retries from this.
        ++setDataCalls;
        return refuseSetData ? E_ACCESSDENIED : inner.SetData(format, bytes);
    }
    std::optional<ByteArray> GetData(std::uint16_t format, HRESULT* hr) override { return inner.GetData(format, hr); }
    std::optional<zm::ui::ClipboardContent> Snapshot(HRESULT* hr) override { return inner.Snapshot(hr); }
    // Restore goes straight to the inner clipboard, so giving the user's content back works while
    // SetData is refused and adds nothing to setDataCalls.
    HRESULT Restore(const zm::ui::ClipboardContent& content) override { return inner.Restore(content); }

    // Open to the tests so that they can seed and inspect the content past the refusals and the
    // counter.
    zm::ui::MemoryClipboard inner;
    bool refuseClear = false, refuseSetData = false;
    int setDataCalls = 0;
};

// Each test gets an in-memory Word bar set with a call log, one bar handed to m_holder, and a
// clipboard and message pump put in place of the real ones through ports. Tests act through the
// holder or a control ref, then check the button, the counted calls and the user's clipboard.
class Holders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recording starts here, so a test that compares the whole list of calls has to clear the
        // log first.
        m_set->SetCallLog(m_log);
        m_bar = m_set->CommandBars()->Add();
        m_holder.CmmandBar(m_bar);
        // Seeded through inner, so setDataCalls is still 0 when the test starts and refusals do
        // not matter here.
        ASSERT_EQ(m_clipboard->inner.SetData(CF_UNICODETEXT, kUserText), S_OK);
    }

    // Asks for a button with bitmap 200, no built-in face, no group line and no width. A second
    // call in the same test finds the first button by its tag, so the count of controls on the bar
    // tells reuse from adding.
    ComPtr<ICommandBarControl> AddStampProp()
    {
        return m_holder.AddControl(m_addIn, u"@STAMP-PROP", u"スタンプ プロパティ", msoControlButton, msoButtonIcon, 200, 0,
                                   false, 0);
    }
    // The user's own clipboard content is there again, and nothing of ours.
    void ExpectUserClipboard()
    {
        // The whole snapshot is compared, not just the text: a bitmap left behind would be a
        // further entry and fail the check.
        EXPECT_EQ(m_clipboard->inner.Snapshot(), (zm::ui::ClipboardContent{{CF_UNICODETEXT, kUserText}}));
    }

    std::shared_ptr<CommandBarSet> m_set = CommandBarSet::Create(HostKind::Word);
    memory::CallLogPtr m_log = std::make_shared<memory::CallLog>();
    ComPtr<ICommandBar> m_bar;
    ComPtr<ICOMAddIn> m_addIn = MakeHostObject<FakeComAddIn>();
    CZmStampCommandBarRef m_holder;
    // Must stay declared before m_useClipboard, which is initialised from it; the same holds for
    // m_pump and m_usePump, as members are built in the order of declaration.
    std::shared_ptr<PickyClipboard> m_clipboard = std::make_shared<PickyClipboard>();
    ScopedPort<zm::ui::ClipboardPort> m_useClipboard{m_clipboard};
    // Records the DoEvents calls and the milliseconds asked for, so the waiting between clipboard
    // tries can be checked by numbers.
    std::shared_ptr<zm::system::FakeMessagePump> m_pump = std::make_shared<zm::system::FakeMessagePump>();
    ScopedPort<zm::system::MessagePump> m_usePump{m_pump};
};

TEST_F(Holders, ANewButtonGetsEveryPropertyAndItsFaceAndTheUserKeepsTheClipboard)
{
    // Bitmap 0, face 0, group flag on, width 200: the counterpart of the button below, so one test
    // sees both kinds of control on the same bar.
    auto ctrl = m_holder.AddControl(m_addIn, u"@STAMPS", u"スタンプ選択", msoControlComboBox, 0, 0, 0, true, 200);
    auto button = QueryAs<ICommandBarButton>(AddStampProp());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Caption(), u"スタンプ プロパティ");
    EXPECT_EQ(button->Tag(), u"@STAMP-PROP");
    EXPECT_EQ(button->Style(), msoButtonIcon);
    // The click is routed by the add-in's ProgId, here the one FakeComAddIn answers, set between
    // "!<" and ">".
    EXPECT_EQ(button->OnAction(), u"!<Ardelix.dsrWord>");
    EXPECT_FALSE(button->BeginGroup());
    // The number of the pasted bitmap is kept as text in Parameter. It stays with the control, so
    // a later holder can tell which face is there.
    EXPECT_EQ(button->Parameter(), u"200");
    std::span<const std::uint8_t> face = FaceBitmap(200);
    EXPECT_EQ(button->Face(), ByteArray(face.begin(), face.end()));
    ExpectUserClipboard();
    // The combo box: its group flag and width, no click routing and no face.
    EXPECT_TRUE(ctrl->BeginGroup());
    EXPECT_EQ(ctrl->Width(), 200);
    EXPECT_EQ(ctrl->OnAction(), u"");
    EXPECT_EQ(ctrl->Parameter(), u"");
    EXPECT_EQ(m_bar->Controls()->Count(), 2);
}

TEST_F(Holders, AControlFoundByItsTagIsReturnedWithoutAnyWrite)
{
    auto first = AddStampProp();
    // Stands for a change made by hand. Clearing the log afterwards leaves just the calls of the
    // second AddControl to compare.
    first->SetCaption(u"changed by the user");
    m_log->Clear();
    // Caption, style, bitmap, face, group flag and width all differ from the first call, so a
    // write of one of them would show in the log.
    auto again = m_holder.AddControl(m_addIn, u"@STAMP-PROP", u"other", msoControlButton, msoButtonCaption, 201, 5,
                                     true, 80);
    // The exact list is compared: one lookup by tag and no other logged call.
    EXPECT_EQ(m_log->Calls(), std::vector<std::string>{"CommandBar.FindControl"});
    EXPECT_EQ(again->Caption(), u"changed by the user");
    EXPECT_EQ(again->Parameter(), u"200");
    EXPECT_EQ(m_bar->Controls()->Count(), 1);
}

TEST_F(Holders, AFaceIsPastedOncePerNumberAlsoAfterARestart)
{
    auto ctrl = AddStampProp();
    EXPECT_EQ(m_log->Count("CommandBarButton.PasteFace"), 1);
    // A new ref has no memory of the earlier paste; what it knows of the face must come from the
    // control itself.
    CZmStampCommandBarControlRef same;
    same.CmmandBarControl(ctrl);   // as after a restart: the Parameter says which face it has
    same.SetControlFace(200, 0);
    EXPECT_EQ(m_log->Count("CommandBarButton.PasteFace"), 1);
    // Still one SetData, so the number is compared before the clipboard is used, not just before
    // the paste.
    EXPECT_EQ(m_clipboard->setDataCalls, 1);
    // 301 differs from the recorded 200 and is pasted; the second call finds 301 recorded and does
    // nothing, which makes two pastes in all.
    same.SetControlFace(301, 0);
    same.SetControlFace(301, 0);
    EXPECT_EQ(m_log->Count("CommandBarButton.PasteFace"), 2);
    EXPECT_EQ(ctrl->Parameter(), u"301");
    ExpectUserClipboard();
}

TEST_F(Holders, AClipboardThatStaysBusyCostsElevenWaitsAndTheFaceComesAtTheNextCall)
{
    m_clipboard->refuseSetData = true;
    auto button = QueryAs<ICommandBarButton>(AddStampProp());
    ASSERT_TRUE(button);   // the control comes all the same, without a face
    EXPECT_TRUE(button->Face().empty());
    EXPECT_EQ(button->Parameter(), u"");
    // One call for each try: the holder gives up after eleven refusals instead of waiting for as
    // long as the clipboard is busy.
    EXPECT_EQ(m_clipboard->setDataCalls, 11);
    EXPECT_EQ(m_pump->doEventsCalls, 11);
    // Eleven waits adding up to 1100 ms are 100 ms for each try, the longest a busy clipboard
    // holds up one face.
    EXPECT_EQ(m_pump->sleptMilliseconds, 1100u);
    ExpectUserClipboard();

    CZmStampCommandBarControlRef ref;
    ref.CmmandBarControl(button);
    try {
        // AddControl swallowed this failure to save the control; called directly, SetControlFace
        // passes it on. The Parameter is still blank, so 200 counts as a new number and the
        // clipboard is tried again.
        ref.SetControlFace(200, 0);
        FAIL() << "a busy clipboard must fail the face";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), E_ACCESSDENIED);
        // The source names the step that gave up, which tells a busy clipboard from a failed
        // paste.
        EXPECT_EQ(e.Source(), u"CZmStampCommandBarControlRef.RetryClipboardSetData");
    }
    // Once the other program lets go, the same number is pasted: nothing recorded it.
    m_clipboard->refuseSetData = false;
    ref.SetControlFace(200, 0);
    EXPECT_FALSE(button->Face().empty());
    EXPECT_EQ(button->Parameter(), u"200");
    ExpectUserClipboard();
}

TEST_F(Holders, AFailedPasteIsTriedElevenTimesAndLeavesTheParameterAndTheClipboard)
{
    // Without further arguments the failure lasts until StopFailing, so all tries of the paste
    // meet it.
    m_log->FailOn("CommandBarButton.PasteFace", kErrObjectDefined);
    auto button = AddStampProp();
    EXPECT_EQ(m_log->Count("CommandBarButton.PasteFace"), 11);
    // The number is written after a paste that worked. Written earlier, it would make the next
    // call believe the face is there and skip it.
    EXPECT_EQ(button->Parameter(), u"");
    EXPECT_EQ(m_pump->sleptMilliseconds, 0u);   // pastes are tried one after the other
    ExpectUserClipboard();
    m_log->StopFailing();
    CZmStampCommandBarControlRef ref;
    ref.CmmandBarControl(button);
    ref.SetControlFace(200, 0);
    EXPECT_EQ(button->Parameter(), u"200");
}

TEST_F(Holders, ANewControlThatFailsLaterIsTakenOffTheBarSoNoCopiesPileUp)
{
    // With 0, 1 the failure hits just the first SetStyle, at a time when the control is already on
    // the bar; the calls further down go through.
    m_log->FailOn("CommandBarButton.SetStyle", kErrInvalidCall, 0, 1);
    EXPECT_THROW(AddStampProp(), ComError);
    // The half-made control was deleted before the error left AddControl.
    EXPECT_EQ(m_bar->Controls()->Count(), 0);
    AddStampProp();
    // The call before added a complete button and this one finds it by tag, so the count stays at
    // 1.
    AddStampProp();
    EXPECT_EQ(m_bar->Controls()->Count(), 1);
}

TEST_F(Holders, AControlThatCannotBeDeletedIsAtLeastTaggedToBeFoundAgain)
{
    m_log->FailOn("CommandBarButton.SetStyle", kErrInvalidCall, 0, 1);
    // The clean-up fails as well, so the half-made control stays on the bar after the error.
    m_log->FailOn("CommandBarControl.Delete", kErrInvalidCall, 0, 1);
    EXPECT_THROW(AddStampProp(), ComError);
    AddStampProp();
    // One control, not two: the leftover already carried its tag when the error came out, so the
    // second call found it instead of adding another.
    EXPECT_EQ(m_bar->Controls()->Count(), 1);
}

TEST_F(Holders, AControlThatDoesNotComeBackIsReportedAsNothing)
{
    m_log->FailOn("CommandBarControls.Add", kErrInvalidCall);
    try {
        AddStampProp();
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), MakeHresult(0x80040097));
        EXPECT_EQ(e.Source(), u"CZmStampCommandBarRef.AddControl");
        // Type=1 is the value of msoControlButton; tag and type together tell which control was
        // refused by the host.
        EXPECT_EQ(e.Description(), u"ctrAdd(Tag=@STAMP-PROP,Type=1) is Nothing");
    }
}

TEST_F(Holders, AButtonWithoutTheAddInsEntryIsRefusedAndNothingIsAdded)
{
    try {
        // The button's OnAction is built from the add-in's entry, so a null entry leaves nothing
        // to route a click to.
        m_holder.AddControl(nullptr, u"@STAMP-PROP", u"スタンプ プロパティ", msoControlButton, msoButtonIcon, 200, 0,
                            false, 0);
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Source(), u"CZmStampCommandBarRef.AddControl");
        EXPECT_NE(e.Description().find(u"@STAMP-PROP"), std::u16string::npos);
    }
    EXPECT_EQ(m_bar->Controls()->Count(), 0);
}

// One row of SetControlFace: the Parameter found on the control, the numbers asked for, and what
// the button must show afterwards.
struct FaceCase {
    const char* name;
    std::u16string parameter;   // on the control before
    // 0 means that no bitmap, or no built-in face, is wanted.
    std::int16_t bitmap, face;
    // Handing over the control throws because its Parameter is no 16-bit number.
    bool letFails;
    int pastes;                 // PasteFace calls
    std::int32_t faceId;        // the button's built-in face after
    std::u16string parameterAfter;
};

class FaceCases : public Holders, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceCases, SetControlFace)
{
    const FaceCase& c = GetParam();
    // Added to the bar directly, not through m_holder, so no face has been pasted yet and the
    // Parameter can be set freely.
    auto button = QueryAs<ICommandBarButton>(m_bar->Controls()->Add(msoControlButton));
    button->SetParameter(c.parameter);
    CZmStampCommandBarControlRef ref;
    if (c.letFails)
        EXPECT_THROW(ref.CmmandBarControl(button), ComError);
    else
        ref.CmmandBarControl(button);
    // The ref keeps the control even when reading its Parameter threw. SetControlFace below
    // depends on that.
    ASSERT_TRUE(ref.CmmandBarControl());   // taken either way
    ref.SetControlFace(c.bitmap, c.face);
    EXPECT_EQ(m_log->Count("CommandBarButton.PasteFace"), c.pastes);
    EXPECT_EQ(button->FaceId(), c.faceId);
    EXPECT_EQ(button->Parameter(), c.parameterAfter);
    ExpectUserClipboard();
}

// A paste is due when the wanted bitmap is not 0 and differs from the number read from Parameter:
// "101" against 121 pastes and records "121". " 111 " reads as 111, so nothing is pasted and the
// blanks stay. "abc" and "70000", which is above 32767, give no number, so 100 is pasted. The
// built-in face is set without a paste, as the rows with 59 and 7 show.
INSTANTIATE_TEST_SUITE_P(Holders, FaceCases, ::testing::Values(
    FaceCase{"BuiltInFaceWithoutABitmap", u"", 0, 59, false, 0, 59, u""},
    FaceCase{"NothingAtAll", u"", 0, 0, false, 0, 0, u""},
    FaceCase{"SameBitmapKeepsItsFace", u"101", 101, 0, false, 0, 0, u"101"},
    FaceCase{"SameBitmapTakesTheBuiltInFace", u"101", 101, 7, false, 0, 7, u"101"},
    FaceCase{"OtherBitmapIsPasted", u"101", 121, 0, false, 1, 0, u"121"},
    FaceCase{"BlanksAroundTheNumber", u" 111 ", 111, 0, false, 0, 0, u" 111 "},
    FaceCase{"ParameterNotANumberPastesAnew", u"abc", 100, 0, true, 1, 0, u"100"},
    FaceCase{"ParameterBeyond16BitsPastesAnew", u"70000", 100, 0, true, 1, 0, u"100"}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST_F(Holders, ABitmapTheAddInFileLacksFailsWithoutTouchingTheClipboard)
{
    auto button = m_bar->Controls()->Add(msoControlButton);
    CZmStampCommandBarControlRef ref;
    ref.CmmandBarControl(button);
    // 106 has no bitmap. The lookup comes before any use of the clipboard, so SetData is not
    // called and the user's content is not put at risk.
    EXPECT_THROW(ref.SetControlFace(106, 0), ComError);
    EXPECT_EQ(button->Parameter(), u"");
    EXPECT_EQ(m_clipboard->setDataCalls, 0);
    ExpectUserClipboard();
}

} // namespace
