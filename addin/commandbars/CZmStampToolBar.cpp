/*
 * Builds, refreshes and removes the add-in's toolbar in the host and passes its clicks on to the
 * add-in object. BuildToolBar stores that object, looks for the bar by name, replaces one that
 * lacks the stamp-information button, and hands the controls to their event references, which
 * connect the handlers. The refresh methods then fill the combo box, set the stamp button's face
 * and apply the user settings. Until a build has run, ZmStamp() raises and the steps that need it
 * are skipped, while the search for the bar goes through m_owner and does not depend on a build.
 */
#include "addin/commandbars/CZmStampToolBar.h"

#include "addin/CZmStamp.h"
#include "addin/commandbars/CZmStampCommandBarControlRef.h"
#include "addin/commandbars/bar_steps.h"
#include "addin/commandbars/command_enabling.h"
#include "host/commandbars/command_bars.h"
#include "host/object_model/office_constants.h"
#include "stampbook/CZmStampError.h"
#include "platform/text/utf.h"

using zm::host::ICommandBar;
using zm::host::ICommandBarButton;
using zm::host::ICommandBarComboBox;
using zm::host::ICommandBarControl;

namespace {

constexpr const char16_t* kBuildLocation = u"CZmStampToolBar.BuildToolBar";
// The build gives this tag to the stamp button and RefreshStampIcon finds the button by it, so
// both must use the same text.
constexpr const char16_t* kStampTag = u"@STAMP";
// Also the mark of a current toolbar: BuildToolBar takes a bar without this tag for an old one and
// replaces it.
constexpr const char16_t* kStampInfoTag = u"@STAMP-INFO";
// Holds only until RefreshStampIcon sets the face numbered by StampPictureID.
constexpr std::int16_t kStampBitmapWhenBuilt = 100;
constexpr std::int32_t kComboBoxWidth = 200;

} // namespace

// The handlers call ZmStamp() at the time of the click, so they can be made before any build and
// follow the object of the latest BuildToolBar. They capture this, so the toolbar object must stay
// at its address.
CZmStampToolBar::CZmStampToolBar(CZmStamp& owner)
    : m_owner(owner),
      m_cmdStamp([this](ICommandBarButton&) { m_cmdStamp_Click(); }),
      m_cmboxStamps([this](ICommandBarComboBox& ctrl) { m_cmboxStamps_Change(ctrl); }),
      m_cmdStampProp([this](ICommandBarButton&) { ZmStamp().ShowStampProp(); }),
      m_cmdUserProp([this](ICommandBarButton&) { ZmStamp().ShowUserProp(); }),
      m_cmdDocumentProp([this](ICommandBarButton&) { ZmStamp().ShowDocumentProp(); }),
      m_cmdStampInfo([this](ICommandBarButton&) { ZmStamp().ShowStampInfo(); }),
      m_cmdUnprotect([this](ICommandBarButton&) { ZmStamp().Unprotect(); }),
      m_cmdProtect([this](ICommandBarButton&) { ZmStamp().Protect(); }),
      m_cmdHelp([this](ICommandBarButton&) { ZmStamp().ShowHelp(); })
{
}

// Destroying the event references disconnects their sinks; the toolbar itself is not deleted here
// and stays in the host.
CZmStampToolBar::~CZmStampToolBar() = default;

CZmStamp& CZmStampToolBar::ZmStamp() const
{
    if (!m_objZmStamp)
        throw ComError(kErrObjectVariableNotSet, u"The toolbar has not been built by the add-in object.",
                       u"CZmStampToolBar");
    return *m_objZmStamp;
}

