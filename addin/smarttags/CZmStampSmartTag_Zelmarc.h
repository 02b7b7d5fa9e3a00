// The maker's smart-tag type "ZELMARC": recognises the maker's name and
// offers its home page and its product page, opened in the user's browser.
#pragma once

#include "addin/smarttags/_CZmStampSmartTagType.h"
#include "addin/addin_object.h"

class CZmStampSmartTag_Zelmarc final : public AddinObject<_CZmStampSmartTagType> {
public:
    // {6F1D2A85-4C3B-4E57-9A20-31B7C5D8E902}
    static constexpr CLSID clsid =
        MakeGuid(0x6F1D2A85, 0x4C3B, 0x4E57, {0x9A, 0x20, 0x31, 0xB7, 0xC5, 0xD8, 0xE9, 0x02});
    static constexpr char16_t kProgId[] = u"Ardelix.CZmStampSmartTag_Zelmarc";

    explicit CZmStampSmartTag_Zelmarc(ComModule* module = nullptr, IUnknown* outer = nullptr);

    std::u16string SmartTagName() override;
    std::u16string SmartTagCaption() override;
    std::int32_t RecognizeTermCount() override;
    std::u16string RecognizeTermText(std::int32_t nTermIndex) override;
    std::int32_t ActionVerbCount() override;
    std::u16string ActionVerbCaption(std::int32_t nVerbIndex, const std::u16string& strApplicationName) override;
    std::u16string ActionVerbName(std::int32_t nVerbIndex) override;
    // Starts the user's browser on the page; a browser that cannot be started is raised.
    void ActionInvokeVerb(std::int32_t nVerbIndex, const std::u16string& strApplicationName,
                          IDispatch* objTarget) override;

private:
    ~CZmStampSmartTag_Zelmarc() override = default;
};
