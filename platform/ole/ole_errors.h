// Error numbers the automation runtime's own objects raise (the Err.Number a caller sees),
// beside the system-wide codes of platform/com/hresult.h.
#pragma once

#include "platform/com/hresult.h"

// Automation run-time errors are 0x800A0000 + the error number.
constexpr HRESULT VbError(std::uint32_t number) { return MakeHresult(0x800A0000u + number); }

constexpr HRESULT CTL_E_ILLEGALFUNCTIONCALL = VbError(5);     // "Invalid procedure call or argument"
constexpr HRESULT CTL_E_SUBSCRIPTOUTOFRANGE = VbError(9);     // "Subscript out of range"
constexpr HRESULT CTL_E_FILENOTFOUND = VbError(53);           // "File not found"
constexpr HRESULT CTL_E_PERMISSIONDENIED = VbError(70);       // "Permission denied"
constexpr HRESULT CTL_E_INVALIDPROPERTYVALUE = VbError(380);  // "Invalid property value"
constexpr HRESULT CTL_E_KEYALREADYUSED = VbError(457);        // key already in the collection
// CTL_E_INVALIDPICTURE (481) is in hresult.h.

constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHresult(0x80030050);
constexpr HRESULT STG_E_INVALIDNAME = MakeHresult(0x800300FC);
constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHresult(0x80030001);
constexpr HRESULT STG_E_INVALIDFLAG = MakeHresult(0x800300FF);
