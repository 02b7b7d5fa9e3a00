// The add-in object's creation, connection and disconnection, the objects it
// owns with their getters, and the three save members.
#include "addin/CZmStamp.h"

#include "addin/hosts/IZmStampOpe.h"
#include "addin/smarttags/modZmStampSmartTag.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/CZm_FontNames.h"

#include "control/IImpreskCtl.h"
#include "host/object_model/host_errors.h"
#include "platform/com/com_error.h"
#include "platform/system/environment.h"

#include <exception>

namespace {

// Takes the add-in object from creation through connection to disconnection. The constructor makes
// the stamp book, while the user settings, the log, the shared form and the file system are made
// by their getters on first use. Connection keeps the host's objects, then reads settings, builds
// bars and dialogs, lists fonts, loads the stamps and refreshes what shows them, each step relying
// on earlier ones. Disconnection saves and takes down in turn, and releases the host's objects
// last. Errors in creation and connection end in the error box; those in disconnection are
// dropped.
constexpr char16_t kInitializeLocation[] = u"CZmStamp.Class_Initialize";
constexpr char16_t kConnectionLocation[] = u"CZmStamp.Connection";
constexpr char16_t kSource[] = u"CZmStamp";
constexpr char16_t kSettingsVariable[] = u"Zelmarc_Perlinde";
constexpr char16_t kInvisibleSkipBuild[] = u"INVISIBLE_SKIP_BUILD";
constexpr char16_t kStampImagePrefix[] = u"\\%ZmStamp.";

// Anything but a COM error (out of memory, a library's own exception) is
// reported as the unexpected error it is.
ComError AsComError(const std::exception& e)
{
    if (const auto* com = dynamic_cast<const ComError*>(&e))
        return *com;
    std::u16string text;
    // Goes through unsigned char so that a byte above 0x7F is not sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (const char* p = e.what(); *p; ++p)
        text += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return ComError(E_UNEXPECTED, text, kSource);
}

// Runs one step of Disconnection; a failing step is passed over.
template <typename Step>
void IgnoringErrors(Step step)
{
    try {
        step();
    } catch (const std::exception&) {
        // Disconnection never reports: the next step runs all the same.
    }
}

} // namespace

CZmStamp::CZmStamp(ComModule* module, Factories factories)
    : DispatchedObject(module, nullptr), m_factories(std::move(factories))
{
    try {
        m_strStampImageFilePath.clear();
        // If this throws, the book is not made here but by the fallback after the catch, which
        // does not call Setup.
        RegisterSmartTag();
        m_objStampBook = std::make_unique<CZmStampBook>(m_factories.makeEngine);
        m_objStampBook->Setup(this);
    } catch (const std::exception& e) {
        CZmStampError().ExceptionalMessage(AsComError(e), kInitializeLocation);
    }
    // The facade works from creation on: the book is there even after a failure.
    if (!m_objStampBook)
        m_objStampBook = std::make_unique<CZmStampBook>(m_factories.makeEngine);
}

CZmStamp::~CZmStamp() = default;

CZmStampBookUser& CZmStamp::UserBook()
{
    // A book made here has read nothing yet; Load is a separate step, taken by Connection and
    // SetUpWithoutHost.
    if (!m_objUserBook)
        m_objUserBook = std::make_unique<CZmStampBookUser>();
    return *m_objUserBook;
}

CZmStampLog& CZmStamp::Log()
{
    if (!m_objLog)
        m_objLog = std::make_unique<CZmStampLog>();
    return *m_objLog;
}

frmSharedComponents& CZmStamp::SharedComponents()
{
    // An empty factory, as in a default Factories, tests false and gives the plain form.
    if (!m_frmSharedComponents)
        m_frmSharedComponents = m_factories.makeSharedComponents ? m_factories.makeSharedComponents()
                                                                 : std::make_unique<frmSharedComponents>();
    return *m_frmSharedComponents;
}

const std::u16string& CZmStamp::StampImageExtension(std::int32_t nFormat) const
{
    // Checked before the cast, since -1 would turn into a huge index. Formats 0 to 6 pass and 7
    // raises the error; until Connection fills the table, a valid format gives an empty string.
    if (nFormat < 0 || nFormat >= static_cast<std::int32_t>(m_strStampImageExt.size()))
        throw ComError(zm::host::kErrSubscriptOutOfRange, u"Subscript out of range", kSource);
    return m_strStampImageExt[static_cast<std::size_t>(nFormat)];
}

