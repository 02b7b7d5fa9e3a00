// The clipboard as the host's command bars reach it (PasteFace reads the bitmap an
// add-in put there). A port, so that tests can make it busy or empty.
#pragma once

#include "platform/com/hresult.h"
#include "platform/com/variant.h"

#include <optional>

namespace zm::host {

// Clipboard formats the system uses.
constexpr std::uint16_t CF_BITMAP = 2;
constexpr std::uint16_t CF_DIB = 8;

class IClipboardPort {
public:
    virtual ~IClipboardPort() = default;
    // Empties the clipboard; a failure (busy: another program holds it open) keeps it.
    virtual HRESULT Clear() = 0;
    // Puts the picture's bytes (a BMP image) on the clipboard in the format, replacing
    // what was there.
    virtual HRESULT SetData(std::uint16_t format, const ByteArray& bytes) = 0;
    // The bytes in the format; nullopt when the clipboard holds none, E_ACCESSDENIED
    // in *hr when it is busy.
    virtual std::optional<ByteArray> GetData(std::uint16_t format, HRESULT* hr = nullptr) = 0;
};

} // namespace zm::host
