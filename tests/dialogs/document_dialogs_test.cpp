// The document's approval-stamp list and the stamp information, opened through the add-in
// object's commands over documents of both host models: records written by the add-in's
// record writer and damaged ones written by hand, the icons of each kind, the layout when
// the window is resized, and the pictures of both windows.
#include "dialogs/approval_stamp_images.h"
#include "dialogs/damaged_record_image.h"
#include "dialogs/frmPropertyDocument.h"
#include "dialogs/frmStampInfo.h"

#include "addin/CZm_DocProps_Custom.h"
#include "addin/approval_stamp_records.h"
#include "addin/commandbars/face_bitmaps.h"
#include "tests/addin/host_ope.h"
#include "tests/addin/commandbars/fake_com_add_in.h"
#include "tests/addin/open_document.h"
#include "tests/addin/zm_stamp_fixture.h"
#include "tests/dialogs/form_picture_check.h"

#include "platform/text/utf.h"
#include "platform/ui/forms/scripted_user.h"
#include "platform/ui/forms/twips.h"
#include "platform/ui/qt/qt_application.h"
#include "platform/ui/qt/qt_form_display.h"
#include "platform/ui/qt/qt_form_view.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

using zm::forms::Form;
using zm::forms::ListItem;
using zm::forms::ScriptedUser;
using zm::host::HostKind;
using zmtest::Model;

// Runs the approval-stamp list and the stamp information against documents with intact or damaged
// records. Connect sets up the document, the host operation object and the add-in object in that
// order. A test then writes records, through the add-in or item by item with Write, and opens a
// window by command or builds the form itself. Windows opened by command are looked up among the
// loaded forms. A scripted user takes the place of the screen except where Qt windows are tested.
// Message boxes are counted from the end of Connect, so a test can demand that no new one
// appeared.
constexpr char16_t kSeal[] = u"seal-96.png";

class DocumentDialogs : public ZmStampTest {
protected:
    // The host operation object gets its application before the add-in is connected with it, and a
    // stamp is created and selected so that records written later carry a stamp name. A test that
    // skips this has no m_ope and no document.
    void Connect(Model model, HostKind kind)
    {
        m_model = model;
        m_doc = std::make_unique<zmtest::OpenDocument>(model, kind);
        m_ope = zmtest::MakeHostOpe(kind);
        m_ope->Setup(m_doc->App(), m_stamp.Get());
        m_stamp->Connection(m_doc->App(), zm::host::MakeHostObject<FakeComAddIn>(), m_ope.get());
        m_stamp->NewStamp(u"承認");
        m_stamp->SelectStamp(u"承認");
        // Taken last, so boxes shown while connecting do not count as new.
        m_seenBoxes = m_boxes->Shown().size();
    }
    void TearDown() override
    {
        // Only a connected test has something to disconnect. m_ope is freed at the very end
        // because the add-in was handed it as a raw pointer.
        if (m_ope)
            m_stamp->Disconnection(0);
        ZmStampTest::TearDown();
        m_ope.reset();
    }
    // Sends the records of an Ooxml document through a save and a reopening, so the list is read
    // from what was stored; the memory model is left as it is. The host operation object is then
    // set up again with the application of the reopened document.
    void SaveAndReopen()
    {
        if (m_model != Model::Ooxml)
            return;
        m_doc->Document()->Save();
        m_doc->Reopen();
        m_ope->Setup(m_doc->App(), m_stamp.Get());
    }
    // Made afresh on each call, so it follows the document that is open now, also after
    // SaveAndReopen.
    CZm_DocProps_Custom Props()
    {
        CZm_DocProps_Custom props;
        props.SetDoc(m_doc->Document());
        return props;
    }
    // One item by hand, number-coded as the records are.
    void Write(const std::u16string& name, const std::u16string& value) { Props().SetDocPropNumberString(name, value); }
    std::vector<std::u16string> NewBoxTexts() const
    {
        auto texts = BoxTexts();
        // With 2 boxes seen and 3 shown this returns the third. The minimum keeps the start within
        // the list should it have become shorter.
        return {texts.begin() + std::ptrdiff_t(std::min(m_seenBoxes, texts.size())), texts.end()};
    }
    // Returns null when no form of that name is loaded or when it is of another type. The first
    // form with the name decides.
    template <class F>
    static F* Loaded(const std::u16string& name)
    {
        for (Form* f : Form::LoadedForms())
            if (f->Name() == name)
                return dynamic_cast<F*>(f);
        return nullptr;
    }
    frmPropertyDocument& ShowList()
    {
        m_stamp->ShowDocumentProp();
        auto* form = Loaded<frmPropertyDocument>(u"frmPropertyDocument");
        // Throws because gtest's ASSERT macros need a function that returns void, and this one
        // returns a reference.
        if (!form)
            throw std::logic_error("the document list did not open");
        EXPECT_TRUE(form->IsVisible());
        return *form;
    }
    // A row's own text is its first column, the record number; the other columns are subitems
    // counted from 0.
    static std::vector<std::u16string> Numbers(const frmPropertyDocument& form)
    {
        std::vector<std::u16string> out;
        for (const ListItem& item : form.lvwApprovalStamps.ListItems())
            out.push_back(item.text);
        return out;
    }

