/*
 * Answers questions about the user, the computer and date patterns, asking for each name on first
 * use and keeping it in a member. The form is held by reference and must outlive this object,
 * because its control is consulted on later calls too.
 */
#include "host/commands/stamp_book_site.h"

#include "stampbook/modZmStamp.h"

#include "platform/system/environment.h"

namespace zm::host::commands {

namespace {

constexpr char16_t kSettingsVariable[] = u"Zelmarc_Perlinde";
constexpr char16_t kCompatStampDate[] = u"COMPAT_STAMPDATE";
constexpr char16_t kUnknownFullName[] = u"?";

} // namespace

StampBookSite::StampBookSite(frmSharedComponents& form, const std::u16string& strDateFormatFilePath)
    : m_form(form)
{
    m_dateList.LoadDateFormatFile(strDateFormatFilePath);
}

std::u16string StampBookSite::UserName()
{
    if (m_strUserName.empty())
        m_strUserName = pub_GetUserName();
    return m_strUserName;
}

std::u16string StampBookSite::ComputerName()
{
    if (m_strComputerName.empty())
        m_strComputerName = pub_GetComputerName();
    return m_strComputerName;
}

std::u16string StampBookSite::DomainName()
{
    // An empty answer is asked again next time.
    if (m_strDomainName.empty() && m_form.ImpreskCtl1()) {
        BSTR domain;
        if (SUCCEEDED(m_form.ImpreskCtl1()->GetUserDomainName(&domain)))
            m_strDomainName = domain;
    }
    return m_strDomainName;
}

std::u16string StampBookSite::UserFullName()
{
    if (m_strUserFullName.empty()) {
        BSTR fullName;
        if (m_form.ImpreskCtl1() && SUCCEEDED(m_form.ImpreskCtl1()->GetUserFullName(&fullName)))
            m_strUserFullName = fullName;
        // The placeholder is kept like a real name, so unlike the domain, a full name that could
        // not be had is not asked for again.
        if (m_strUserFullName.empty())
            m_strUserFullName = kUnknownFullName;
    }
    return m_strUserFullName;
}

bool StampBookSite::IsStampDateItem(const std::u16string& testStr)
{
    // The setting is looked up on each call and matched as a case-sensitive substring, so it may
    // stand among other words.
    if (zm::system::Environment::Current()->Value(kSettingsVariable).find(kCompatStampDate) != std::u16string::npos)
        return true;
    return m_dateList.IsItem(testStr);
}

} // namespace zm::host::commands
