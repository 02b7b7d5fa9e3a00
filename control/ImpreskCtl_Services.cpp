// ImpreskCtl: the services the add-in calls by DISPID (the font list, the account's domain and
// full name) and the About box.
#include "control/ImpreskCtl.h"

#include "platform/gdi/font_engine.h"
#include "platform/system/account.h"
#include "platform/ui/message_box.h"

#include <limits>

namespace {

constexpr char16_t kAboutText[] = u"Zelmarc/COM Corvane 2.0";
constexpr char16_t kAboutTitle[] = u"Impresk";

} // namespace

// Every family the font engine reports for all character sets, one record a face: a face
// reported again at once (in another character set) keeps its first record; vertical-writing
// faces are left out.
HRESULT ImpreskCtl::PrepareFonts(std::int16_t* pnFontsCount)
{
    if (pnFontsCount) *pnFontsCount = 0;
    std::vector<zm::gdi::LogFont> collected;
    std::u16string lastFace;
    for (const zm::gdi::FontFamilyEntry& entry :
         zm::gdi::FontEngine::Instance().EnumerateFamilies(zm::gdi::kDefaultCharset)) {
        if (!entry.faceName.empty() && entry.faceName[0] == u'@') continue;
        if (!collected.empty() && entry.faceName == lastFace) continue;
        // The count travels as a 16-bit Integer.
        if (collected.size() >= std::size_t(std::numeric_limits<std::int16_t>::max())) break;
        zm::gdi::LogFont lf;
        lf.charSet = entry.charSet;
        lf.weight = entry.weight;
        lf.italic = entry.italic;
        lf.faceName = entry.faceName;
        collected.push_back(std::move(lf));
        lastFace = entry.faceName;
    }
    m_FontFaceList = std::move(collected);
    if (pnFontsCount) *pnFontsCount = std::int16_t(m_FontFaceList.size());
    return pnFontsCount ? S_OK : E_POINTER;
}

// An index outside the list of the last PrepareFonts is refused instead of read past it.
HRESULT ImpreskCtl::FetchFonts(std::int16_t nIndex, std::int16_t* pnCharSet, BSTR* pbstrFaceName)
{
    if (pnCharSet) *pnCharSet = 0;
    if (pbstrFaceName) pbstrFaceName->clear();
    if (!pnCharSet || !pbstrFaceName) return E_POINTER;
    if (nIndex < 0 || std::size_t(nIndex) >= m_FontFaceList.size()) return E_INVALIDARG;
    const zm::gdi::LogFont& lf = m_FontFaceList[std::size_t(nIndex)];
    *pnCharSet = lf.charSet;
    *pbstrFaceName = lf.faceName;
    return S_OK;
}

// The account services are reached through the account port, which binds to the system's
// lookups on first use; a failing lookup gives an empty result.
HRESULT ImpreskCtl::GetUserDomainName(BSTR* pbstrUserDomainName)
{
    if (!pbstrUserDomainName) return E_POINTER;
    pbstrUserDomainName->clear();
    if (!m_bLegacyPlatform) *pbstrUserDomainName = zm::system::Account::Current()->DomainName();
    return S_OK;
}

// A local account on a computer in no domain has no full name to ask a domain controller for.
HRESULT ImpreskCtl::GetUserFullName(BSTR* pbstrUserFullName)
{
    if (!pbstrUserFullName) return E_POINTER;
    pbstrUserFullName->clear();
    if (m_bLegacyPlatform) return S_OK;
    std::shared_ptr<zm::system::Account> account = zm::system::Account::Current();
    const std::optional<std::u16string> computer = account->ComputerName();
    const std::u16string domain = account->DomainName();
    if (domain.empty() || (computer && domain == *computer)) return S_OK;
    *pbstrUserFullName = account->FullName();
    return S_OK;
}

HRESULT ImpreskCtl::AboutBox()
{
    zm::ui::MsgBox(kAboutText, zm::ui::vbOKOnly | zm::ui::vbInformation, kAboutTitle);
    return S_OK;
}