    Model m_model = Model::Memory;
    std::unique_ptr<zmtest::OpenDocument> m_doc;
    std::unique_ptr<IZmStampOpe> m_ope;
    std::size_t m_seenBoxes = 0;
    std::shared_ptr<ScriptedUser> m_user = std::make_shared<ScriptedUser>();
    zm::system::ScopedPort<zm::forms::FormDisplay> m_display{m_user};
};

// ---- Records written by the stamp action's writer, on every host and both models.

class ListOnHosts : public DocumentDialogs, public ::testing::WithParamInterface<std::tuple<Model, HostKind>> {
protected:
    void SetUp() override
    {
        DocumentDialogs::SetUp();
        Connect(std::get<0>(GetParam()), std::get<1>(GetParam()));
    }
};

TEST_P(ListOnHosts, ListsEveryRecordNewestFirstWithItsIconAndTexts)
{
    m_stamp->StampBook().StampTrustID(u"T-77");
    m_stamp->UserBook().DocPropAddInfoTypes(u"MacAddress");
    m_stamp->UserBook().NetworkAdapterMAC(u"00-11-22-33-44-55");
    m_stamp->AddDocProps_ApprovalStamp(1025, {true, false, false, false});
    // The trust ID and the additional-information setting go into a record when it is written, so
    // clearing them here affects only records 2 and 3.
    m_stamp->StampBook().StampTrustID(u"");
    m_stamp->UserBook().DocPropAddInfoTypes(u"");
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    m_stamp->AddDocProps_ApprovalStamp(7, {false, false, true, true});
    SaveAndReopen();

    frmPropertyDocument& form = ShowList();
    const auto& columns = form.lvwApprovalStamps.ColumnHeaders();
    std::vector<std::u16string> keys, headers;
    std::vector<int> widths;
    for (const auto& c : columns) {
        keys.push_back(c.key);
        headers.push_back(c.text);
        widths.push_back(c.width);
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Seq", u"Date", u"TrustShape", u"UserName", u"Domain",
                                                 u"ComputerName", u"StampName", u"Document", u"AddInfo"}));
    EXPECT_EQ(headers, (std::vector<std::u16string>{u"   #", u"日時", u"認証スタンプID", u"ユーザー名", u"ドメイン",
                                                    u"コンピュータ名", u"スタンプ名", u"ドキュメント", u"付加情報"}));
    EXPECT_EQ(widths, (std::vector<int>{600, 1800, 1600, 1600, 1600, 1600, 1600, 2400, 3000}));

    EXPECT_EQ(Numbers(form), (std::vector<std::u16string>{u"3", u"2", u"1"}));
    const auto& rows = form.lvwApprovalStamps.ListItems();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows run from the newest: with three records row 0 is record 3 and row 2 is record 1.
        const std::int16_t s = std::int16_t(3 - r);
        SCOPED_TRACE(s);
        // List images count from 1 and the first is the mark for damaged records, so icon index 1,
        // a plain stamp, is image 2.
        EXPECT_EQ(rows[r].smallIcon, m_stamp->GetDocProps_ApprovalStampIconIndex(s) + 1);
        EXPECT_EQ(rows[r].subItems, (std::vector<std::u16string>{
                                        m_stamp->GetDocProps_ApprovalStampDate(s),
                                        m_stamp->GetDocProps_ApprovalStampTrustID(s),
                                        m_stamp->GetDocProps_ApprovalStampUser(s),
                                        m_stamp->GetDocProps_ApprovalStampDomain(s),
                                        m_stamp->GetDocProps_ApprovalStampComputerName(s),
                                        m_stamp->GetDocProps_ApprovalStampName(s),
                                        m_stamp->GetDocProps_ApprovalStampDocument(s),
                                        m_stamp->GetDocProps_ApprovalStampAddInfo(s)}));
    }
    // Row 2 is the first record written. The subitems leave out the number column: 1 is the trust
    // ID, 5 the stamp name, 7 the additional information.
    EXPECT_EQ(rows[2].subItems[1], u"T-77");
    EXPECT_EQ(rows[2].subItems[5], u"承認");
    EXPECT_EQ(rows[2].subItems[7], u"MacAddress[00-11-22-33-44-55]");
    EXPECT_EQ(rows[1].smallIcon, 2);   // a plain stamp
    EXPECT_EQ(rows[1].subItems[1], u"");
    EXPECT_EQ(form.lblUnreadRecords.Caption(), u"");
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});

    // OK closes it; the next showing reads the document afresh.
    ScriptedUser::Click(form, u"cmdOK");
    EXPECT_FALSE(form.IsLoaded());
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    EXPECT_EQ(Numbers(ShowList()), (std::vector<std::u16string>{u"4", u"3", u"2", u"1"}));
}

