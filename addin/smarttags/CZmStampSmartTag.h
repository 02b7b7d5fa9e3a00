// The smart-tag manager: one per thread (SharedSmartTag). It holds the two
// smart-tag types, numbers their verbs, recognises their terms in the text
// the host passes, and reaches the add-in object of the running host, which
// the word processor's and the spreadsheet's designers hand it while they are
// connected.
#pragma once

#include "addin/CZmStamp.h"
#include "addin/smarttags/_CZmStampSmartTagType.h"
#include "addin/addin_object.h"

#include "host/smarttags/smart_tag_recognizer.h"
#include "platform/com/com_ptr.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class _CZmStampSmartTag : public IDispatch {
public:
    // {6F1D2A82-4C3B-4E57-9A20-31B7C5D8E902}
    static constexpr IID iid = MakeGuid(0x6F1D2A82, 0x4C3B, 0x4E57, {0x9A, 0x20, 0x31, 0xB7, 0xC5, 0xD8, 0xE9, 0x02});
    using base_type = IDispatch;

protected:
    ~_CZmStampSmartTag() = default;
};

class CZmStampSmartTag final : public AddinObject<_CZmStampSmartTag> {
public:
    // {6F1D2A83-4C3B-4E57-9A20-31B7C5D8E902}
    static constexpr CLSID clsid =
        MakeGuid(0x6F1D2A83, 0x4C3B, 0x4E57, {0x9A, 0x20, 0x31, 0xB7, 0xC5, 0xD8, 0xE9, 0x02});
    static constexpr char16_t kProgId[] = u"Ardelix.CZmStampSmartTag";

    // A verb identifier carries the verb index in its last two decimal digits.
    static constexpr std::int32_t kMaxVerbsPerType = 99;

    explicit CZmStampSmartTag(ComModule* module = nullptr, IUnknown* outer = nullptr);

    // The add-in objects of the connected hosts; none when not connected.
    void ExcelZmStamp(CZmStamp* objZmStamp);
    ComPtr<CZmStamp> ExcelZmStamp() const { return m_objExcelZmStamp; }
    void WordZmStamp(CZmStamp* objZmStamp);
    ComPtr<CZmStamp> WordZmStamp() const { return m_objWordZmStamp; }
    // Forgets the add-in object wherever it is held: its host disconnected.
    void ReleaseZmStamp(const CZmStamp* objZmStamp);
    // The add-in object for the host application ("Word.Application.11"), or none.
    ComPtr<CZmStamp> ZmStamp(const std::u16string& strApplicationName) const;
    // The stamp labels as the last recognition read them (read now when empty).
    const std::vector<std::u16string>& ZmStampNames();

    std::u16string SmartTagURI() const;
    std::int16_t SmartTagCount() const { return static_cast<std::int16_t>(m_objSmartTags.size()); }
    // Index 0 or 1; else none.
    ComPtr<_CZmStampSmartTagType> SmartTagItem(std::int32_t nSmartTagIndex) const;
    std::u16string SmartTagType(std::int32_t nSmartTagIndex) const;
    std::u16string SmartTagCaption(std::int32_t nSmartTagIndex) const;

    std::u16string RecognizerProgId() const;
    std::u16string RecognizerName() const;
    std::u16string RecognizerDesc() const;
    // Commits every occurrence of every term of both types. A failure of the
    // site is raised; the tags committed before stay committed.
    void RecognizerRecognize(const std::u16string& Text, zm::host::IF_TYPE DataType, std::int32_t LocaleID,
                             zm::host::ISmartTagRecognizerSite* RecognizerSite);

    std::u16string ActionProgId() const;
    std::u16string ActionName() const;
    std::u16string ActionDesc() const;
    std::int32_t ActionVerbCount(const std::u16string& strSmartTagType) const;
    std::int32_t ActionVerbID(const std::u16string& strSmartTagType, std::int32_t nVerbIndex) const;
    std::u16string ActionVerbCaptionFromID(std::int32_t nVerbID, const std::u16string& strApplicationName) const;
    std::u16string ActionVerbNameFromID(std::int32_t nVerbID) const;
    void ActionInvokeVerb(std::int32_t nVerbID, const std::u16string& strApplicationName, IDispatch* objTarget) const;

private:
    ~CZmStampSmartTag() override;
    std::int32_t TypeIndexOf(const std::u16string& strSmartTagType) const;
    // The type of a verb identifier and its verb index; none when no type.
    ComPtr<_CZmStampSmartTagType> TypeOfVerb(std::int32_t nVerbID, std::int32_t& nVerbIndex) const;
    void FillStampNames();

    std::array<ComPtr<_CZmStampSmartTagType>, 2> m_objSmartTags;
    ComPtr<CZmStamp> m_objExcelZmStamp;
    ComPtr<CZmStamp> m_objWordZmStamp;
    std::vector<std::u16string> m_colZmStampNames;
};
