/*
 * Keeps font entries in a sorted collection keyed by face name, so that an entry can be reached by
 * position or by face. The lookups by face all go through GetItem. AddItem settles both uniqueness
 * and order at the moment of insertion, so changing the face or character set of a listed entry
 * later does not move it.
 */
#include "stampbook/CZm_FontNames.h"

namespace {

constexpr std::int16_t kShiftJisCharSet = 128;

} // namespace

thread_local CZm_FontNames g_objFontNames;

std::int16_t CZm_FontNames::Count() const
{
    return static_cast<std::int16_t>(m_objFontNames.Count());
}

ComPtr<_CZm_FontName> CZm_FontNames::Item(std::int16_t nIndex) const
{
    return SortedCollection::As<_CZm_FontName>(m_objFontNames.ItemAt(nIndex));
}

ComPtr<_CZm_FontName> CZm_FontNames::GetItem(const std::u16string& strFaceName) const
{
    const Variant* item = m_objFontNames.Find(strFaceName);
    // An unlisted face ends as an empty pointer, which IsKeyUsed and CharSet rely on.
    return item ? SortedCollection::As<_CZm_FontName>(*item) : nullptr;
}

bool CZm_FontNames::IsKeyUsed(const std::u16string& strFaceName) const
{
    return GetItem(strFaceName) != nullptr;
}

ComPtr<_CZm_FontName> CZm_FontNames::AddItem(const std::u16string& strFaceName, std::int16_t nCharSet)
{
    ComPtr<_CZm_FontName> objFontName = CZm_FontName::Create();
    objFontName->FaceName(strFaceName);
    objFontName->CharSet(nCharSet);
    // When the face is taken, the entry made above is released on return and the list stays as it
    // was.
    if (IsKeyUsed(strFaceName))
        return nullptr;

    // Shift-JIS faces stand before every other face; within each group the
    // face names go by code-unit order.
    const bool isJis = nCharSet == kShiftJisCharSet;
    // True means that the new entry belongs before the listed one. Adding B with 128 gives true
    // against A with 0, as only B is Shift-JIS; against A with 128 it gives false, and against C
    // with 128 true.
    m_objFontNames.Insert(Variant(ComPtr<IUnknown>(objFontName)), strFaceName, [&](const Variant& item) {
        const ComPtr<_CZm_FontName> listed = SortedCollection::As<_CZm_FontName>(item);
        if (!listed)
            return false;
        const bool listedIsJis = listed->CharSet() == kShiftJisCharSet;
        return isJis != listedIsJis ? isJis : listed->FaceName() > strFaceName;
    });
    return objFontName;
}

void CZm_FontNames::RemoveItem(std::int16_t nIndex)
{
    m_objFontNames.RemoveAt(nIndex);
}

std::int16_t CZm_FontNames::CharSet(const std::u16string& strFaceName) const
{
    const ComPtr<_CZm_FontName> objFontName = GetItem(strFaceName);
    // A listed face may have character set 0 too; IsKeyUsed tells the two cases apart.
    return objFontName ? objFontName->CharSet() : 0;
}
