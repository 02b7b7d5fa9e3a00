// CallLog: the in-memory host's record of every object-model call, and the failures
// a test asks it to inject. Every member of every in-memory object first calls
// Enter("Interface.Member") ("Document.Protect", "Shapes.AddPicture",
// "Range.Locked", "Range.SetLocked"); an injected failure is raised there as the
// ComError the real host would raise, before the member changes anything.
#pragma once

#include "platform/com/hresult.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zm::host::memory {

class CallLog {
public:
    // Makes the member fail with hr: after `skip` calls that succeed, for `times`
    // calls (-1: every call from then on).
    void FailOn(std::string member, HRESULT hr, int skip = 0, int times = -1);
    // Ends every injected failure of the member (all members when empty).
    void StopFailing(const std::string& member = {});

    // Records the call; raises the injected failure when one is due.
    void Enter(std::string_view member);

    const std::vector<std::string>& Calls() const { return m_calls; }
    // How many times the member was called (failed calls included).
    int Count(std::string_view member) const;
    void Clear() { m_calls.clear(); }

private:
    struct Fault {
        HRESULT hr;
        int skip;
        int times;
    };
    std::vector<std::string> m_calls;
    std::map<std::string, Fault, std::less<>> m_faults;
};

using CallLogPtr = std::shared_ptr<CallLog>;

} // namespace zm::host::memory
