// DataAdviseHolder: the data-advise connections of one object, and the change notice sent to
// them. Embedded in the object; it holds a reference to each sink until it is unadvised.
#pragma once

#include "platform/activex/data_object.h"
#include "platform/com/com_ptr.h"

#include <cstdint>
#include <vector>

class DataAdviseHolder {
public:
    HRESULT Advise(IAdviseSink* sink, std::uint32_t* connection);
    // OLE_E_NOCONNECTION for a connection not handed out.
    HRESULT Unadvise(std::uint32_t connection);
    // Tells every sink; a sink may unadvise while it is told.
    void SendOnDataChange(IDataObject* dataObject) const;
    bool Empty() const { return m_sinks.empty(); }

private:
    struct Connection {
        std::uint32_t id;
        ComPtr<IAdviseSink> sink;
    };
    std::uint32_t m_next = 1;
    std::vector<Connection> m_sinks;
};
