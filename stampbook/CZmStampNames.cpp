#include "stampbook/CZmStampNames.h"

#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <optional>
#include <string>

namespace {

constexpr char16_t kBaseStampName[] = u"*";
constexpr char16_t kSource[] = u"CZmStampNames.AddItem";

// Temporary names are random, so a few draws find a free one unless the
// generator itself keeps failing.
constexpr int kEntityNameDraws = 64;

} // namespace

CZmStampNames::CZmStampNames() = default;
CZmStampNames::~CZmStampNames() = default;

void CZmStampNames::SetEntityFileTest(EntityFileTest isEntityFileThere)
{
    m_isEntityFileThere = std::move(isEntityFileThere);
}

std::u16string CZmStampNames::BaseStampName() const
{
    return kBaseStampName;
}

long CZmStampNames::Count() const
{
    return m_objNames.Count();
}

ComPtr<_CZmStampName> CZmStampNames::Item(long nIndex) const
{
    return SortedCollection::As<_CZmStampName>(m_objNames.ItemAt(nIndex));
}

bool CZmStampNames::IsBaseStampName(const std::u16string& strStampName) const
{
    return strStampName == kBaseStampName;
}

ComPtr<_CZmStampName> CZmStampNames::GetItem(const std::u16string& strStampName) const
{
    const Variant* item = m_objNames.Find(strStampName);
    return item ? SortedCollection::As<_CZmStampName>(*item) : nullptr;
}

bool CZmStampNames::IsKeyUsed(const std::u16string& strStampName) const
{
    return GetItem(strStampName) != nullptr;
}

ComPtr<_CZmStampName> CZmStampNames::AddItem(const std::u16string& strStampName,
                                              std::u16string& strStampEntityName)
{
    if (Count() >= kMaxCount && !IsBaseStampName(strStampName) && !IsKeyUsed(strStampName))
        throw ComError(kErrOverflow,
                       u"The stamp book is full: it holds " + zm::text::FromUtf8(std::to_string(kMaxCount)) +
                           u" stamps, the most it can. Remove a stamp you no longer use, then add \"" +
                           strStampName + u"\" again.",
                       kSource);
    if (strStampEntityName.empty())
        strStampEntityName = NewEntityName();
    ComPtr<_CZmStampName> objName = CZmStampName::Create();
    objName->LabelName(strStampName);
    objName->EntityName(strStampEntityName);
    return AddStampName(objName);
}

void CZmStampNames::RemoveItem(long nIndex)
{
    m_objNames.RemoveAt(nIndex);
}

bool CZmStampNames::Remove(const std::u16string& strStampName)
{
    return m_objNames.Remove(strStampName);
}

bool CZmStampNames::Rename(const std::u16string& strStampName, const std::u16string& strNewStampName)
{
    const ComPtr<_CZmStampName> objName = GetItem(strStampName);
    if (!objName)
        return false;
    // The entry is taken out before it is added under the new label, so a
    // label the list would refuse must be refused here, or the stamp would
    // drop out of the book. A change of letter case alone is allowed.
    const ComPtr<_CZmStampName> objOther = GetItem(strNewStampName);
    if (IsBaseStampName(strNewStampName) || (objOther && objOther.Get() != objName.Get()))
        return false;
    std::u16string strEntityName = objName->EntityName();
    Remove(strStampName);
    AddItem(strNewStampName, strEntityName);
    return true;
}

std::u16string CZmStampNames::NewEntityName()
{
    // Two entries with one entity name would share one data file, so a token
    // in use by an entry or by a data file on disk is drawn again; when the
    // generator keeps failing the stamp is refused, rather than given the
    // empty name that every other such stamp would share.
    std::optional<ComError> lastError;
    for (int draw = 0; draw < kEntityNameDraws; ++draw) {
        std::u16string strName;
        try {
            strName = FileSystem().FS().GetTempName();
        } catch (const ComError& e) {
            lastError = e;
            continue;
        }
        const std::size_t dot = strName.find(u'.');
        if (dot != std::u16string::npos)
            strName.erase(dot);
        if (!strName.empty() && !IsEntityNameTaken(strName))
            return strName;
    }
    if (lastError)
        throw ComError(lastError->Number(),
                       u"No entity name could be drawn for the new stamp: " + lastError->Description(),
                       kSource);
    throw ComError(E_FAIL, u"No free entity name could be drawn for the new stamp; try again.", kSource);
}

bool CZmStampNames::IsEntityNameTaken(const std::u16string& strEntityName) const
{
    for (const Collection::Entry& entry : m_objNames.Items()) {
        const ComPtr<_CZmStampName> objName = SortedCollection::As<_CZmStampName>(entry.item);
        if (objName && zm::text::EqualsIgnoreCase(objName->EntityName(), strEntityName))
            return true;
    }
    return m_isEntityFileThere && m_isEntityFileThere(strEntityName);
}

ComPtr<_CZmStampName> CZmStampNames::AddStampName(const ComPtr<_CZmStampName>& objName)
{
    const std::u16string strLabel = objName->LabelName();
    if (IsBaseStampName(strLabel) || IsKeyUsed(strLabel))
        return nullptr;
    // Code-unit order with letter case counting, so "B" sorts before "a".
    m_objNames.Insert(Variant(ComPtr<IUnknown>(objName)), strLabel, [&](const Variant& item) {
        const ComPtr<_CZmStampName> listed = SortedCollection::As<_CZmStampName>(item);
        return listed && listed->LabelName() > strLabel;
    });
    return objName;
}

CZm_FileSystem& CZmStampNames::FileSystem()
{
    if (!m_objFileSystem)
        m_objFileSystem = std::make_unique<CZm_FileSystem>();
    return *m_objFileSystem;
}
