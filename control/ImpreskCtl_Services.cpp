// ImpreskCtl: the services the add-in calls by DISPID (the font list, the account's domain and
// full name) and the About box.
#include "control/ImpreskCtl.h"
#include "control/ImpreskAboutDlg.h"

#include "platform/system/account.h"
#include "platform/ui/message_box.h"

namespace {


} // namespace

HRESULT ImpreskCtl::PrepareFonts(std::int16_t* pnFontsCount)
{
    if (!pnFontsCount) return E_POINTER;
    *pnFontsCount = std::int16_t(m_FontFaceList.Enumerate(zm::gdi::kDefaultCharset));
    return S_OK;
}

// An index outside the list of the last PrepareFonts is refused instead of read past it.
HRESULT ImpreskCtl::FetchFonts(std::int16_t nIndex, std::int16_t* pnCharSet, BSTR* pbstrFaceName)
{
    if (pnCharSet) *pnCharSet = 0;
    if (pbstrFaceName) pbstrFaceName->clear();
    if (!pnCharSet || !pbstrFaceName) return E_POINTER;
    const zm::gdi::LogFont* lf = nIndex < 0 ? nullptr : m_FontFaceList.GetItem(std::size_t(nIndex));
    if (!lf) return E_INVALIDARG;
    *pnCharSet = lf->charSet;
    *pbstrFaceName = lf->faceName;
    return S_OK;
}

// The account port binds to the system's lookups on first use, so the control loads where
// they are missing.
bool ImpreskCtl::LookupProcessAccount(std::u16string& userName, std::u16string& domainName) const
{
    userName.clear();
    domainName.clear();
    if (m_bLegacyPlatform) return false;
    std::shared_ptr<zm::system::Account> account = zm::system::Account::Current();
    std::optional<std::u16string> user = account->UserName();
    if (!user) return false;
    userName = *user;
    domainName = account->DomainName();
    return true;
}

// Only a domain knows a full name: a local account (its domain is its computer) has none.
bool ImpreskCtl::LookupUserFullName(const std::u16string& userName, const std::u16string& domainName,
                                    std::u16string& fullName) const
{
    fullName.clear();
    if (m_bLegacyPlatform || userName.empty() || domainName.empty()) return false;
    std::shared_ptr<zm::system::Account> account = zm::system::Account::Current();
    if (account->ComputerName() == domainName) return false;
    fullName = account->FullName();
    return true;
}

HRESULT ImpreskCtl::GetUserDomainName(BSTR* pbstrUserDomainName)
{
    if (!pbstrUserDomainName) return E_POINTER;
    std::u16string user, domain;
    *pbstrUserDomainName = LookupProcessAccount(user, domain) ? domain : std::u16string();
    return S_OK;
}

HRESULT ImpreskCtl::GetUserFullName(BSTR* pbstrUserFullName)
{
    if (!pbstrUserFullName) return E_POINTER;
    pbstrUserFullName->clear();
    std::u16string user, domain, fullName;
    if (LookupProcessAccount(user, domain) && LookupUserFullName(user, domain, fullName))
        *pbstrUserFullName = fullName;
    return S_OK;
}

HRESULT ImpreskCtl::AboutBox()
{
    // No exception crosses the control's interface.
    try {
        ImpreskAboutDlg dialog;
        dialog.Show(zm::forms::vbModal);
    } catch (...) {
        return E_FAIL;
    }
    return S_OK;
}
