// What the document's stamp list and the stamp information show of an approval-stamp
// record: the record as the add-in object's getters read it, and its eight texts with
// their keys and names, in the order both windows show them.
#pragma once

#include "addin/approval_stamp_records.h"

#include <cstdint>
#include <span>

class CZmStamp;

struct ApprovalStampTextItem {
    const char16_t* key;    // the list's column key
    const char16_t* name;   // the column header and the information row's name
    std::u16string ApprovalStampRecord::*value;
};

// Stamp time, trust ID, user, domain, computer, stamp name, stamped contents, additional
// information.
std::span<const ApprovalStampTextItem> ApprovalStampTextItems();

// Record nSeq through the getters (a missing item reads as empty, a missing or unreadable
// icon index as 0); the shape id is not read, neither window shows it. Host errors raise.
ApprovalStampRecord ReadApprovalStampRecord(CZmStamp& stamp, std::int16_t nSeq);

// Whether the document holds nothing of the record at all: a number the count claims
// that was never written.
bool IsMissingApprovalStampRecord(const ApprovalStampRecord& record);
