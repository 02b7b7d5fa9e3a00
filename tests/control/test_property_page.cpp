// The control's property page as a model: dialog 107, its lists, loading from the first control,
// the dirty protocol with the page site, and Apply to every selected control.
#include "control_fixture.h"

#include "control/ImpreskPpg.h"

#include "platform/ui/scripted_message_box.h"

namespace {

// Drives the property page as a model, with no window: SetItemText, SetSelection and Click stand
// in for the user. Open hands over the site, then the selected controls, and activates the page,
// which loads the first control's values into its items. Edits are reported to the site, and the
// recording site keeps the flags in order. Apply carries the values back to the selected controls
// by their puts, and a refused put ends in the scripted message box.
class RecordingPageSite : public ComObject<IPropertyPageSite> {
public:
    std::vector<std::uint32_t> status;
    HRESULT OnStatusChange(std::uint32_t flags) override
    {
        status.push_back(flags);
        return S_OK;
    }
    HRESULT GetLocaleID(LCID* lcid) override
    {
        *lcid = 0x0411;
        return S_OK;
    }
};

struct PageTest : ControlTest {
    ComPtr<ImpreskPpg> page = ComPtr<ImpreskPpg>::Attach(new ImpreskPpg());
    ComPtr<RecordingPageSite> site = ComPtr<RecordingPageSite>::Attach(new RecordingPageSite());
    std::shared_ptr<zm::ui::ScriptedMessageBox> boxes = std::make_shared<zm::ui::ScriptedMessageBox>();
    // Must follow boxes, since members are built in the order declared. The port that was current
    // is kept for the destructor to put back, so later tests do not meet this one's boxes.
    std::shared_ptr<zm::ui::MessageBoxPort> previousBoxes = zm::ui::MessageBoxPort::SetCurrent(boxes);

    ~PageTest() override { zm::ui::MessageBoxPort::SetCurrent(previousBoxes); }

    void Open(std::vector<IUnknown*> objects)
    {
        page->SetPageSite(site.Get());
        page->SetObjects(objects);
        const zm::gdi::Rect rect{0, 0, 409, 402};
        // A failed ASSERT leaves Open only; the calling test runs on with a page that is not
        // active.
        ASSERT_EQ(page->Activate(1, &rect, false), S_OK);
    }
    // Going through IImpreskCtl picks one IUnknown. A class that inherits several COM interfaces
    // has one under each, and a direct conversion would be ambiguous.
    IUnknown* Unknown(ImpreskCtl* c) { return static_cast<IImpreskCtl*>(c); }
};

TEST_F(PageTest, TemplateAndPageInformation)
{
    const auto& dialog = ImpreskPpg::Dialog107();
    EXPECT_EQ(dialog.width, 273);
    EXPECT_EQ(dialog.height, 268);
    EXPECT_EQ(dialog.items.size(), 37u);
    // Checking the second and the last item pins the order of the template, which the count alone
    // would not.
    EXPECT_EQ(dialog.items[1].id, ImpreskPpg::IDC_STAMPTYPE);
    EXPECT_EQ(dialog.items.back().id, ImpreskPpg::IDC_WATERMARKTITLE);
    PROPPAGEINFO info;
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.title, u"General");
    EXPECT_EQ(info.helpFile, u"Help File Name");
    EXPECT_EQ(info.docString, u"Your Help String");
}

TEST_F(PageTest, LoadShowsTheFirstControlAndMarksThePageClean)
{
    ctl->put_StampCaption(u"X;Y");
    ctl->put_FrameCornerRoundRate(-3);
    ctl->put_StampWidth(1234.6f);
    Open({Unknown(ctl.Get())});
    EXPECT_EQ(page->ListItems(ImpreskPpg::IDC_FRAMESHAPE),
              (std::vector<std::u16string>{u"0 - Null", u"1 - Round", u"2 - RoundRect", u"3 - Rect"}));
    // Positions count from 0 and match the enum values, so type 7 selects the last of the eight
    // entries.
    EXPECT_EQ(page->Selection(ImpreskPpg::IDC_STAMPTYPE), 7);
    EXPECT_EQ(page->Selection(ImpreskPpg::IDC_FRAMESHAPE), 1);
    EXPECT_EQ(page->Selection(ImpreskPpg::IDC_BACKGROUNDPICTUREMODE), 1);
    // The control separates caption lines by a semicolon, the edit box by CR LF; Apply turns them
    // back.
    EXPECT_EQ(page->ItemText(ImpreskPpg::IDC_STAMPCAPTION), u"X\r\nY");
    EXPECT_EQ(page->ItemText(ImpreskPpg::IDC_FRAMECORNERROUNDRATE), u"-3");
    // The fraction is dropped, not rounded: 1234.6 shows as 1234.
    EXPECT_EQ(page->ItemText(ImpreskPpg::IDC_STAMPWIDTH), u"1234");
    EXPECT_EQ(page->ItemText(ImpreskPpg::IDC_FRAMEWIDTH), u"50");
    EXPECT_TRUE(page->IsChecked(ImpreskPpg::IDC_STAMPCAPTIONFONTAUTOSCALE));
    EXPECT_FALSE(page->IsChecked(ImpreskPpg::IDC_WATERMARK));
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    // Filling the items must not look like editing, so the site hears CLEAN once and no DIRTY
    // before it.
    EXPECT_EQ(site->status, std::vector<std::uint32_t>{PROPPAGESTATUS_CLEAN});
}

