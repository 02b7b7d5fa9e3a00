// The clipboard, as the add-in puts a button face there and the host's command bars read it
// back (PasteFace). A port, so that tests can make it busy or empty. The current port is the
// in-process memory clipboard unless a window layer or a test puts another in its place.
#pragma once

#include "platform/com/hresult.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace zm::ui {

// Clipboard formats the system uses.
constexpr std::uint16_t CF_BITMAP = 2;
constexpr std::uint16_t CF_DIB = 8;

// Everything the clipboard holds, by format: what Snapshot takes and Restore puts back.
using ClipboardContent = std::map<std::uint16_t, ByteArray>;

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
    // Every format the clipboard holds with its bytes (empty when it is empty); nullopt
    // and E_ACCESSDENIED in *hr when it is busy. Lets a program that must borrow the
    // clipboard give the user's content back afterwards.
    virtual std::optional<ClipboardContent> Snapshot(HRESULT* hr = nullptr) = 0;
    // Replaces what the clipboard holds by the content, every format of it at once
    // (an empty content empties it); a failure (busy) keeps what it holds.
    virtual HRESULT Restore(const ClipboardContent& content) = 0;

    static std::shared_ptr<ClipboardPort> Current();
    static std::shared_ptr<ClipboardPort> SetCurrent(std::shared_ptr<ClipboardPort> port);
};

} // namespace zm::ui
