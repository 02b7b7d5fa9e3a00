// Error numbers the Office stand-in raises, with the values the hosts give, because
// the add-in's error box shows them. Automation errors are 0x800A0000 + the host's number.
#pragma once

#include "platform/com/hresult.h"

namespace zm::host {

constexpr HRESULT AutomationError(std::uint32_t n) { return MakeHresult(0x800A0000u + n); }

// Spreadsheet: "Application-defined or object-defined error" (1004), raised for a
// protected sheet, a wrong password, a row text that names no rows.
constexpr HRESULT kErrObjectDefined = AutomationError(1004);
// Word processor: the document is protected against this change (4605).
constexpr HRESULT kErrDocumentProtected = AutomationError(4605);
// Word processor: the password is wrong (5485).
constexpr HRESULT kErrWrongPassword = AutomationError(5485);
// "Invalid procedure call or argument" (5): an item that is not there, a bad index.
constexpr HRESULT kErrInvalidCall = AutomationError(5);
// "Subscript out of range" (9).
constexpr HRESULT kErrSubscriptOutOfRange = AutomationError(9);
// "Overflow" (6).
constexpr HRESULT kErrOverflow = AutomationError(6);
// The picture file could not be read or is no picture.
constexpr HRESULT kErrBadPicture = CTL_E_INVALIDPICTURE;
// "Nothing appropriate is currently selected" (presentation selection without shapes).
constexpr HRESULT kErrNothingSelected = AutomationError(4101);
// The object was deleted (a control or bar used after Delete).
constexpr HRESULT kErrObjectDeleted = E_FAIL;

} // namespace zm::host
