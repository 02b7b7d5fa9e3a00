// A clipboard held in the process, the one a run without windows uses. Tests can make it
// refuse the next calls, as a clipboard held open by another program does.
#pragma once

#include "platform/ui/clipboard_port.h"

#include <mutex>

namespace zm::ui {

class MemoryClipboard final : public ClipboardPort {
public:
    HRESULT Clear() override;
    HRESULT SetData(std::uint16_t format, const ByteArray& bytes) override;
    std::optional<ByteArray> GetData(std::uint16_t format, HRESULT* hr = nullptr) override;
    std::optional<ClipboardContent> Snapshot(HRESULT* hr = nullptr) override;
    HRESULT Restore(const ClipboardContent& content) override;

    // The next n calls fail with E_ACCESSDENIED (busy).
    void RefuseNext(int calls);

private:
    bool Refused();

    // The current port is reached from any thread of the process.
    std::mutex m_mutex;
    ClipboardContent m_data;
    int m_refuse = 0;
};

} // namespace zm::ui
