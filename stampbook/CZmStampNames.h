// The stamp book's entries, keyed by label and kept in ascending order of
// their UTF-16 code units. Labels are unique whatever their letter case; the
// base stamp "*" always exists and is never an entry.
#pragma once

#include "stampbook/CZmStampName.h"
#include "stampbook/CZm_FileSystem.h"

#include "stampbook/sorted_collection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CZmStampNames {
public:
    // Tells whether a stamp data file already uses an entity name; the book
    // sets it so that a fresh entity name never takes over a file on disk.
    using EntityFileTest = std::function<bool(const std::u16string& strEntityName)>;

    CZmStampNames();
    ~CZmStampNames();

    void SetEntityFileTest(EntityFileTest isEntityFileThere);

    std::u16string BaseStampName() const;
    const Collection& FetchCollection() const { return m_objNames.Items(); }
    // The most entries a book holds: every position fits the 16-bit index
    // of the automation face, and adding past it is refused with a message.
    static constexpr long kMaxCount = 32767;

    long Count() const;
    // 0-based; a position outside the list raises the collection's error.
    ComPtr<_CZmStampName> Item(long nIndex) const;
    bool IsBaseStampName(const std::u16string& strStampName) const;
    // The entry whose label equals the name without regard to letter case.
    ComPtr<_CZmStampName> GetItem(const std::u16string& strStampName) const;
    bool IsKeyUsed(const std::u16string& strStampName) const;
    // Adds the entry in label order; none when the label is "*" or in use.
    // An empty entity name is replaced by a fresh one, handed back through
    // strStampEntityName. A full book raises, naming the limit.
    ComPtr<_CZmStampName> AddItem(const std::u16string& strStampName, std::u16string& strStampEntityName);
    void RemoveItem(long nIndex);
    bool Remove(const std::u16string& strStampName);
    // Gives the entry a new label, keeping its entity name (so its data file);
    // False, and nothing changes, when the new label is "*" or another entry's.
    bool Rename(const std::u16string& strStampName, const std::u16string& strNewStampName);

private:
    std::u16string NewEntityName();
    bool IsEntityNameTaken(const std::u16string& strEntityName) const;
    ComPtr<_CZmStampName> AddStampName(const ComPtr<_CZmStampName>& objName);
    CZm_FileSystem& FileSystem();

    SortedCollection m_objNames;
    std::unique_ptr<CZm_FileSystem> m_objFileSystem;   // created on first use
    EntityFileTest m_isEntityFileThere;
};
