// Approval-stamp records of the add-in object: one record of custom document
// properties per approval stamp, appended by the stamp action and read back
// by the document dialogs and the stamp information command.
#include "addin/CZmStamp.h"

#include "addin/CZm_DocProps_Custom.h"
#include "addin/approval_stamp_records.h"
#include "addin/hosts/IZmStampOpe.h"

#include "platform/com/com_error.h"
#include "platform/ole/var_format.h"
#include "platform/system/clock.h"

#include <string>

namespace {

// In this pattern mm is the month and nn the minutes, so seven minutes past two in the afternoon
// ends in 14:07:00.
constexpr char16_t kDatePattern[] = u"yyyy.mm.dd hh:nn:ss";
constexpr char16_t kAddInfoMacAddress[] = u"MacAddress";

std::u16string Now()
{
    std::u16string text;
    // A formatting failure is raised under the name of AddDocProps_ApprovalStamp, the one caller,
    // so no record is written with an empty date.
    ThrowIfFailed(VarFormatDate(zm::system::Clock::Current()->NowDate(), kDatePattern, VARFORMAT_FIRST_DAY_SUNDAY,
                                VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST, text),
                  u"CZmStamp.AddDocProps_ApprovalStamp");
    return text;
}

} // namespace

// The count shares the naming scheme of the numbered items and is read under sequence number 0.
std::int16_t CZmStamp::GetDocProps_ApprovalStampCount()
{
    return GetDocProps_ApprovalStampItemInteger(kApprovalStampCount, 0);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampDocument(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampDocument, nSeq);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampDate(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampDate, nSeq);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampName(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampName, nSeq);
}

std::int16_t CZmStamp::GetDocProps_ApprovalStampIconIndex(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItemInteger(kApprovalStampIconIndex, nSeq);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampUser(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampUser, nSeq);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampDomain(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampDomain, nSeq);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampComputerName(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampComputerName, nSeq);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampTrustID(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampTrustID, nSeq);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampShapeID(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampShapeID, nSeq);
}

std::u16string CZmStamp::GetDocProps_ApprovalStampAddInfo(std::int16_t nSeq)
{
    return GetDocProps_ApprovalStampItem(kApprovalStampAddInfo, nSeq);
}

// The whole record is collected first and appended in one call at the end. An error while asking
// the host or the stamp book therefore leaves no half-written record behind.
void CZmStamp::AddDocProps_ApprovalStamp(std::int32_t nShapeID, const ApprovalStampKind& kind)
{
    IZmStampOpe& ope = ConnectedOpe(u"AddDocProps_ApprovalStamp");
    CZm_DocProps_Custom objDocProps = DocPropsCustom(u"AddDocProps_ApprovalStamp");

    // The icon shows what the stamp did: the decided switches where the host can do them.
    ApprovalStampKind done = kind;
    // Each switch stays on only if it was decided and the host supports it: protect decided on a
    // host without protection gives false. The row-lock switch is copied from kind unchanged.
    done.protect = kind.protect && ope.IsEnabledStampProtect();
    done.versionUp = kind.versionUp && ope.IsEnabledStampVersionUp();
    done.versionUpProtect = kind.versionUpProtect && ope.IsEnabledStampVersionUpProtect();

    ApprovalStampRecord record;
    record.document = ope.ActiveContentsName();
    record.date = Now();
    record.stampName = StampBook().SelectStamp();
    record.iconIndex = ApprovalStampRecords::IconIndex(done);
    record.user = UserName();
    record.domain = DomainName();
    record.computer = ComputerName();
    record.trustID = StampBook().StampTrustID();
    // 0 is a valid shape ID and is written as "0". Stamp passes -1 when no shape was placed, and
    // the field then stays empty.
    if (nShapeID >= 0) {
        std::string digits = std::to_string(nShapeID);
        record.shapeID.assign(digits.begin(), digits.end());
    }
    record.addInfo = GetApprovalStampAddInfo();
    ApprovalStampRecords(objDocProps).Append(record);
}

// The sequence number comes before the prefix here, while the reading members take the prefix
// first.
void CZmStamp::SetDocProps_ApprovalStampItem(CZm_DocProps_Custom& objDocProps, std::int16_t n,
                                             const std::u16string& strPrefix, const std::u16string& strValue)
{
    ApprovalStampRecords(objDocProps).SetItem(n, strPrefix, strValue);
}

std::u16string CZmStamp::GetApprovalStampAddInfo()
{
    // The address is recorded only when the user book's list of types contains this word, matched
    // by case and anywhere in the text. Otherwise the field is empty.
    if (UserBook().DocPropAddInfoTypes().find(kAddInfoMacAddress) == std::u16string::npos)
        return {};
    // The type name stands in front of the value, as in MacAddress[value], so a reader can tell
    // what kind of information it is.
    return kAddInfoMacAddress + (u"[" + MacAddress() + u"]");
}

// The document is bound again for each item, so reading one record field by field binds it once
// per field.
std::u16string CZmStamp::GetDocProps_ApprovalStampItem(const std::u16string& strPrefix, std::int16_t nSeq)
{
    CZm_DocProps_Custom objDocProps = DocPropsCustom(u"GetDocProps_ApprovalStampItem");
    return ApprovalStampRecords(objDocProps).Item(strPrefix, nSeq);
}

std::int16_t CZmStamp::GetDocProps_ApprovalStampItemInteger(const std::u16string& strPrefix, std::int16_t nSeq)
{
    CZm_DocProps_Custom objDocProps = DocPropsCustom(u"GetDocProps_ApprovalStampItemInteger");
    return ApprovalStampRecords(objDocProps).ItemInteger(strPrefix, nSeq);
}
