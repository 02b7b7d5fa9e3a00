// Holds one command bar control for one call and gives a button its face from a
// bitmap of the add-in file, through the clipboard with bounded retries. The face's
// number is recorded on the control (Parameter), so that a face is pasted again only
// when it changes, also across restarts of the host. The user's clipboard is given
// back after every paste.
#pragma once

#include "host/commandbars/command_bar_control.h"
#include "platform/com/variant.h"

#include <cstdint>

class CZmStampCommandBarControlRef {
public:
    // Keeps the control; when its Parameter is not empty, its number becomes the last
    // pasted number. A Parameter that is no 16-bit number raises the type-mismatch
    // error after the control was taken (the last pasted number stays as it was).
    void CmmandBarControl(const ComPtr<zm::host::ICommandBarControl>& ctrl);
    ComPtr<zm::host::ICommandBarControl> CmmandBarControl() const { return m_objControl; }

    // Pastes the bitmap nBitmapID as the face when it differs from the last pasted one,
    // else puts the built-in face nFaceID (when not 0). Raises when the bitmap does not
    // exist or the clipboard or the paste keep failing; the control's Parameter then
    // still names the face it carries.
    void SetControlFace(std::int16_t nBitmapID, std::int16_t nFaceID);
    // Empties the clipboard; every failure is ignored.
    void IgnoreClipboardClear();
    // Up to 11 attempts, letting messages run and waiting 100 ms after each failure;
    // then the last failure is raised.
    void RetryClipboardSetData(const ByteArray& picture, std::uint16_t nFormat);
    // Up to 11 PasteFace attempts, one after the other; then the last failure is raised.
    void RetryPasteFace();

private:
    ComPtr<zm::host::ICommandBarControl> m_objControl;
    std::int16_t m_nLastBitmapID = 0;
};
