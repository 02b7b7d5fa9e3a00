// The installed fonts, filled once from the seal control: faces of the
// Shift-JIS character set first, then the others, each group in ascending
// order of face name; face names are unique whatever their letter case.
#pragma once

#include "stampbook/CZm_FontName.h"

#include "stampbook/sorted_collection.h"

#include <cstdint>
#include <string>

class CZm_FontNames {
public:
    const Collection& FetchCollection() const { return m_objFontNames.Items(); }
    std::int16_t Count() const;
    // 0-based; a position outside the list raises the collection's error.
    ComPtr<_CZm_FontName> Item(std::int16_t nIndex) const;
    ComPtr<_CZm_FontName> GetItem(const std::u16string& strFaceName) const;
    bool IsKeyUsed(const std::u16string& strFaceName) const;
    // None when the face is listed already; the listed entry keeps its character set.
    ComPtr<_CZm_FontName> AddItem(const std::u16string& strFaceName, std::int16_t nCharSet);
    void RemoveItem(std::int16_t nIndex);
    // The listed face's character set; 0 for a face that is not listed.
    std::int16_t CharSet(const std::u16string& strFaceName) const;

private:
    SortedCollection m_objFontNames;
};

// The add-in's font list, one per thread: the host's user-interface thread
// fills it at the first connection and every later connection finds it filled.
extern thread_local CZm_FontNames g_objFontNames;
