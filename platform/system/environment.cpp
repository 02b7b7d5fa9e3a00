/*
 * Reads variables with getenv, taking names and values through UTF-8, and serves that reader as
 * the current Environment until SetCurrent puts another in its place.
 */
#include "platform/system/environment.h"

#include "platform/system/current_port.h"
#include "platform/text/utf.h"

#include <cstdlib>

namespace zm::system {

namespace {

class ProcessEnvironment : public Environment {
public:
    std::optional<std::u16string> Get(const std::u16string& name) const override
    {
        const char* value = std::getenv(zm::text::ToUtf8(name).c_str());
        if (value == nullptr)
            return std::nullopt;
        // A variable set to nothing gives u"" here, not nullopt. The converted string is a copy,
        // so a later change to the environment does not reach it.
        return zm::text::FromUtf8(value);
    }
};

CurrentPort<Environment>& Port()
{
    static CurrentPort<Environment> port(
        []() -> std::shared_ptr<Environment> { return std::make_shared<ProcessEnvironment>(); });
    return port;
}

} // namespace

std::shared_ptr<Environment> Environment::Current() { return Port().Get(); }
std::shared_ptr<Environment> Environment::SetCurrent(std::shared_ptr<Environment> environment)
{
    return Port().Set(std::move(environment));
}

} // namespace zm::system
