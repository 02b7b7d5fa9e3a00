// Document protection and row locks of the add-in object: the host's
// protection through the host operation object, and the custom document
// properties that remember how to undo it ("@_SPP", "@_RLP" + row, "@_RLD").
#include "addin/CZmStamp.h"

Variant CZmStamp::DocUnprotect(const std::u16string&) { return Variant(false); }

void CZmStamp::DocProtect(const std::u16string&) {}

bool CZmStamp::PowerUnprotect(const std::u16string&, std::u16string& strUnprotectPassword)
{
    strUnprotectPassword.clear();
    return false;
}

bool CZmStamp::DocUnlockRow(std::int16_t) { return false; }

Variant CZmStamp::DocLockRow() { return Variant(std::int16_t{0}); }

std::u16string CZmStamp::StampProtectPassword_RowLock() { return {}; }

std::u16string CZmStamp::RowLockPassword() { return {}; }

void CZmStamp::ClearDocProps_RowLockDate() {}

void CZmStamp::SetDocProps_RowLockDate(DATE) {}

DATE CZmStamp::GetDocProps_RowLockDate() { return 0; }

std::u16string CZmStamp::IsRowLockDoc() { return u"False"; }

void CZmStamp::ClearDocProps_RowLockPassword(std::int16_t) {}

void CZmStamp::SetDocProps_RowLockPassword(std::int16_t, const std::u16string&) {}

std::u16string CZmStamp::GetDocProps_RowLockPassword(std::int16_t) { return {}; }

void CZmStamp::ClearDocProps_StampProtectPassword() {}

void CZmStamp::SetDocProps_StampProtectPassword(const std::u16string&) {}

std::u16string CZmStamp::GetDocProps_StampProtectPassword() { return {}; }