TEST_P(ListOnHosts, ADocumentWithoutRecordsOrWithOneListsThatMany)
{
    EXPECT_EQ(Numbers(ShowList()), std::vector<std::u16string>{});
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    SaveAndReopen();
    EXPECT_EQ(Numbers(ShowList()), std::vector<std::u16string>{u"1"});
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
}

INSTANTIATE_TEST_SUITE_P(Hosts, ListOnHosts,
                         ::testing::Combine(::testing::Values(Model::Memory, Model::Ooxml),
                                            ::testing::Values(HostKind::Word, HostKind::Excel, HostKind::PowerPoint)),
                         zmtest::ModelAndKind);

// ---- Icons: the stored icon item of the middle one of three records.

struct IconCase {
    const char* name;
    std::u16string item;   // "" leaves it missing
    // Position in the list's small icons, counted from 1.
    int image;
    int face;              // the stamp button's face it shows; 0 for the damaged-record mark
};

class IconOfKind : public DocumentDialogs, public ::testing::WithParamInterface<IconCase> {};

// Only record 2 is altered, and its neighbours are checked too: one bad icon item must not disturb
// the rows around it, raise an error box or bring up the note about unread records.
TEST_P(IconOfKind, ShowsTheKindsFaceOrTheDamagedMarkAndGoesOn)
{
    Connect(Model::Memory, HostKind::Word);
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    if (GetParam().item.empty())
        Props().DeleteIfExisting(u"@#SII2");
    else
        Write(u"@#SII2", GetParam().item);

    frmPropertyDocument& form = ShowList();
    ASSERT_EQ(Numbers(form), (std::vector<std::u16string>{u"3", u"2", u"1"}));
    const int image = form.lvwApprovalStamps.ListItems()[1].smallIcon;
    EXPECT_EQ(image, GetParam().image);
    const auto& pictures = form.lvwApprovalStamps.SmallIcons();
    ASSERT_EQ(pictures.size(), 7u);
    const auto expected = GetParam().face ? FaceBitmap(GetParam().face) : DamagedRecordImage();
    // The image number counts from 1 and the vector from 0: VersionUp shows image 4, which is
    // pictures[3] and face 122.
    EXPECT_TRUE(std::ranges::equal(pictures[std::size_t(image - 1)], expected));
    EXPECT_EQ(form.lvwApprovalStamps.ListItems()[0].smallIcon, 2);
    EXPECT_EQ(form.lvwApprovalStamps.ListItems()[2].smallIcon, 2);
    EXPECT_EQ(form.lblUnreadRecords.Caption(), u"");
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
}

