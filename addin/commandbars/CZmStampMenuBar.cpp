/*
 * Puts the add-in's popup on the host's Tools bar, fills it with buttons and sends their clicks to
 * the add-in object. BuildMenuBar has to run first: it stores the add-in object that the click
 * handlers and the enabling rules reach through ZmStamp(), and binds each button to its event
 * reference. Removal needs only the host connection, because it finds the popup by its tag.
 */
#include "addin/commandbars/CZmStampMenuBar.h"

#include "addin/CZmStamp.h"
#include "addin/commandbars/bar_steps.h"
#include "addin/commandbars/command_enabling.h"
#include "host/commandbars/command_bar_popup.h"
#include "host/commandbars/command_bars.h"
#include "host/object_model/office_constants.h"
#include "platform/system/message_pump.h"
#include "platform/text/utf.h"
#include "stampbook/CZmStampError.h"

#include <functional>

using zm::host::ICommandBar;
using zm::host::ICommandBarButton;
using zm::host::ICommandBarControl;

namespace {

constexpr const char16_t* kPopupCaption = u"Perlinde";
// The waits add up to about 2.1 seconds (21 times 100 ms) when the popup keeps failing, before
// BuildMenuBar makes its last try.
constexpr int kPopupAttempts = 21;
constexpr unsigned kPopupRetryWaitMilliseconds = 100;

std::u16string Decimal(int n) { return zm::text::FromUtf8(std::to_string(n)); }

} // namespace

// The handlers capture this object's address, so it must stay in place while buttons are bound.
// They look up the add-in object at click time, not here, which is why they can be set up before
// BuildMenuBar has stored it.
CZmStampMenuBar::CZmStampMenuBar(CZmStamp& owner)
    : m_owner(owner),
      m_cmdStamp([this](ICommandBarButton&) { m_cmdStamp_Click(); }),
      m_cmdStampProp([this](ICommandBarButton&) { ZmStamp().ShowStampProp(); }),
      m_cmdUserProp([this](ICommandBarButton&) { ZmStamp().ShowUserProp(); }),
      m_cmdDocumentProp([this](ICommandBarButton&) { ZmStamp().ShowDocumentProp(); }),
      m_cmdStampInfo([this](ICommandBarButton&) { ZmStamp().ShowStampInfo(); }),
      m_cmdUnprotect([this](ICommandBarButton&) { ZmStamp().Unprotect(); }),
      m_cmdProtect([this](ICommandBarButton&) { ZmStamp().Protect(); }),
      m_cmdRebuildToolBar([this](ICommandBarButton&) { ZmStamp().RebuildToolBar(); }),
      m_cmdStampOutOfPos01([this](ICommandBarButton& ctrl) { m_cmdStampOutOfPos01_Click(ctrl); }),
      m_cmdHelp([this](ICommandBarButton&) { ZmStamp().ShowHelp(); }),
      m_cmdAbout([this](ICommandBarButton&) { ZmStamp().ShowAbout(); })
{
}

CZmStampMenuBar::~CZmStampMenuBar() = default;

// Raises until BuildMenuBar has run, so a handler or rule used too early ends in an error instead
// of a null dereference.
CZmStamp& CZmStampMenuBar::ZmStamp() const
{
    if (!m_objZmStamp)
        throw ComError(kErrObjectVariableNotSet, u"The menu has not been built by the add-in object.",
                       u"CZmStampMenuBar");
    return *m_objZmStamp;
}

// Goes through the owner given at construction rather than ZmStamp(), so RemoveMenuBar can use it
// even when no menu was built in this session.
ComPtr<ICommandBar> CZmStampMenuBar::ToolsBar() const
{
    ComPtr<zm::host::IHostApplication> app = m_owner.HostApp();
    if (!app)
        throw ComError(kErrObjectVariableNotSet, u"The add-in is not connected to a host.", u"CZmStampMenuBar");
    return app->CommandBars()->Item(std::u16string(kToolsBarName));
}