void CZmStampToolBar::BuildToolBar(CZmStamp& objZmStamp)
{
    // The step under way, appended to the location in the error box: a failure at the row numbered
    // 112 is reported as CZmStampToolBar.BuildToolBar112.
    std::int16_t execPoint = 0;
    ComPtr<zm::host::ICOMAddIn> objAddIn;
    try {
        // Stored before anything that can fail, so the handlers have their object even when the
        // build ends early.
        m_objZmStamp = &objZmStamp;
        // Read outside statement, so a failure here ends the build: whether to skip errors is not
        // known yet.
        const bool bIgnoreError = objZmStamp.UserBook().IgnoreErrorBuildToolbar();
        // Each statement of the build: skipped on failure when the user settings say
        // so, else the failure ends the build.
        auto statement = [&](auto&& body) {
            try {
                body();
            } catch (const ComError&) {
                if (!bIgnoreError)
                    throw;
            }
        };
        if (!m_objCommandBarRef)
            m_objCommandBarRef = std::make_unique<CZmStampCommandBarRef>();
        CZmStampCommandBarRef& holder = *m_objCommandBarRef;

        // Searched anew on each build, as the bar may come from an earlier run. No match gives the
        // holder an empty reference, which leads to the creation below.
        statement([&] { holder.CmmandBar(FindCommandBar(kToolBarName)); });
        execPoint = 1;
        bool bRebuild = false;
        std::int32_t nRowIndex = 0, nTop = 0, nLeft = 0, nPosition = 0;
        if (holder.CmmandBar()) {
            execPoint = 2;
            ComPtr<ICommandBarControl> ctrl;
            // A search that fails and is skipped leaves ctrl empty, so the bar is then rebuilt as
            // if the button were missing.
            statement([&] { ctrl = holder.CmmandBar()->FindControl(kStampInfoTag); });
            if (!ctrl) {
                // A toolbar of an earlier make: built anew where it was.
                bRebuild = true;
                execPoint = 3;
                // The place has to be read before RemoveToolBar, because the deleted bar can no
                // longer give it.
                statement([&] { nRowIndex = holder.CmmandBar()->RowIndex(); });
                statement([&] { nTop = holder.CmmandBar()->Top(); });
                statement([&] { nLeft = holder.CmmandBar()->Left(); });
                statement([&] { nPosition = holder.CmmandBar()->Position(); });
                execPoint = 4;
                RemoveToolBar();
                // Emptying the holder is what makes the next block create a new bar.
                holder.CmmandBar(nullptr);
            } else {
                execPoint = 5;
            }
        }
        execPoint = 6;
        if (!holder.CmmandBar()) {
            execPoint = 7;
            statement([&] { holder.CmmandBar(HostCommandBars()->Add()); });
            statement([&] { holder.CmmandBar()->SetPosition(zm::host::msoBarTop); });
            statement([&] { holder.CmmandBar()->SetVisible(true); });
            // FindCommandBar goes by this name; without it later builds, removals and icon
            // refreshes would not find the bar.
            statement([&] { holder.CmmandBar()->SetName(kToolBarName); });
        }
        if (bRebuild) {
            execPoint = 8;
            // The new bar was docked at the top just above; the saved values put it back where the
            // old one was.
            statement([&] { holder.CmmandBar()->SetRowIndex(nRowIndex); });
            statement([&] { holder.CmmandBar()->SetTop(nTop); });
            statement([&] { holder.CmmandBar()->SetLeft(nLeft); });
            statement([&] { holder.CmmandBar()->SetPosition(nPosition); });
        }

        objAddIn = objZmStamp.hostAddIn();
        struct Row {
            std::int16_t execPoint;
            const char16_t* tag;
            const char16_t* caption;
            std::int16_t bitmap;
            std::function<void(const ComPtr<ICommandBarControl>&)> keep;
        };
        // Controls are added in the order of the rows. The number 111 also selects the combo box
        // in the loop below, so renumbering that row means changing the test there too.
        const Row rows[] = {
            {110, kStampTag, u"スタンプ", kStampBitmapWhenBuilt, [&](auto& c) { m_cmdStamp.Set(c); }},
            {111, u"@STAMPS", u"スタンプ選択", 0, [&](auto& c) { m_cmboxStamps.Set(c); }},
            {112, u"@STAMP-PROP", u"スタンプ プロパティ", 200, [&](auto& c) { m_cmdStampProp.Set(c); }},
            {113, u"@USER-PROP", u"ユーザ プロパティ", 201, [&](auto& c) { m_cmdUserProp.Set(c); }},
            {114, u"@DOCUMENT-PROP", u"ドキュメント プロパティ", 202, [&](auto& c) { m_cmdDocumentProp.Set(c); }},
            {115, kStampInfoTag, u"捺印スタンプ 情報", 302, [&](auto& c) { m_cmdStampInfo.Set(c); }},
            {116, u"@UNPROTECT", u"スタンプ保護の解除", 300, [&](auto& c) { m_cmdUnprotect.Set(c); }},
            {117, u"@PROTECT", u"スタンプ保護", 301, [&](auto& c) { m_cmdProtect.Set(c); }},
            {118, u"@HELP", u"Perlinde ヘルプ", 900, [&](auto& c) { m_cmdHelp.Set(c); }},
        };
        for (const Row& row : rows) {
            execPoint = row.execPoint;
            const bool bComboBox = row.execPoint == 111;
            // Adding and keeping form one statement: if AddControl fails and is skipped, keep is
            // not called and the event reference holds what it held before.
            statement([&] {
                row.keep(holder.AddControl(objAddIn, row.tag, row.caption,
                                           bComboBox ? zm::host::msoControlComboBox : zm::host::msoControlButton,
                                           bComboBox ? 0 : zm::host::msoButtonIcon, row.bitmap, 0, false,
                                           bComboBox ? kComboBoxWidth : 0));
            });
        }
        // The build leaves the clipboard as the user had it: each face paste gives it
        // back itself, so nothing is emptied here.
        execPoint = 200;
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kBuildLocation + zm::text::FromUtf8(std::to_string(execPoint)));
    }
    objAddIn = nullptr;
}

void CZmStampToolBar::RemoveToolBar()
{
    // Goes by name instead of by the holder, so it also removes a bar that this run did not build.
    // Finding no bar counts as success.
    SkipOnError([&] {
        if (ComPtr<ICommandBar> bar = FindCommandBar(kToolBarName))
            bar->Delete();
    });
}

