#include "addin/approval_stamp_records.h"

#include "platform/com/com_error.h"

#include <array>
#include <string>

namespace {

constexpr char16_t kSource[] = u"CZmStamp.AddDocProps_ApprovalStamp";
constexpr char16_t kMarkerValue[] = u"Zelmarc";
constexpr std::int16_t kMaxRecords = 32767;

// The items of a record in the order they are written.
constexpr std::array<const char16_t*, 10> kItemPrefixes = {
    kApprovalStampDocument, kApprovalStampDate,       kApprovalStampName,    kApprovalStampIconIndex,
    kApprovalStampUser,     kApprovalStampDomain,     kApprovalStampComputerName, kApprovalStampTrustID,
    kApprovalStampShapeID,  kApprovalStampAddInfo};

std::u16string Decimal(std::int32_t n)
{
    std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

} // namespace

std::u16string ApprovalStampRecords::Name(const std::u16string& prefix, std::int16_t n)
{
    return n > 0 ? prefix + Decimal(n) : prefix;
}

std::int16_t ApprovalStampRecords::IconIndex(const ApprovalStampKind& kind)
{
    // A row lock is recorded like a plain stamp.
    if (kind.protect && kind.rowLock)
        return 1;
    std::int16_t index = !kind.versionUp ? 1 : kind.versionUpProtect ? 5 : 3;
    return static_cast<std::int16_t>(index + (kind.protect ? 1 : 0));
}

ApprovalStampRecord ApprovalStampRecords::Read(std::int16_t n)
{
    ApprovalStampRecord r;
    r.document = Item(kApprovalStampDocument, n);
    r.date = Item(kApprovalStampDate, n);
    r.stampName = Item(kApprovalStampName, n);
    r.iconIndex = ItemInteger(kApprovalStampIconIndex, n);
    r.user = Item(kApprovalStampUser, n);
    r.domain = Item(kApprovalStampDomain, n);
    r.computer = Item(kApprovalStampComputerName, n);
    r.trustID = Item(kApprovalStampTrustID, n);
    r.shapeID = Item(kApprovalStampShapeID, n);
    r.addInfo = Item(kApprovalStampAddInfo, n);
    return r;
}

void ApprovalStampRecords::SetItem(std::int16_t n, const std::u16string& prefix, const std::u16string& value)
{
    m_props.SetDocPropNumberString(Name(prefix, n), value);
}

std::int16_t ApprovalStampRecords::Append(const ApprovalStampRecord& record)
{
    const std::u16string countText = m_props.GetDocPropNumberString(kApprovalStampCount);
    const std::int16_t count = countText.empty() ? std::int16_t{0} : Variant(countText).ToInt16();
    if (count >= kMaxRecords)
        throw ComError(::kErrOverflow, u"The document holds as many approval stamps as it can.", kSource);
    const auto n = static_cast<std::int16_t>(count + 1);

    // Items of an uncounted record left by an earlier failure would join this
    // one wherever its own item is empty (an empty value is not stored).
    auto removeItems = [&] {
        for (const char16_t* prefix : kItemPrefixes)
            m_props.DeleteIfExisting(Name(prefix, n));
    };
    removeItems();
    try {
        m_props.SetDocPropNumberString(kApprovalStampMarker, kMarkerValue);
        const std::u16string values[] = {record.document, record.date,     record.stampName,
                                         Decimal(record.iconIndex), record.user, record.domain,
                                         record.computer, record.trustID,  record.shapeID,
                                         record.addInfo};
        for (std::size_t i = 0; i < kItemPrefixes.size(); ++i)
            SetItem(n, kItemPrefixes[i], values[i]);
        // Counted last: until here the record is not part of the document.
        m_props.SetDocPropNumberString(kApprovalStampCount, Decimal(n));
    } catch (const ComError&) {
        removeItems();
        throw;
    }
    return n;
}

std::u16string ApprovalStampRecords::Item(const std::u16string& prefix, std::int16_t nSeq)
{
    try {
        return m_props.GetDocPropNumberString(Name(prefix, nSeq));
    } catch (const ComError&) {
        // A damaged item of a record written elsewhere reads as a missing one.
        return {};
    }
}

std::int16_t ApprovalStampRecords::ItemInteger(const std::u16string& prefix, std::int16_t nSeq)
{
    const std::u16string text = Item(prefix, nSeq);
    if (text.empty())
        return 0;
    try {
        return Variant(text).ToInt16();
    } catch (const ComError&) {
        // No number, or none that fits: read as no number at all.
        return 0;
    }
}