// A ComError raised inside is shown as a message and not passed on, so the caller gets no sign of
// a partly built menu. Buttons bound before the failure stay bound.
void CZmStampMenuBar::BuildMenuBar(CZmStamp& objZmStamp)
{
    // Marks the step under way for the error message: a failure while adding the help button, for
    // example, is reported with execPoint=90, followed by the count of popup attempts.
    std::int16_t execPoint = 1;
    std::int16_t nAttempt = 0;
    ComPtr<zm::host::ICOMAddIn> objAddIn;
    ComPtr<ICommandBarControl> objPopup;
    try {
        m_objZmStamp = &objZmStamp;
        execPoint = 2;
        if (!m_objToolsBarRef)
            m_objToolsBarRef = std::make_unique<CZmStampCommandBarRef>();
        m_objToolsBarRef->CmmandBar(ToolsBar());
        objAddIn = objZmStamp.hostAddIn();

        execPoint = 3;
        auto addPopup = [&] {
            return m_objToolsBarRef->AddControl(objAddIn, kPopupTag, kPopupCaption, zm::host::msoControlPopup, 0, 0, 0,
                                                false, 0);
        };
        // The Tools bar may not give the popup while the host is still starting.
        auto pump = zm::system::MessagePump::Current();
        // The counter outlives the loop for the error message: 0 when the first try succeeds, 21
        // when all of them fail.
        for (nAttempt = 0; nAttempt < kPopupAttempts; ++nAttempt) {
            try {
                objPopup = addPopup();
            } catch (const ComError&) {
                // Tried again below; the last try reports its failure.
            }
            if (objPopup)
                break;
            // Letting the host handle its messages between tries gives it a chance to finish the
            // work that holds the bar back.
            pump->DoEvents();
            pump->Sleep(kPopupRetryWaitMilliseconds);
        }
        execPoint = 4;
        // This 22nd try stands outside the inner catch, so its error reaches the handler below and
        // is reported with its own number and text.
        if (!objPopup)
            objPopup = addPopup();

        execPoint = 5;
        // The buttons belong on the bar inside the popup, not on the Tools bar, so a second bar
        // reference is pointed at it.
        auto popup = zm::host::QueryAs<zm::host::ICommandBarPopup>(objPopup);
        if (!popup)
            throw ComError::MissingMember(u"CommandBar", u"CZmStampMenuBar.BuildMenuBar");
        if (!m_objPopupBarRef)
            m_objPopupBarRef = std::make_unique<CZmStampCommandBarRef>();
        m_objPopupBarRef->CmmandBar(popup->CommandBar());

        struct Item {
            std::int16_t execPoint;
            const char16_t* tag;
            const char16_t* caption;
            ButtonEventRef& ref;
        };
        // AddControl finds a button by its tag and returns an existing one untouched. A changed
        // caption therefore does not reach a button already on the bar, and a changed tag adds a
        // second button beside the old one.
        const Item items[] = {
            {10, u"#STAMP", u"スタンプ(&S)", m_cmdStamp},
            {20, u"#STAMP-PROP", u"スタンプ プロパティ(&P)...", m_cmdStampProp},
            {30, u"#USER-PROP", u"ユーザ プロパティ(&U)...", m_cmdUserProp},
            {40, u"#DOCUMENT-PROP", u"ドキュメント プロパティ(&D)...", m_cmdDocumentProp},
            {50, u"#STAMP-INFO", u"捺印スタンプ 情報(&I)", m_cmdStampInfo},
            {60, u"#UNPROTECT", u"スタンプ保護の解除(&X)", m_cmdUnprotect},
            {70, u"#PROTECT", u"スタンプ保護(&Y)", m_cmdProtect},
            {80, u"#REBUILD-TOOLBAR", u"ツールバーを再作成", m_cmdRebuildToolBar},
            {82, u"#OUTOF-POS01", u"捺印時のズレ対策", m_cmdStampOutOfPos01},
            {90, u"#HELP", u"ヘルプ(&H)", m_cmdHelp},
            {100, u"#ABOUT", u"バージョン情報(&A)...", m_cmdAbout},
        };
        for (const Item& item : items) {
            execPoint = item.execPoint;
            item.ref.Set(m_objPopupBarRef->AddControl(objAddIn, item.tag, item.caption, zm::host::msoControlButton,
                                                      zm::host::msoButtonCaption, 0, 0, false, 0));
            // AddControl does not set a button's pressed state, so the stored user setting is
            // applied here, once this button's reference has been bound.
            if (&item.ref == &m_cmdStampOutOfPos01)
                objZmStamp.SetStampOutOfPos01(objZmStamp.UserBook().StampOutOfPos01());
        }
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, u"CZmStampMenuBar.BuildMenuBar(execPoint=" + Decimal(execPoint) + u"," +
                                                  Decimal(nAttempt) + u")");
    }
    execPoint = 110;
    objAddIn = nullptr;
    objPopup = nullptr;
}

