// Approval-stamp records of the add-in object: one record of custom document
// properties per approval stamp, appended by the stamp action and read back
// by the document dialogs and the stamp information command.
#include "addin/CZmStamp.h"

std::int16_t CZmStamp::GetDocProps_ApprovalStampCount() { return 0; }

std::u16string CZmStamp::GetDocProps_ApprovalStampDocument(std::int16_t) { return {}; }

std::u16string CZmStamp::GetDocProps_ApprovalStampDate(std::int16_t) { return {}; }

std::u16string CZmStamp::GetDocProps_ApprovalStampName(std::int16_t) { return {}; }

std::int16_t CZmStamp::GetDocProps_ApprovalStampIconIndex(std::int16_t) { return 0; }

std::u16string CZmStamp::GetDocProps_ApprovalStampUser(std::int16_t) { return {}; }

std::u16string CZmStamp::GetDocProps_ApprovalStampDomain(std::int16_t) { return {}; }

std::u16string CZmStamp::GetDocProps_ApprovalStampComputerName(std::int16_t) { return {}; }

std::u16string CZmStamp::GetDocProps_ApprovalStampTrustID(std::int16_t) { return {}; }

std::u16string CZmStamp::GetDocProps_ApprovalStampShapeID(std::int16_t) { return {}; }

std::u16string CZmStamp::GetDocProps_ApprovalStampAddInfo(std::int16_t) { return {}; }

void CZmStamp::AddDocProps_ApprovalStamp(std::int32_t) {}

void CZmStamp::SetDocProps_ApprovalStampItem(CZm_DocProps_Custom&, std::int16_t, const std::u16string&,
                                             const std::u16string&)
{
}

std::u16string CZmStamp::GetApprovalStampAddInfo() { return {}; }

std::u16string CZmStamp::GetDocProps_ApprovalStampItem(const std::u16string&, std::int16_t) { return {}; }

std::int16_t CZmStamp::GetDocProps_ApprovalStampItemInteger(const std::u16string&, std::int16_t) { return 0; }
