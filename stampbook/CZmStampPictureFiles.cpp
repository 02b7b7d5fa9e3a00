/*
 * Keeps a sorted list of paths without duplicates on a SortedCollection, where each path is both
 * the item and its key.
 */
#include "stampbook/CZmStampPictureFiles.h"

std::int16_t CZmStampPictureFiles::Count() const
{
    return static_cast<std::int16_t>(m_objPictureFiles.Count());
}

std::u16string CZmStampPictureFiles::Item(std::int16_t nIndex) const
{
    return m_objPictureFiles.ItemAt(nIndex).bstrVal();
}

// The answer has the listed spelling, which can differ in letter case from the path asked for.
std::optional<std::u16string> CZmStampPictureFiles::GetItem(const std::u16string& strStampPictureFile) const
{
    const Variant* item = m_objPictureFiles.Find(strStampPictureFile);
    if (!item)
        return std::nullopt;
    return item->bstrVal();
}

bool CZmStampPictureFiles::IsKeyUsed(const std::u16string& strStampPictureFile) const
{
    return GetItem(strStampPictureFile).has_value();
}

std::optional<std::u16string> CZmStampPictureFiles::AddItem(const std::u16string& strStampPictureFile)
{
    if (IsKeyUsed(strStampPictureFile))
        return std::nullopt;
    // The test is true for listed paths that belong behind the new one. Capitals come first:
    // "B.bmp" (66) stands before "a.bmp" (97).
    m_objPictureFiles.Insert(Variant(strStampPictureFile), strStampPictureFile, [&](const Variant& item) {
        return item.bstrVal() > strStampPictureFile;
    });
    return strStampPictureFile;
}

void CZmStampPictureFiles::RemoveItem(std::int16_t nIndex)
{
    m_objPictureFiles.RemoveAt(nIndex);
}
