// Process environment variables ("Zelmarc_Perlinde", USERPROFILE, ...). Tests use a
// FakeEnvironment so that they never change the process's own environment.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zm::system {

class Environment {
public:
    virtual ~Environment() = default;
    // nullopt when the variable is not set.
    virtual std::optional<std::u16string> Get(const std::u16string& name) const = 0;
    // "" when it is not set: an unset variable contains nothing.
    std::u16string Value(const std::u16string& name) const { return Get(name).value_or(u""); }

    static std::shared_ptr<Environment> Current();
    static std::shared_ptr<Environment> SetCurrent(std::shared_ptr<Environment> environment);
};

class FakeEnvironment : public Environment {
public:
    FakeEnvironment() = default;
    explicit FakeEnvironment(std::map<std::u16string, std::u16string> values) : m_values(std::move(values)) {}
    std::optional<std::u16string> Get(const std::u16string& name) const override
    {
        std::lock_guard lock(m_mutex);
        auto it = m_values.find(name);
        if (it == m_values.end())
            return std::nullopt;
        return it->second;
    }
    void Set(const std::u16string& name, const std::u16string& value)
    {
        std::lock_guard lock(m_mutex);
        m_values[name] = value;
    }
    void Unset(const std::u16string& name)
    {
        std::lock_guard lock(m_mutex);
        m_values.erase(name);
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::u16string, std::u16string> m_values;
};

} // namespace zm::system
