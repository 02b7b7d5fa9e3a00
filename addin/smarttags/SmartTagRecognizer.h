// The recognizer the host creates from its registry key (a SmartTagForwarder).
#pragma once

#include "addin/smarttags/SmartTagForwarder.h"
#include "host/smarttags/smart_tag_recognizer.h"

// Adds recognition to the type list that the base class already answers; like the action, it has
// no data members.
class SmartTagRecognizer final : public SmartTagForwarder<zm::host::ISmartTagRecognizer> {
public:
    // {6F1D2A86-4C3B-4E57-9A20-31B7C5D8E902}
    static constexpr CLSID clsid =
        MakeGuid(0x6F1D2A86, 0x4C3B, 0x4E57, {0x9A, 0x20, 0x31, 0xB7, 0xC5, 0xD8, 0xE9, 0x02});
    // RegisterSmartTag repeats this text as a literal for the key under Recognizers, so a change
    // here needs the same change there.
    static constexpr char16_t kProgId[] = u"Ardelix.SmartTagRecognizer";

    explicit SmartTagRecognizer(ComModule* module = nullptr, IUnknown* outer = nullptr)
        : SmartTagForwarder(module, outer) {}

    HRESULT get_ProgId(std::u16string* progId) override;
    HRESULT get_Name(std::int32_t localeId, std::u16string* name) override;
    HRESULT get_Desc(std::int32_t localeId, std::u16string* desc) override;
    HRESULT get_SmartTagDownloadURL(std::int32_t smartTagId, std::u16string* url) override;
    HRESULT Recognize(const std::u16string& text, zm::host::IF_TYPE dataType, std::int32_t localeId,
                      zm::host::ISmartTagRecognizerSite* site) override;

private:
    // Private, so users of the class cannot delete an instance directly.
    ~SmartTagRecognizer() override = default;
};
