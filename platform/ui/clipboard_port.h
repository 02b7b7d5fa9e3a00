// The clipboard, as the add-in puts a button face there and the host's command bars read it
// back (PasteFace). A port, so that tests can make it busy or empty. The current port is the
// in-process memory clipboard unless a window layer or a test puts another in its place.
#pragma once

#include "platform/com/hresult.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zm::ui {

// Clipboard formats the system uses.
constexpr std::uint16_t CF_BITMAP = 2;
constexpr std::uint16_t CF_DIB = 8;

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    // Empties the clipboard; a failure (busy: another program holds it open) keeps it.
    virtual HRESULT Clear() = 0;
    // Puts the picture's bytes (a BMP image) on the clipboard in the format, replacing
    // what was there.
    virtual HRESULT SetData(std::uint16_t format, const ByteArray& bytes) = 0;
    // The bytes in the format; nullopt when the clipboard holds none, E_ACCESSDENIED
    // in *hr when it is busy.
    virtual std::optional<ByteArray> GetData(std::uint16_t format, HRESULT* hr = nullptr) = 0;

    static std::shared_ptr<ClipboardPort> Current();
    static std::shared_ptr<ClipboardPort> SetCurrent(std::shared_ptr<ClipboardPort> port);
};

} // namespace zm::ui
