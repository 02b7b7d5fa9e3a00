/*
 * Reads one approval-stamp record through the add-in object's getters and describes its texts in a
 * table of member pointers. The table serves both display and the test for a missing record, so a
 * new text needs a row here and a getter call in ReadApprovalStampRecord.
 */
#include "dialogs/approval_stamp_items.h"

#include "addin/CZmStamp.h"

namespace {

constexpr ApprovalStampTextItem kItems[] = {
    {u"Date", u"日時", &ApprovalStampRecord::date},
    {u"TrustShape", u"認証スタンプID", &ApprovalStampRecord::trustID},
    {u"UserName", u"ユーザー名", &ApprovalStampRecord::user},
    {u"Domain", u"ドメイン", &ApprovalStampRecord::domain},
    {u"ComputerName", u"コンピュータ名", &ApprovalStampRecord::computer},
    {u"StampName", u"スタンプ名", &ApprovalStampRecord::stampName},
    {u"Document", u"ドキュメント", &ApprovalStampRecord::document},
    {u"AddInfo", u"付加情報", &ApprovalStampRecord::addInfo},
};

} // namespace

std::span<const ApprovalStampTextItem> ApprovalStampTextItems() { return kItems; }

ApprovalStampRecord ReadApprovalStampRecord(CZmStamp& stamp, std::int16_t nSeq)
{
    ApprovalStampRecord r;
    r.iconIndex = stamp.GetDocProps_ApprovalStampIconIndex(nSeq);
    r.date = stamp.GetDocProps_ApprovalStampDate(nSeq);
    r.trustID = stamp.GetDocProps_ApprovalStampTrustID(nSeq);
    r.user = stamp.GetDocProps_ApprovalStampUser(nSeq);
    r.domain = stamp.GetDocProps_ApprovalStampDomain(nSeq);
    r.computer = stamp.GetDocProps_ApprovalStampComputerName(nSeq);
    r.stampName = stamp.GetDocProps_ApprovalStampName(nSeq);
    r.document = stamp.GetDocProps_ApprovalStampDocument(nSeq);
    r.addInfo = stamp.GetDocProps_ApprovalStampAddInfo(nSeq);
    return r;
}

bool IsMissingApprovalStampRecord(const ApprovalStampRecord& record)
{
    // Index 0 alone proves nothing, since an unreadable icon index also reads as 0; the texts
    // decide.
    if (record.iconIndex != 0)
        return false;
    // One non-empty text is enough to make the record count as present, though perhaps damaged.
    for (const auto& item : kItems)
        if (!(record.*item.value).empty())
            return false;
    return true;
}