TEST_F(PageTest, AnEditMarksDirtyAndApplyWritesEveryControl)
{
    ctl->put_StampCaption(u"X;Y");
    // The second control starts with another caption than the first, so equal results below must
    // come from Apply.
    auto second = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    Open({Unknown(ctl.Get()), Unknown(second.Get())});
    page->SetItemText(ImpreskPpg::IDC_STAMPCAPTION, page->ItemText(ImpreskPpg::IDC_STAMPCAPTION) + u"\r\nZ");
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    EXPECT_EQ(site->status.back(), PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE);
    // A lone line feed becomes a semicolon and a lone carriage return vanishes, giving a;bc, while
    // the CR LF pairs above make one semicolon each.
    page->SetItemText(ImpreskPpg::IDC_STAMPNAME, u"a\nb\rc");
    // An emptied number box applies as 0, and 12.7 below applies as 12.
    page->SetItemText(ImpreskPpg::IDC_FRAMECORNERROUNDRATE, u"");
    page->SetItemText(ImpreskPpg::IDC_FRAMEWIDTH, u"12.7");
    page->SetSelection(ImpreskPpg::IDC_STAMPTYPE, 3);
    page->Click(ImpreskPpg::IDC_WATERMARK);

    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    for (ImpreskCtl* c : {ctl.Get(), second.Get()}) {
        BSTR caption, name;
        std::int16_t rate = -1;
        float frame = 0;
        ImpreskType type{};
        std::int32_t watermark = 0;
        c->get_StampCaption(&caption);
        c->get_StampName(&name);
        c->get_FrameCornerRoundRate(&rate);
        c->get_FrameWidth(&frame);
        c->get_StampType(&type);
        c->get_Watermark(&watermark);
        EXPECT_EQ(caption, u"X;Y;Z");
        EXPECT_EQ(name, u"a;bc");
        EXPECT_EQ(rate, 0);
        EXPECT_EQ(frame, 12.0f);
        EXPECT_EQ(type, imkTypeName);
        EXPECT_EQ(watermark, 1);
    }
    EXPECT_TRUE(boxes->Shown().empty());
}

TEST_F(PageTest, TypeOutsideTheListSelectsNothingAndAppliesMinusOne)
{
    ctl->put_StampType(ImpreskType(9));
    Open({Unknown(ctl.Get())});
    EXPECT_EQ(page->Selection(ImpreskPpg::IDC_STAMPTYPE), -1);
    // The user's choice is held to the list alike.
    for (int position : {8, -2}) {
        // A valid entry is selected first, so the -1 comes from the position under test and not
        // from the round before.
        page->SetSelection(ImpreskPpg::IDC_STAMPTYPE, 7);
        page->SetSelection(ImpreskPpg::IDC_STAMPTYPE, position);
        EXPECT_EQ(page->Selection(ImpreskPpg::IDC_STAMPTYPE), -1) << position;
    }
    ASSERT_EQ(page->Apply(), S_OK);
    ImpreskType type{};
    ctl->get_StampType(&type);
    // Apply does not skip an empty selection: -1 is written as the type, and the former 9 is gone.
    EXPECT_EQ(type, ImpreskType(-1));
}

TEST_F(PageTest, RefusedPutsAreEachShownAndThePageStaysDirty)
{
    Open({Unknown(ctl.Get())});
    ComPtr<RecordingSink> sink = Advise();
    sink->refuse = true;
    page->SetItemText(ImpreskPpg::IDC_STAMPNAME, u"拒否");
    // Only the name was edited, yet 18 puts are refused, because Apply writes all the page's
    // values and goes on after a refusal. It then reports failure and leaves the page dirty.
    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    // Every value of the page was refused, one box each.
    ASSERT_EQ(boxes->Shown().size(), 18u);
    EXPECT_EQ(boxes->Shown()[0].title, u"Error");
    EXPECT_EQ(boxes->Shown()[0].icon, zm::ui::MsgBoxIcon::Exclamation);
    BSTR name;
    ctl->get_StampName(&name);
    EXPECT_EQ(name, u"Corvane");
}

TEST_F(PageTest, DeactivatedPageAppliesNothing)
{
    Open({Unknown(ctl.Get())});
    page->Deactivate();
    // Applying a page that is not active counts as success, not as an error.
    EXPECT_EQ(page->Apply(), S_OK);
    BSTR name;
    ctl->get_StampName(&name);
    EXPECT_EQ(name, u"Corvane");
}

} // namespace
