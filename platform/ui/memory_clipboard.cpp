/*
 * Stands in for the system clipboard with a map from format to bytes in memory, guarded by one
 * mutex. Every read or write first asks Refused, so a caller can be shown a clipboard that denies
 * access for a set number of calls.
 */
#include "platform/ui/memory_clipboard.h"

namespace zm::ui {

void MemoryClipboard::RefuseNext(int calls)
{
    std::lock_guard lock(m_mutex);
    m_refuse = calls;
}

bool MemoryClipboard::Refused()
{
    // Call with the mutex held, as it takes no lock itself. After RefuseNext(2) two calls fail and
    // the third works; 0 or less refuses none.
    if (m_refuse <= 0)
        return false;
    --m_refuse;
    return true;
}

HRESULT MemoryClipboard::Clear()
{
    std::lock_guard lock(m_mutex);
    if (Refused())
        return E_ACCESSDENIED;
    m_data.clear();
    return S_OK;
}

HRESULT MemoryClipboard::SetData(std::uint16_t format, const ByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    if (Refused())
        return E_ACCESSDENIED;
    // New data replaces every format, so after SetData only this one is held.
    m_data.clear();
    m_data[format] = bytes;
    return S_OK;
}

std::optional<ByteArray> MemoryClipboard::GetData(std::uint16_t format, HRESULT* hr)
{
    std::lock_guard lock(m_mutex);
    if (Refused()) {
        if (hr) *hr = E_ACCESSDENIED;
        return std::nullopt;
    }
    auto it = m_data.find(format);
    // A bitmap put as CF_BITMAP is also offered as CF_DIB, as the system converts them.
    if (it == m_data.end() && (format == CF_DIB || format == CF_BITMAP))
        it = m_data.find(format == CF_DIB ? CF_BITMAP : CF_DIB);
    // A format that is not there gives S_OK with no value, which sets it apart from a refusal. hr
    // may be null.
    if (hr) *hr = S_OK;
    if (it == m_data.end())
        return std::nullopt;
    return it->second;
}

std::optional<ClipboardContent> MemoryClipboard::Snapshot(HRESULT* hr)
{
    std::lock_guard lock(m_mutex);
    if (Refused()) {
        if (hr) *hr = E_ACCESSDENIED;
        return std::nullopt;
    }
    if (hr) *hr = S_OK;
    // The caller gets a copy, so later changes do not reach it. An empty clipboard gives an empty
    // content, not nullopt.
    return m_data;
}

HRESULT MemoryClipboard::Restore(const ClipboardContent& content)
{
    std::lock_guard lock(m_mutex);
    if (Refused())
        return E_ACCESSDENIED;
    // Replaces everything held, and can bring back several formats at once, which SetData cannot.
    m_data = content;
    return S_OK;
}

} // namespace zm::ui
