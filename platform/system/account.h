// Who runs the process and on which computer: the user name, the computer name, the account's
// domain (for a local account, the computer name) and the account's full name.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace zm::system {

class Account {
public:
    virtual ~Account() = default;
    // nullopt when the system cannot tell.
    virtual std::optional<std::u16string> UserName() const = 0;
    virtual std::optional<std::u16string> ComputerName() const = 0;
    // "" when it cannot be found.
    virtual std::u16string DomainName() const = 0;
    virtual std::u16string FullName() const = 0;

    static std::shared_ptr<Account> Current();
    static std::shared_ptr<Account> SetCurrent(std::shared_ptr<Account> account);
};

class FakeAccount : public Account {
public:
    std::optional<std::u16string> userName = u"user";
    std::optional<std::u16string> computerName = u"PC";
    std::u16string domainName = u"PC";
    std::u16string fullName;

    std::optional<std::u16string> UserName() const override { return userName; }
    std::optional<std::u16string> ComputerName() const override { return computerName; }
    std::u16string DomainName() const override { return domainName; }
    std::u16string FullName() const override { return fullName; }
};

} // namespace zm::system