void CZmStampMenuBar::SetEnableToolBar()
{
    // Each button gets its own SkipOnError step, with the rule and the user book lookup inside it,
    // so one button's error is kept apart from the next one's update.
    auto enable = [&](ButtonEventRef& ref, std::function<bool(CZmStampBookUser&)> rule) {
        SkipOnError([&] { ref.Use().SetEnabled(rule(ZmStamp().UserBook())); });
    };
    enable(m_cmdStampProp, [](CZmStampBookUser& u) { return IsStampPropEnabled(u); });
    enable(m_cmdUserProp, [](CZmStampBookUser& u) { return IsUserPropEnabled(u); });
    enable(m_cmdStamp, [](CZmStampBookUser& u) { return u.EditFlagTBStampButton(); });
    enable(m_cmdDocumentProp, [](CZmStampBookUser& u) { return u.EditFlagTBDocPropButton(); });
    enable(m_cmdStampInfo, [](CZmStampBookUser& u) { return u.EditFlagTBStampInfoButton(); });
    // Both protection buttons follow the same flag, so they are enabled or disabled together. The
    // rebuild, misalignment, help and about buttons are not touched here.
    enable(m_cmdUnprotect, [](CZmStampBookUser& u) { return u.EditFlagTBProtectButton(); });
    enable(m_cmdProtect, [](CZmStampBookUser& u) { return u.EditFlagTBProtectButton(); });
}

// Deleting the popup is enough to take the buttons off, as they sit on its own bar. When no popup
// carries the tag, nothing happens.
void CZmStampMenuBar::RemoveMenuBar()
{
    SkipOnError([&] {
        if (!m_objToolsBarRef)
            m_objToolsBarRef = std::make_unique<CZmStampCommandBarRef>();
        m_objToolsBarRef->CmmandBar(ToolsBar());
        if (ComPtr<ICommandBar> tools = m_objToolsBarRef->CmmandBar())
            if (ComPtr<ICommandBarControl> popup = tools->FindControl(kPopupTag))
                popup->Delete();
    });
}

// Changes only how the button looks, pressed or raised; the setting itself is not stored here.
// Errors go to the caller, unlike in SetEnableToolBar.
void CZmStampMenuBar::SetStampOutOfPos01(bool value)
{
    m_cmdStampOutOfPos01.Use().SetState(value ? zm::host::msoButtonDown : zm::host::msoButtonUp);
}

// Without an add-in entry on the add-in object the click is dropped silently. The other commands
// are called without this check.
void CZmStampMenuBar::m_cmdStamp_Click()
{
    if (!ZmStamp().m_objAddIn)
        return;
    ZmStamp().Stamp();
}

// Asks for the opposite of what the button shows: a pressed button requests false, and every other
// state requests true.
void CZmStampMenuBar::m_cmdStampOutOfPos01_Click(ICommandBarButton& ctrl)
{
    // The item's new state comes from the command, not from the click.
    ZmStamp().SetStampOutOfPos01(ctrl.State() != zm::host::msoButtonDown);
}
