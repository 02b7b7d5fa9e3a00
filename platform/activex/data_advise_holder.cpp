/*
 * Keeps an object's data-advise sinks under numeric ids and passes change notices on to them in
 * the order they were added.
 */
#include "platform/activex/data_advise_holder.h"

#include <algorithm>

HRESULT DataAdviseHolder::Advise(IAdviseSink* sink, std::uint32_t* connection)
{
    if (connection) *connection = 0;
    // 0 is stored for a refused call and is no valid id, as ids start at 1. The counter does not
    // step back: after 1 and 2, removing 2 still makes the next id 3.
    if (!sink || !connection) return E_INVALIDARG;
    *connection = m_next++;
    m_sinks.push_back(Connection{*connection, ComPtr<IAdviseSink>(sink)});
    return S_OK;
}

HRESULT DataAdviseHolder::Unadvise(std::uint32_t connection)
{
    auto it = std::find_if(m_sinks.begin(), m_sinks.end(), [&](const Connection& c) { return c.id == connection; });
    if (it == m_sinks.end()) return OLE_E_NOCONNECTION;
    m_sinks.erase(it);
    return S_OK;
}

void DataAdviseHolder::SendOnDataChange(IDataObject* dataObject) const
{
    // The copy keeps the loop valid and the sinks alive if one calls Unadvise or Advise meanwhile.
    // A sink removed during the round is still told; one added waits for the next.
    std::vector<ComPtr<IAdviseSink>> sinks;
    for (const Connection& c : m_sinks) sinks.push_back(c.sink);
    for (const ComPtr<IAdviseSink>& sink : sinks) sink->OnDataChange(dataObject);
}