void CZmStampToolBar::RefreshStamps()
{
    std::u16string strSelectStamp, strBaseStamp;
    CZmStampNames* objStampNames = nullptr;
    SkipOnError([&] { strSelectStamp = ZmStamp().StampBook().SelectStamp(); });
    SkipOnError([&] { objStampNames = &ZmStamp().StampBook().StampNames(); });
    SkipOnError([&] {
        if (objStampNames)
            strBaseStamp = objStampNames->BaseStampName();
    });

    SkipOnError([&] { m_cmboxStamps.Use().Clear(); });
    // The base stamp comes first, then the names from index 0: with a Count() of 2 the list gets
    // three entries.
    SkipOnError([&] { m_cmboxStamps.Use().AddItem(strBaseStamp); });
    if (objStampNames) {
        for (std::int16_t i = 0; i < objStampNames->Count(); ++i)
            SkipOnError([&] { m_cmboxStamps.Use().AddItem(objStampNames->Item(i)->LabelName()); });
    }
    // A disabled combo box shows the selected stamp too, and stays disabled.
    bool bEnabled = false;
    // If this reading fails, bEnabled stays false and the box ends up disabled until
    // SetEnableButtons runs.
    SkipOnError([&] { bEnabled = m_cmboxStamps.Use().Enabled(); });
    SkipOnError([&] { m_cmboxStamps.Use().SetEnabled(true); });
    SkipOnError([&] { m_cmboxStamps.Use().SetText(strSelectStamp); });
    SkipOnError([&] { m_cmboxStamps.Use().SetEnabled(bEnabled); });
}

void CZmStampToolBar::RefreshStampIcon()
{
    std::int16_t nBitmapID = 0;
    // Asks m_owner, not ZmStamp(), so the face can be set before a build. On failure the number
    // stays 0 and is still passed on.
    SkipOnError([&] { nBitmapID = m_owner.StampPictureID(); });
    ComPtr<ICommandBar> bar;
    SkipOnError([&] { bar = FindCommandBar(kToolBarName); });
    ComPtr<ICommandBarControl> ctrl;
    SkipOnError([&] {
        if (bar)
            ctrl = bar->FindControl(kStampTag);
    });
    if (bar && ctrl) {
        CZmStampCommandBarControlRef objControlRef;
        SkipOnError([&] { objControlRef.CmmandBarControl(ctrl); });
        SkipOnError([&] { objControlRef.SetControlFace(nBitmapID, 0); });
    }
    SkipOnError([&] { SetEnableButtons(); });
}

void CZmStampToolBar::RefreshToolBar()
{
    // This order matters: RefreshStamps puts back the combo box's earlier enabled state, and
    // SetEnableButtons, at the end of RefreshStampIcon, then sets it from the user settings.
    RefreshStamps();
    RefreshStampIcon();
}

ComPtr<zm::host::ICommandBars> CZmStampToolBar::HostCommandBars() const
{
    ComPtr<zm::host::IHostApplication> app = m_owner.HostApp();
    if (!app)
        throw ComError(kErrObjectVariableNotSet, u"The add-in is not connected to a host.", u"CZmStampToolBar");
    return app->CommandBars();
}

ComPtr<ICommandBar> CZmStampToolBar::FindCommandBar(const std::u16string& strName)
{
    ComPtr<zm::host::ICommandBars> bars = HostCommandBars();
    // The host counts its bars from 1, so with three bars the indexes are 1, 2 and 3. The name
    // must match exactly, and an empty reference means no match.
    for (std::int32_t i = 1; i <= bars->Count(); ++i) {
        ComPtr<ICommandBar> bar = bars->Item(i);
        if (bar->Name() == strName)
            return bar;
    }
    return {};
}

void CZmStampToolBar::SetEnableButtons()
{
    // Nothing is caught in here: the first control that is not held raises, and the ones after it
    // keep their state. RefreshStampIcon skips that failure as a whole.
    CZmStampBookUser& user = ZmStamp().UserBook();
    m_cmdStampProp.Use().SetEnabled(IsStampPropEnabled(user));
    m_cmdUserProp.Use().SetEnabled(IsUserPropEnabled(user));
    m_cmdStamp.Use().SetEnabled(user.EditFlagTBStampButton());
    m_cmboxStamps.Use().SetEnabled(user.EditFlagStampNameSelector());
    m_cmdDocumentProp.Use().SetEnabled(user.EditFlagTBDocPropButton());
    m_cmdStampInfo.Use().SetEnabled(user.EditFlagTBStampInfoButton());
    m_cmdUnprotect.Use().SetEnabled(user.EditFlagTBProtectButton());
    m_cmdProtect.Use().SetEnabled(user.EditFlagTBProtectButton());
}

void CZmStampToolBar::m_cmdStamp_Click()
{
    // Without a connected add-in reference the click does nothing, instead of raising an error to
    // the host.
    if (!ZmStamp().m_objAddIn)
        return;
    ZmStamp().Stamp();   // its answer is for the smart tags
}

void CZmStampToolBar::m_cmboxStamps_Change(ICommandBarComboBox& ctrl)
{
    // The stamp is selected by the text shown, not by its position in the list.
    ZmStamp().SelectStamp(ctrl.Text());
}
