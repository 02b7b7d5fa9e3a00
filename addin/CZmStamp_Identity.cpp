// Who and where the user is: cached for the life of the add-in object once
// known. The domain and full name come from the shared form's seal control,
// the MAC address from the user settings or the network adapters.
#include "addin/CZmStamp.h"

#include "stampbook/modZmStamp.h"

#include "control/IImpreskCtl.h"
#include "platform/com/com_error.h"

namespace {

constexpr char16_t kSource[] = u"CZmStamp";
constexpr char16_t kUnknownFullName[] = u"?";

// A string method of the seal control, called by its dispatch identifier.
std::u16string CallByDispId(IImpreskCtl* ctl, DISPID dispid)
{
    if (!ctl)
        return {};
    Variant answer;
    DispParams none;
    ThrowIfFailed(ctl->Invoke(dispid, GUID_NULL, 0, DISPATCH_METHOD, none, &answer, nullptr, nullptr), kSource);
    return answer.ToString();
}

} // namespace

std::u16string CZmStamp::UserName()
{
    if (m_strUserName.empty())
        m_strUserName = pub_GetUserName();
    return m_strUserName;
}

std::u16string CZmStamp::ComputerName()
{
    if (m_strComputerName.empty())
        m_strComputerName = pub_GetComputerName();
    return m_strComputerName;
}

std::u16string CZmStamp::DomainName()
{
    // An empty answer leaves the cache empty: the control is asked again next time.
    if (m_strDomainName.empty())
        m_strDomainName = CallByDispId(SharedComponents().ImpreskCtl1().Get(), ImpreskDispId::GetUserDomainName);
    return m_strDomainName;
}

std::u16string CZmStamp::UserFullName()
{
    if (m_strUserFullName.empty()) {
        m_strUserFullName = CallByDispId(SharedComponents().ImpreskCtl1().Get(), ImpreskDispId::GetUserFullName);
        if (m_strUserFullName.empty())
            m_strUserFullName = kUnknownFullName;
    }
    return m_strUserFullName;
}

std::u16string CZmStamp::MacAddress()
{
    std::u16string mac = UserBook().NetworkAdapterMAC();
    if (mac.empty()) {
        mac = pub_GetMacAddress(UserBook().NetworkAdapterName());
        if (!mac.empty()) {
            UserBook().NetworkAdapterMAC(mac);
            UserBook().Save();
        }
    }
    return mac;
}
