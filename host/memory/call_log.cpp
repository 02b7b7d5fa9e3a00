/*
 * Records calls by member name and raises planned failures: FailOn stores one fault per member,
 * and Enter looks it up at each call.
 */
#include "host/memory/call_log.h"

#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <algorithm>

namespace zm::host::memory {

void CallLog::FailOn(std::string member, HRESULT hr, int skip, int times)
{
    m_faults[std::move(member)] = Fault{hr, skip, times};
}

void CallLog::StopFailing(const std::string& member)
{
    if (member.empty())
        m_faults.clear();
    else
        m_faults.erase(member);
}

void CallLog::Enter(std::string_view member)
{
    // Recorded before the fault lookup, so failed calls are counted too.
    m_calls.emplace_back(member);
    auto it = m_faults.find(member);
    if (it == m_faults.end())
        return;
    Fault& f = it->second;
    if (f.skip > 0) {
        --f.skip;
        return;
    }
    // With skip 1 and times 2 the first call passes, the next two throw and later ones pass; -1 is
    // not counted down.
    if (f.times == 0)
        return;
    if (f.times > 0)
        --f.times;
    std::u16string name = zm::text::FromUtf8(std::string(member));
    throw ComError(f.hr, u"Injected host failure in " + name, name);
}

int CallLog::Count(std::string_view member) const
{
    return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), member));
}

} // namespace zm::host::memory
