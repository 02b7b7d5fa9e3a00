/*
 * Gives host operators their common behaviour. Document questions go to whatever DocumentObject
 * returns, optional features answer no or do nothing, and the stamping and erasing members raise
 * an error unless a host overrides them. The remaining helpers serve those overrides: they turn
 * and order a placed shape, read shape ids, narrow a selection to one shape, and raise errors that
 * carry the class or member name.
 */
#include "addin/hosts/CZmStampOpe.h"

#include "addin/hosts/IZmStampOpeSite.h"
#include "host/object_model/host_errors.h"
#include "platform/com/com_error.h"

#include <limits>

namespace {
// "Object variable or With block variable not set" (91): a member called on Nothing.
constexpr HRESULT kErrObjectNotSet = zm::host::AutomationError(91);
// What the ids of a shape without one, and the end of the list, read.
constexpr std::int32_t kNoShapeID = -1;
// ShapeIDsOf puts this in place of kNoShapeID, so -1 never stands for a shape in its list.
constexpr std::int32_t kShapeWithoutID = -2;
} // namespace

std::u16string CZmStampOpe::DocumentPath() { return Required(DocumentObject(), u"DocumentPath")->Path(); }
std::u16string CZmStampOpe::DocumentName() { return Required(DocumentObject(), u"DocumentName")->Name(); }

ComPtr<zm::host::IDocumentProperties> CZmStampOpe::BuiltinDocumentProperties()
{
    return Required(DocumentObject(), u"BuiltinDocumentProperties")->BuiltinDocumentProperties();
}

ComPtr<zm::host::IDocumentProperties> CZmStampOpe::CustomDocumentProperties()
{
    return Required(DocumentObject(), u"CustomDocumentProperties")->CustomDocumentProperties();
}

// Asks the same DocumentObject as DocumentName, so the two agree unless a host overrides one of
// them.
std::u16string CZmStampOpe::ActiveDocumentName() { return Required(DocumentObject(), u"ActiveDocumentName")->Name(); }
bool CZmStampOpe::ReadOnly() { return Required(DocumentObject(), u"ReadOnly")->ReadOnly(); }

// Neutral answers for a host without sheets or rows.
std::u16string CZmStampOpe::ActiveSheetName() { return {}; }
std::u16string CZmStampOpe::ActiveLocation() { return u"."; }
std::int16_t CZmStampOpe::ActiveRow() { return 0; }

void CZmStampOpe::Wrapup() {}
void CZmStampOpe::StampSelected(const std::u16string&) {}
void CZmStampOpe::Stamped() {}
void CZmStampOpe::SaveFile() {}

// Protection is absent by default: nothing is protected, and both Unprotect and UnlockRow answer
// false.
bool CZmStampOpe::IsProtected() { return false; }
bool CZmStampOpe::Unprotect(const std::u16string&) { return false; }
void CZmStampOpe::Protect(const std::u16string&) {}
bool CZmStampOpe::UnlockRow(std::int16_t) { return false; }
std::int16_t CZmStampOpe::LockRow() { return 0; }

void CZmStampOpe::VersionUpProtect(const std::u16string&) {}
bool CZmStampOpe::VersionUpUnprotect(const std::u16string&) { return false; }
void CZmStampOpe::VersionUpSave(const std::u16string&) {}

// NoSuchMember always throws, which is why this and the next three members have no return
// statement.
ComPtr<zm::host::IShape> CZmStampOpe::DoStampNew(const std::u16string&, const std::u16string&)
{
    NoSuchMember(u"DoStampNew");
}

ComPtr<zm::host::IShape> CZmStampOpe::DoStampOld(const std::u16string&, const std::u16string&)
{
    NoSuchMember(u"DoStampOld");
}

bool CZmStampOpe::DoEraseStampShape(const std::u16string&) { NoSuchMember(u"DoEraseStampShape"); }
bool CZmStampOpe::DoEraseStampImage(const std::u16string&) { NoSuchMember(u"DoEraseStampImage"); }

// Every feature is off by default, so a host must override the matching question to offer one.
bool CZmStampOpe::IsEnabledStampProtect() { return false; }
bool CZmStampOpe::IsEnabledStampProtectRowLock() { return false; }
bool CZmStampOpe::IsEnabledStampVersionUp() { return false; }
bool CZmStampOpe::IsEnabledStampVersionUpProtect() { return false; }
bool CZmStampOpe::IsEnabledStampInline() { return false; }
bool CZmStampOpe::IsEnabledStampBehindText() { return false; }
bool CZmStampOpe::IsEnabledStampPosition() { return false; }
bool CZmStampOpe::IsEnabledbSmartTagStampAction() { return false; }

