// The background-picture files the user met while the add-in is connected,
// offered again in the stamp property dialog's picture box. Paths are unique
// whatever their letter case and stand in ascending code-unit order. The list
// is never stored: it starts empty at every connection.
#pragma once

#include "stampbook/sorted_collection.h"

#include <cstdint>
#include <optional>
#include <string>

class CZmStampPictureFiles {
public:
    const Collection& FetchCollection() const { return m_objPictureFiles.Items(); }
    std::int16_t Count() const;
    // 0-based; a position outside the list raises the collection's error.
    std::u16string Item(std::int16_t nIndex) const;
    // The listed path under that key; nothing when not listed.
    std::optional<std::u16string> GetItem(const std::u16string& strStampPictureFile) const;
    bool IsKeyUsed(const std::u16string& strStampPictureFile) const;
    // The path when it was added; nothing when it was listed already.
    std::optional<std::u16string> AddItem(const std::u16string& strStampPictureFile);
    void RemoveItem(std::int16_t nIndex);

private:
    SortedCollection m_objPictureFiles;
};
