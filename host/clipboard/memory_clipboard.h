// A clipboard held in the host process, the one a run without windows uses. Tests can
// make it refuse the next calls, as a clipboard held open by another program does.
#pragma once

#include "host/clipboard/clipboard_port.h"

#include <map>

namespace zm::host {

class MemoryClipboard final : public IClipboardPort {
public:
    HRESULT Clear() override;
    HRESULT SetData(std::uint16_t format, const ByteArray& bytes) override;
    std::optional<ByteArray> GetData(std::uint16_t format, HRESULT* hr = nullptr) override;

    // The next n calls fail with E_ACCESSDENIED (busy).
    void RefuseNext(int calls) { m_refuse = calls; }

private:
    bool Refused();
    std::map<std::uint16_t, ByteArray> m_data;
    int m_refuse = 0;
};

} // namespace zm::host