// Stored values 1 to 6 give image value + 1 and face value + 119, so 3 gives image 4 and face 122.
// The other items, whether missing, not a number, 0, 7, negative or too large, give image 1. 32767
// is the largest signed 16-bit number and 99999 lies beyond it.
INSTANTIATE_TEST_SUITE_P(Items, IconOfKind, ::testing::Values(
    IconCase{"Plain", u"1", 2, 120},
    IconCase{"Protect", u"2", 3, 121},
    IconCase{"VersionUp", u"3", 4, 122},
    IconCase{"ProtectAndVersionUp", u"4", 5, 123},
    IconCase{"VersionUpProtect", u"5", 6, 124},
    IconCase{"ProtectAndVersionUpProtect", u"6", 7, 125},
    IconCase{"Zero", u"0", 1, 0},
    IconCase{"Missing", u"", 1, 0},
    IconCase{"NoNumber", u"abc", 1, 0},
    IconCase{"Seven", u"7", 1, 0},
    IconCase{"Negative", u"-1", 1, 0},
    IconCase{"Largest", u"32767", 1, 0},
    IconCase{"OutOfRange", u"99999", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The count the document claims.

struct CountCase {
    const char* name;
    std::u16string count;        // "@#SCX" written over the two real records
    std::vector<std::u16string> rows;
    std::u16string note;         // "" for none
};

class CountOfRecords : public DocumentDialogs, public ::testing::WithParamInterface<CountCase> {};

// The claimed count is only an upper bound: the records that exist below it are listed, and the
// note states how many of the claimed ones were not found. A claim lower than the truth lists the
// older records alone, without a note.
TEST_P(CountOfRecords, ListsTheRecordsThereAndSaysHowManyCouldNotBeRead)
{
    Connect(Model::Memory, HostKind::Excel);
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    Write(u"@#SCX", GetParam().count);
    frmPropertyDocument& form = ShowList();
    EXPECT_EQ(Numbers(form), GetParam().rows);
    EXPECT_EQ(form.lblUnreadRecords.Caption(), GetParam().note);
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
}

// Two records exist, so 32767 leaves 32765 unread and 5 leaves 3. With 1 only record 1 is listed.
// 40000 does not fit a signed 16-bit number and is treated like text and negative numbers: no
// rows, no note.
INSTANTIATE_TEST_SUITE_P(Counts, CountOfRecords, ::testing::Values(
    CountCase{"Largest", u"32767", {u"2", u"1"},
              u"記録数 32767 件のうち 32765 件はドキュメントに見つからず、表示できませんでした。"},
    CountCase{"ThreeMore", u"5", {u"2", u"1"}, u"記録数 5 件のうち 3 件はドキュメントに見つからず、表示できませんでした。"},
    CountCase{"Fewer", u"1", {u"1"}, u""},
    CountCase{"Negative", u"-4", {}, u""},
    CountCase{"OutOfRange", u"40000", {}, u""},
    CountCase{"NoNumber", u"many", {}, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentDialogs, WithoutTheAddInObjectTheLoadReportsAndTheWindowStillOpens)
{
    // This form is not given the add-in object through BuildForm, so Form_Load fails. The nine
    // columns are there all the same, and the error is shown as a box that names the procedure.
    frmPropertyDocument form;
    form.Show();
    EXPECT_TRUE(form.IsVisible());
    EXPECT_EQ(form.lvwApprovalStamps.ColumnHeaders().size(), 9u);
    EXPECT_TRUE(form.lvwApprovalStamps.ListItems().empty());
    auto texts = BoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(u"frmPropertyDocument.Form_Load"), std::u16string::npos) << zm::text::ToUtf8(texts[0]);
    frmStampInfo info;
    info.Show();
    texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find(u"frmStampInfo.Form_Load"), std::u16string::npos) << zm::text::ToUtf8(texts[1]);
}

// ---- Layout.

struct Layout {
    // The widths and okLeft follow the window's width; the heights and both tops follow its
    // height.
    int tabWidth, tabHeight, listWidth, listHeight, okLeft, okTop, noteTop;
    bool operator==(const Layout&) const = default;
};

Layout LayoutOf(const frmPropertyDocument& f)
{
    return {f.tabProperty.Width(), f.tabProperty.Height(), f.lvwApprovalStamps.Width(), f.lvwApprovalStamps.Height(),
            f.cmdOK.Left(), f.cmdOK.Top(), f.lblUnreadRecords.Top()};
}

TEST_F(DocumentDialogs, ResizingFollowsTheEdgesAndShrinkingBelowTheMarginsClamps)
{
    Connect(Model::Memory, HostKind::Word);
    frmPropertyDocument& form = ShowList();
    // Measured at the size the form opens with and used as the base for the comparisons below.
    const Layout design = LayoutOf(form);
    const int w = form.Width(), h = form.Height();

    // Each measure changes by exactly the amount added to the window, 1500 across and 900 down,
    // since the margins stay fixed.
    form.Resize(w + 1500, h + 900);
    EXPECT_EQ(LayoutOf(form), (Layout{design.tabWidth + 1500, design.tabHeight + 900, design.listWidth + 1500,
                                      design.listHeight + 900, design.okLeft + 1500, design.okTop + 900,
                                      design.noteTop + 900}));
    // Dragged by the user: the client area, the frame is the window's.
    form.UserResize(form.ScaleWidth() - 1500, form.ScaleHeight() - 900);
    EXPECT_EQ(LayoutOf(form), design);

    // Smaller than the margins, so plain subtraction would give negative sizes; they are held at 0
    // instead, and the client height too.
    form.Resize(200, 200);
    EXPECT_EQ(LayoutOf(form), (Layout{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(form.ScaleHeight(), 0);
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
    // Back at the old size the old layout returns, so the clamped zeros must not become the base
    // of the next calculation.
    form.Resize(w, h);
    EXPECT_EQ(LayoutOf(form), design);
}

TEST_F(DocumentDialogs, TheListOpensCentredOnTheScreen)
{
    Connect(Model::Memory, HostKind::Word);
    frmPropertyDocument& form = ShowList();
    // The lower bound of 0 keeps a window larger than the screen from starting at a negative
    // position; the small-screen test reaches that case.
    EXPECT_EQ(form.Left(), std::max(0, (Form::ScreenWidth() - form.Width()) / 2));
    EXPECT_EQ(form.Top(), std::max(0, (Form::ScreenHeight() - form.Height()) / 2));
}

// A user whose screen is smaller than either window.
class SmallScreenUser : public ScriptedUser {
public:
    int ScreenWidthPixels() const override { return 320; }
    int ScreenHeightPixels() const override { return 200; }
};

TEST_F(DocumentDialogs, OnASmallScreenTheListStartsAtTheCornerAndTheInformationStaysCentred)
{
    Connect(Model::Memory, HostKind::Word);
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    // Covers m_display until the test ends, so both windows are placed on the small screen.
    zm::system::ScopedPort<zm::forms::FormDisplay> small(std::make_shared<SmallScreenUser>());
    frmPropertyDocument& list = ShowList();
    EXPECT_EQ(list.Left(), 0);
    EXPECT_EQ(list.Top(), 0);
    frmStampInfo info;
    info.BuildForm(m_stamp.Get());
    info.nSeq(1);
    info.Show();
    // The same formula as for the list but without the lower bound of 0, so a window wider than
    // the screen starts left of it.
    EXPECT_EQ(info.Left(), (Form::ScreenWidth() - info.Width()) / 2);
    EXPECT_EQ(info.Top(), (Form::ScreenHeight() - info.Height()) / 2);
    EXPECT_LT(info.Left(), 0);
    // The form is the test's own here, so it is also unloaded and removed here, while the small
    // display is still in place.
    info.Unload();
    info.RemoveForm();
}

// ---- Stamp information for the selected stamp picture.

class InfoOnHosts : public DocumentDialogs, public ::testing::WithParamInterface<std::tuple<Model, HostKind>> {
protected:
    void SetUp() override
    {
        DocumentDialogs::SetUp();
        Connect(std::get<0>(GetParam()), std::get<1>(GetParam()));
    }
    // A stamp picture put by the host operation object and recorded as the action does.
    ComPtr<zm::host::IShape> Stamp(const ApprovalStampKind& kind)
    {
        m_stamp->StampInline(false);   // an inline picture has no shape id to find it by
        auto shape = m_ope->DoStamp(zm::text::FromUtf8(std::string(ZM_OFFICE_DATA) + "/") + kSeal,
                                    u"Perlinde.dom.yamada.承認");
        EXPECT_TRUE(shape);
        // The record is given the shape's id, which is what links a selected picture to its record
        // later.
        m_stamp->AddDocProps_ApprovalStamp(m_ope->GetShapeID(shape), kind);
        return shape;
    }
    frmStampInfo* Info() { return Loaded<frmStampInfo>(u"frmStampInfo"); }
    // Name and value of each line; a line without a subitem counts as having an empty value.
    static std::vector<std::pair<std::u16string, std::u16string>> Rows(const frmStampInfo& f)
    {
        std::vector<std::pair<std::u16string, std::u16string>> out;
        for (const ListItem& item : f.lvwStampInfo.ListItems())
            out.emplace_back(item.text, item.subItems.empty() ? u"" : item.subItems[0]);
        return out;
    }
};

TEST_P(InfoOnHosts, ShowsTheRecordOfTheSelectedStampColouredByItsTrustID)
{
    m_stamp->StampBook().StampTrustID(u"T-77");
    auto first = Stamp({true, false, false, false});
    m_stamp->StampBook().StampTrustID(u"");
    auto second = Stamp({});
    ASSERT_TRUE(first && second);

    // The older stamp is selected although a newer one exists, so the record has to be found by
    // the selection and not by being the last.
    first->Select(true);
    m_stamp->ShowStampInfo();
    frmStampInfo* info = Info();
    ASSERT_TRUE(info) << zm::text::ToUtf8(NewBoxTexts().empty() ? u"" : NewBoxTexts().back());
    EXPECT_TRUE(info->IsVisible());
    EXPECT_EQ(info->nSeq(), 1);
    using Row = std::pair<std::u16string, std::u16string>;
    EXPECT_EQ(Rows(*info), (std::vector<Row>{
                               {u" No.", u"1"},
                               {u"日時", m_stamp->GetDocProps_ApprovalStampDate(1)},
                               {u"認証スタンプID", u"T-77"},
                               {u"ユーザー名", m_stamp->UserName()},
                               {u"ドメイン", m_stamp->DomainName()},
                               {u"コンピュータ名", m_stamp->ComputerName()},
                               {u"スタンプ名", u"承認"},
                               {u"ドキュメント", m_ope->ActiveContentsName()},
                               {u"付加情報", u""}}));
    const auto& items = info->lvwStampInfo.ListItems();
    // Only the number line carries an icon; 0 means none.
    EXPECT_EQ(items[0].smallIcon, m_stamp->GetDocProps_ApprovalStampIconIndex(1) + 1);
    EXPECT_TRUE(std::all_of(items.begin() + 1, items.end(), [](const ListItem& i) { return i.smallIcon == 0; }));
    // Colours hold blue, green and red from the high byte down: 0xBEFFFF is blue 190, green 255,
    // red 255, the light yellow of a record with a trust ID.
    EXPECT_EQ(info->lvwStampInfo.BackColor(), 0xBEFFFFu);
    EXPECT_EQ(info->lvwStampInfo.ForeColor(), 0u);
    const auto& columns = info->lvwStampInfo.ColumnHeaders();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].text, u"プロパティ名");
    EXPECT_EQ(columns[1].text, u"内容");
    // The columns take 40 and 60 percent of the list's width less 100 twips, each cut to whole
    // twips.
    EXPECT_EQ(columns[0].width, int((info->lvwStampInfo.Width() - 100) * 0.4));
    EXPECT_EQ(columns[1].width, int((info->lvwStampInfo.Width() - 100) * 0.6));

    // The other stamp, without trust ID: the window is loaded anew, on white.
    second->Select(true);
    m_stamp->ShowStampInfo();
    // Looked up again because the earlier pointer belongs to the previous loading of the form.
    info = Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->nSeq(), 2);
    EXPECT_EQ(Rows(*info)[0].second, u"2");
    EXPECT_EQ(Rows(*info)[2].second, u"");
    EXPECT_EQ(info->lvwStampInfo.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});

    ScriptedUser::Click(*info, u"cmdOK");
    EXPECT_FALSE(info->IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Hosts, InfoOnHosts,
                         ::testing::Combine(::testing::Values(Model::Memory, Model::Ooxml),
                                            ::testing::Values(HostKind::Word, HostKind::Excel, HostKind::PowerPoint)),
                         zmtest::ModelAndKind);

TEST_F(DocumentDialogs, DisconnectionClosesBothWindows)
{
    Connect(Model::Memory, HostKind::Word);
    ShowList();
    m_stamp->Disconnection(0);
    // Leaves TearDown nothing to disconnect a second time.
    m_ope.reset();
    EXPECT_FALSE(Loaded<frmPropertyDocument>(u"frmPropertyDocument"));
}

// ---- In a window of the window system (offscreen here).

TEST_F(DocumentDialogs, InAWindowDraggingTheFrameLaysTheListOutAndTheColoursShow)
{
    // Qt needs its application object before the first widget is made.
    ASSERT_TRUE(zm::ui::qt::EnsureApplication());
    Connect(Model::Memory, HostKind::Word);
    m_stamp->StampBook().StampTrustID(u"T-77");
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    auto qt = std::make_shared<zm::ui::qt::QtFormDisplay>();
    // Replaces the scripted user, so forms shown from here on get Qt widgets.
    zm::system::ScopedPort<zm::forms::FormDisplay> windows(qt);

    frmPropertyDocument& list = ShowList();
    zm::ui::qt::QtFormView& view = *qt->ViewOf(list);
    const int dpi = view.Dpi();
    const Layout design = LayoutOf(list);
    QWidget* window = view.Window();
    // Done on the Qt widget, in pixels, as dragging the frame would do it; the form has to learn
    // of the new size from its window.
    window->resize(window->width() + 100, window->height() + 60);
    // Lets Qt deliver what is still queued before the layout is read.
    QApplication::processEvents();
    // An inch is 1440 twips, so at 96 dpi 100 pixels are 1500 twips and 60 are 900.
    const int dx = zm::forms::PixelsToTwips(100, dpi), dy = zm::forms::PixelsToTwips(60, dpi);
    EXPECT_EQ(LayoutOf(list).okLeft, design.okLeft + dx);
    EXPECT_EQ(LayoutOf(list).listHeight, design.listHeight + dy);
    EXPECT_EQ(view.WidgetOf(list.lvwApprovalStamps)->width(), zm::forms::TwipsToPixels(list.lvwApprovalStamps.Width(), dpi));
    EXPECT_EQ(NewBoxTexts(), std::vector<std::u16string>{});
    list.Unload();

    frmStampInfo info;
    info.BuildForm(m_stamp.Get());
    info.nSeq(1);
    info.Show();
    QWidget* infoList = qt->ViewOf(info)->WidgetOf(info.lvwStampInfo);
    EXPECT_EQ(infoList->palette().color(QPalette::Base), QColor(255, 255, 190));
    EXPECT_EQ(infoList->palette().color(QPalette::Text), QColor(0, 0, 0));
    info.Unload();
    info.RemoveForm();
}

// ---- Pictures, for a reviewer's eye and the layout check.

TEST_F(DocumentDialogs, PicturesHaveNoLayoutFaults)
{
    Connect(Model::Ooxml, HostKind::Excel);
    m_stamp->StampBook().StampTrustID(u"認証-0001");
    m_stamp->UserBook().DocPropAddInfoTypes(u"MacAddress");
    m_stamp->UserBook().NetworkAdapterMAC(u"00-11-22-33-44-55");
    m_stamp->AddDocProps_ApprovalStamp(3, {true, false, false, false});
    m_stamp->StampBook().StampTrustID(u"");
    m_stamp->UserBook().DocPropAddInfoTypes(u"");
    m_stamp->AddDocProps_ApprovalStamp(5, {false, false, true, false});
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    // 9 is outside the stored values 1 to 6, so record 2 gets the damaged mark, and a claimed
    // count of 5 over three records brings up the note about the 2 that are not there.
    Write(u"@#SII2", u"9");
    Write(u"@#SCX", u"5");
    frmPropertyDocument& list = ShowList();
    ExpectFormPicture(list, "frmPropertyDocument");
    list.Resize(list.Width() + 3000, list.Height() + 1200);
    ExpectFormPicture(list, "frmPropertyDocument-enlarged");

    Write(u"@#SCX", u"3");
    Write(u"@#IDB1", u"3");
    auto shape = m_ope->GetSelectOneObject();
    // The picture shows record 1 whatever is selected: nSeq as the command sets it.
    frmStampInfo info;
    info.BuildForm(m_stamp.Get());
    info.nSeq(1);
    ExpectFormPicture(info, "frmStampInfo");
    info.RemoveForm();
}

} // namespace
