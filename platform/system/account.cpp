/*
 * Answers who runs the process and on which computer, from the passwd entry of the effective user
 * and the host name. UserName, DomainName and FullName each look the entry up again and cut their
 * part out of it, so nothing is cached between calls. Account::Current and SetCurrent both go
 * through the one static port.
 */
#include "platform/system/account.h"

#include "platform/system/current_port.h"
#include "platform/text/utf.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zm::system {

namespace {

// The passwd entry of the effective user, or nothing.
bool LookupPasswd(std::string& name, std::string& gecos)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r returns 0 for an unknown user as well and only leaves found null, so both are
    // tested.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return false;
    // The entry's strings point into buffer, which ends with this function, so they are copied out
    // here.
    name = found->pw_name ? found->pw_name : "";
    gecos = found->pw_gecos ? found->pw_gecos : "";
    return !name.empty();
}

class SystemAccount : public Account {
public:
    std::optional<std::u16string> UserName() const override
    {
        std::string name, gecos;
        if (!LookupPasswd(name, gecos))
            return std::nullopt;
        // Directory accounts may be named "user@domain" or "DOMAIN\user".
        if (auto at = name.find('@'); at != std::string::npos)
            name.resize(at);
        else if (auto backslash = name.find('\\'); backslash != std::string::npos)
            name.erase(0, backslash + 1);
        return zm::text::FromUtf8(name);
    }

    std::optional<std::u16string> ComputerName() const override
    {
        // One byte less than the array is offered, so the last zero stays and the string ends even
        // if the name is cut short.
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
            return std::nullopt;
        std::string name(host);
        // Only the first label counts: "pc7.lan" gives "pc7".
        if (auto dot = name.find('.'); dot != std::string::npos)
            name.resize(dot);
        return zm::text::FromUtf8(name);
    }

    std::u16string DomainName() const override
    {
        std::string name, gecos;
        if (!LookupPasswd(name, gecos))
            return u"";
        // "@" is looked for first, as in UserName, so both methods split a name at the same place.
        if (auto at = name.find('@'); at != std::string::npos)
            return zm::text::FromUtf8(name.substr(at + 1));
        if (auto backslash = name.find('\\'); backslash != std::string::npos)
            return zm::text::FromUtf8(name.substr(0, backslash));
        return ComputerName().value_or(u"");   // a local account's domain is its computer
    }

    std::u16string FullName() const override
    {
        std::string name, gecos;
        if (!LookupPasswd(name, gecos))
            return u"";
        // The comment field: full name, then office, phones..., separated by ",".
        if (auto comma = gecos.find(','); comma != std::string::npos)
            gecos.resize(comma);
        return zm::text::FromUtf8(gecos);
    }
};

CurrentPort<Account>& Port()
{
    // Built at first use, so it also works when called while other statics are being initialized.
    static CurrentPort<Account> port([]() -> std::shared_ptr<Account> { return std::make_shared<SystemAccount>(); });
    return port;
}

} // namespace

std::shared_ptr<Account> Account::Current() { return Port().Get(); }
std::shared_ptr<Account> Account::SetCurrent(std::shared_ptr<Account> account) { return Port().Set(std::move(account)); }

} // namespace zm::system