void CZmStampOpe::SmartTagActionTargetSelect(const ComPtr<zm::host::IHostObject>&, bool) {}
void CZmStampOpe::StampActionTargetAfterClear(const ComPtr<zm::host::IHostObject>&) {}
bool CZmStampOpe::IsReady() { return true; }

// The shape must not be null. A rotation of 0 or less and an absent zorder each leave the shape as
// it is. The two steps have separate try blocks, so a refused rotation does not keep the order
// from being set; errors other than ComError still escape.
void CZmStampOpe::TurnAndOrder(const ComPtr<zm::host::IShape>& shape, std::int16_t rotation,
                               std::optional<std::int32_t> zorder)
{
    if (rotation > 0) {
        try {
            shape->SetRotation(static_cast<float>(rotation));
        } catch (const ComError&) {
            // An unrotated stamp is still a stamp.
        }
    }
    if (zorder) {
        try {
            shape->ZOrder(*zorder);
        } catch (const ComError&) {
            // The drawing order is a nicety; the stamp is placed.
        }
    }
}

// A null shape and a failed read give the same -1, so callers need no try block for a ComError and
// can test for an id of 0 or more.
std::int32_t CZmStampOpe::GetShapeID(const ComPtr<zm::host::IShape>& objShape)
{
    if (!objShape)
        return kNoShapeID;
    try {
        return objShape->Id();
    } catch (const ComError&) {
        // An inline picture or a range of several shapes has no id: that is the answer.
        return kNoShapeID;
    }
}

// Works in two passes: the first counts the shapes of all collections, the second reads their ids
// in collection order. The limit is therefore checked before any id is read.
std::vector<std::int32_t> CZmStampOpe::ShapeIDsOf(const std::vector<ComPtr<zm::host::IShapes>>& shapes)
{
    // Summed in 64 bits so that several large 32-bit counts cannot overflow before the check.
    std::int64_t count = 0;
    for (const auto& s : shapes)
        count += Required(s, u"GetShapeIDs")->Count();
    // A total of 32767 still passes; 32768 raises the overflow error.
    if (count > std::numeric_limits<std::int16_t>::max())
        throw ComError(zm::host::kErrOverflow,
                       u"The document holds more than 32767 shapes; their ids cannot be listed.",
                       Source(u"GetShapeIDs"));
    // One element more than there are shapes, so 3 shapes give a list of 4.
    std::vector<std::int32_t> ids(static_cast<std::size_t>(count) + 1, 0);
    std::size_t next = 0;
    for (const auto& s : shapes) {
        const std::int32_t n = s->Count();
        // Items count from 1. The second condition guards against a collection that grew after the
        // first pass: with 3 counted, writing stops at next = 3 and the last element stays
        // unwritten.
        for (std::int32_t i = 1; i <= n && next < ids.size() - 1; ++i) {
            const std::int32_t id = GetShapeID(s->Item(i));
            ids[next++] = id == kNoShapeID ? kShapeWithoutID : id;
        }
    }
    return ids;
}

// Returns the range when it holds exactly one shape with an id of 0 or more. A null range, no
// shape, several shapes or a failed Count all give null, so callers have one case to test.
ComPtr<zm::host::IShapeRange> CZmStampOpe::OneShapeWithID(const ComPtr<zm::host::IShapeRange>& range)
{
    if (!range)
        return {};
    try {
        if (range->Count() == 1 && GetShapeID(range) >= 0)
            return range;
    } catch (const ComError&) {
        // A selection that cannot be read selects no stamp.
    }
    return {};
}

// The error names m_className as well as the member, which shows which operator lacks it.
void CZmStampOpe::NoSuchMember(const char16_t* member) const
{
    throw ComError::MissingMember(member, m_className);
}

void CZmStampOpe::RaiseWrongHost() const
{
    throw ComError(zm::host::kErrInvalidCall, m_className + u" works only with its own host's application.",
                   Source(u"Setup"));
}

// The member's name goes into the error's source, so the report tells which call found nothing
// set.
void CZmStampOpe::RaiseNotSet(const char16_t* member) const
{
    throw ComError(kErrObjectNotSet, u"No document is open, or the host has not been set up: open a document and try again.",
                   Source(member));
}

// RaiseNotSet throws, so the dereference is reached only with a site present. Going through here
// gives overrides a readable error in place of a null access when they run before setup.
IZmStampOpeSite& CZmStampOpe::Site(const char16_t* member) const
{
    if (!m_objZmStamp)
        RaiseNotSet(member);
    return *m_objZmStamp;
}