void CZmStamp::Connection(const ComPtr<zm::host::IHostApplication>& objHostApp,
                          const ComPtr<zm::host::ICOMAddIn>& objAddIn, IZmStampOpe* objOpe)
{
    try {
        m_objHostApp = objHostApp;
        m_objAddIn = objAddIn;
        m_objOpe = objOpe;

        m_strStampImageExt = {u".BMP", u".PNG", u".WMF", u"", u"", u"", u""};

        UserBook().Load();
        // Read right after Load, because it decides below whether the toolbar is built.
        const bool bSkipBuildToolbar = UserBook().SkipBuildToolbar();

        // Must come before FetchInstalledFonts, which calls the control on this form.
        SharedComponents().BuildForm(this);
        // Set only once BuildForm has returned, so Disconnection calls RemoveForm on a built form
        // only.
        m_bSharedComponentsLoaded = true;

        bool bVisible = true;
        const std::u16string flags = zm::system::Environment::Current()->Value(kSettingsVariable);
        // Searched as a substring, so the variable can hold other flags too. Without this flag the
        // host is not asked and the bars are built.
        if (flags.find(kInvisibleSkipBuild) != std::u16string::npos)
            bVisible = ConnectedOpe(u"Connection").Visible();

        if (bVisible) {
            MenuBar_Build();
            // Skips the build alone: the toolbar refreshes further down depend on bVisible, not on
            // this setting.
            if (!bSkipBuildToolbar)
                ToolBar_Build();
        }

        Forms_Build();

        FetchInstalledFonts();

        StampBook().LoadStampIndex();
        StampBook().LoadStampData();

        Forms_LoadPropertyForms();

        if (bVisible) {
            ToolBar_RefreshStampIcon();
            ToolBar_RefreshStamps();
        }
        PropertyStamp_RefreshStampIcon();
        if (bVisible)
            MenuBar_SetEnableToolBar();

        // Resolves and keeps the MAC address now when the settings ask for it.
        GetApprovalStampAddInfo();
    } catch (const std::exception& e) {
        CZmStampError().ExceptionalMessage(AsComError(e), kConnectionLocation);
    }
}

void CZmStamp::FetchInstalledFonts()
{
    // The font list belongs to the thread: a later connection finds it filled.
    if (g_objFontNames.Count() == 0) {
        IImpreskCtl* ctl = SharedComponents().ImpreskCtl1().Get();
        if (!ctl)
            throw ComError(AddinError(0x97), u"ImpreskCtl1 is Nothing", kConnectionLocation);
        Variant count;
        DispParams none;
        ThrowIfFailed(ctl->Invoke(ImpreskDispId::PrepareFonts, GUID_NULL, 0, DISPATCH_METHOD, none, &count,
                                  nullptr, nullptr),
                      kSource);
        // With a count of 0 the loop does not run and the list stays empty, so the next connection
        // asks the control again.
        const std::int32_t n = count.ToInt32();
        for (std::int32_t i = 0; i < n; ++i) {
            Variant index(static_cast<std::int16_t>(i));
            Variant charSet(std::int16_t{0});
            Variant face(std::u16string{});
            DispParams args;
            // Passed by address because the control writes the face name and character set back;
            // both are read after the call.
            args.args = {&index, &charSet, &face};
            ThrowIfFailed(ctl->Invoke(ImpreskDispId::FetchFonts, GUID_NULL, 0, DISPATCH_METHOD, args, nullptr,
                                      nullptr, nullptr),
                          kSource);
            g_objFontNames.AddItem(face.ToString(), static_cast<std::int16_t>(charSet.ToInt32()));
        }
    }
}

void CZmStamp::SetUpWithoutHost()
{
    // Reads the settings only; a caller that needs the fonts calls FetchInstalledFonts itself.
    UserBook().Load();
}

std::u16string CZmStamp::GetStampImageFilePattern()
{
    return StampBook().StampFolderPath() + kStampImagePrefix + u"*";
}

// Each step is wrapped on its own, so a failed delete cannot cost the user the saves that follow.
void CZmStamp::Disconnection(std::int32_t RemoveMode)
{
    // Only the stamp pictures: the pattern names the prefix inside the stamp folder.
    IgnoringErrors([&] { FileSystem().FS().DeleteFile(GetStampImageFilePattern()); });
    IgnoringErrors([&] { UserBook().Save(); });
    IgnoringErrors([&] { StampBook().SaveStampIndex(); });
    IgnoringErrors([&] { StampBook().SaveStampData(); });
    // With any other mode, such as 0 at host shutdown, the bars are left as they are.
    if (RemoveMode == 1) {
        IgnoringErrors([&] { MenuBar_Remove(); });
        IgnoringErrors([&] { ToolBar_Remove(); });
    }
    IgnoringErrors([&] { Forms_Remove(); });
    IgnoringErrors([&] {
        // Tests the pointer instead of calling SharedComponents(), which would create a form just
        // to remove it.
        if (m_frmSharedComponents && m_bSharedComponentsLoaded) {
            // Cleared first, so a RemoveForm that throws is not tried again by a second
            // disconnection.
            m_bSharedComponentsLoaded = false;
            m_frmSharedComponents->RemoveForm();
        }
    });
    // Released after the steps above, which may still need the host; from here on ConnectedOpe
    // throws.
    m_objHostApp = nullptr;
    m_objAddIn = nullptr;
    m_objOpe = nullptr;
}

void CZmStamp::SaveUserData()
{
    // Unlike the same save in Disconnection, a failure here reaches the caller.
    UserBook().Save();
}

void CZmStamp::SaveStampIndex()
{
    StampBook().SaveStampIndex();
}

void CZmStamp::SaveStampData()
{
    StampBook().SaveStampData();
    // The next stamp draws a new picture under a new name.
    m_strStampImageFilePath.clear();
}

CZm_FileSystem& CZmStamp::FileSystem()
{
    if (!m_objFileSystem)
        m_objFileSystem = std::make_unique<CZm_FileSystem>();
    return *m_objFileSystem;
}


IZmStampOpe& CZmStamp::ConnectedOpe(const char16_t* member)
{
    // The member name goes into the error's source: u"Protect" gives "CZmStamp.Protect".
    if (!m_objOpe)
        throw ComError(AddinError(0x97), u"m_objOpe is Nothing", std::u16string(u"CZmStamp.") + member);
    return *m_objOpe;
}
