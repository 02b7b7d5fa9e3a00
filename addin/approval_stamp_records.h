// The approval-stamp records of one document, as custom properties of string
// type in number-coded form: the count "@#SCX", the marker "@#SDM" and ten items
// per record, each named by its prefix and the record's number.
//
// A record is appended whole or not at all: its items go first, the count last,
// and the items are removed again when the host refuses one, so a failure never
// leaves a counted record with missing items. Reading tolerates records written
// elsewhere: a missing or undecodable item reads as empty.
#pragma once

#include "addin/CZm_DocProps_Custom.h"

#include <cstdint>
#include <string>

// What the stamp action decided for one stamp, after its confirmation and with
// the host's capabilities applied: the kind of stamp the record's icon shows.
struct ApprovalStampKind {
    bool protect = false;
    bool rowLock = false;
    bool versionUp = false;
    bool versionUpProtect = false;
};

struct ApprovalStampRecord {
    std::u16string document;       // "@#SDC"
    std::u16string date;           // "@#SDT", "yyyy.mm.dd hh:nn:ss"
    std::u16string stampName;      // "@#SNM"
    std::int16_t iconIndex = 1;    // "@#SII", 1 to 6
    std::u16string user;           // "@#SUS"
    std::u16string domain;         // "@#SDM" + n
    std::u16string computer;       // "@#SCN"
    std::u16string trustID;        // "@#IDA"
    std::u16string shapeID;        // "@#IDB", "" without a shape id
    std::u16string addInfo;        // "@#ADI"
};

inline constexpr char16_t kApprovalStampCount[] = u"@#SCX";
inline constexpr char16_t kApprovalStampMarker[] = u"@#SDM";
inline constexpr char16_t kApprovalStampDocument[] = u"@#SDC";
inline constexpr char16_t kApprovalStampDate[] = u"@#SDT";
inline constexpr char16_t kApprovalStampName[] = u"@#SNM";
inline constexpr char16_t kApprovalStampIconIndex[] = u"@#SII";
inline constexpr char16_t kApprovalStampUser[] = u"@#SUS";
inline constexpr char16_t kApprovalStampDomain[] = u"@#SDM";
inline constexpr char16_t kApprovalStampComputerName[] = u"@#SCN";
inline constexpr char16_t kApprovalStampTrustID[] = u"@#IDA";
inline constexpr char16_t kApprovalStampShapeID[] = u"@#IDB";
inline constexpr char16_t kApprovalStampAddInfo[] = u"@#ADI";

class ApprovalStampRecords {
public:
    // Works on the collection `props` is bound to.
    explicit ApprovalStampRecords(CZm_DocProps_Custom& props) : m_props(props) {}

    // Appends the record as number count + 1 and answers that number. A count that
    // is no number raises the type-mismatch error, a full document (32767 records)
    // the overflow error; a host failure raises after the new items are removed.
    std::int16_t Append(const ApprovalStampRecord& record);

    // Stores one item in number-coded form under prefix + n (an empty value is not stored).
    void SetItem(std::int16_t n, const std::u16string& prefix, const std::u16string& value);
    // The item prefix + nSeq (the bare prefix for nSeq 0 or below); "" when it is
    // missing or does not decode. A host failure raises.
    std::u16string Item(const std::u16string& prefix, std::int16_t nSeq);
    // The item as a 16-bit number; 0 when it is empty, no number or out of range.
    std::int16_t ItemInteger(const std::u16string& prefix, std::int16_t nSeq);
    // Record n as its items read (missing or undecodable ones empty, the icon 0 then).
    ApprovalStampRecord Read(std::int16_t n);

    static std::int16_t IconIndex(const ApprovalStampKind& kind);
    static std::u16string Name(const std::u16string& prefix, std::int16_t n);

private:
    CZm_DocProps_Custom& m_props;
};
