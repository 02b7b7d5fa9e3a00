// The action the host creates from its registry key (a SmartTagForwarder).
#pragma once

#include "addin/smarttags/SmartTagForwarder.h"
#include "host/smarttags/smart_tag_action.h"

// Adds the action's own members to the base class, which already answers the count and names of
// the smart-tag types. It has no data members, so instances on one thread give the same answers.
class SmartTagAction final : public SmartTagForwarder<zm::host::ISmartTagAction> {
public:
    // {6F1D2A87-4C3B-4E57-9A20-31B7C5D8E902}
    static constexpr CLSID clsid =
        MakeGuid(0x6F1D2A87, 0x4C3B, 0x4E57, {0x9A, 0x20, 0x31, 0xB7, 0xC5, 0xD8, 0xE9, 0x02});
    // RegisterSmartTag repeats this text as a literal for the key under Actions, so the two must
    // be changed together.
    static constexpr char16_t kProgId[] = u"Ardelix.SmartTagAction";

    explicit SmartTagAction(ComModule* module = nullptr, IUnknown* outer = nullptr)
        : SmartTagForwarder(module, outer) {}

    HRESULT get_ProgId(std::u16string* progId) override;
    HRESULT get_Name(std::int32_t localeId, std::u16string* name) override;
    HRESULT get_Desc(std::int32_t localeId, std::u16string* desc) override;
    HRESULT get_SmartTagCaption(std::int32_t smartTagId, std::int32_t localeId, std::u16string* caption) override;
    HRESULT get_VerbCount(const std::u16string& smartTagName, std::int32_t* count) override;
    // verbIndex is 1-based within the named type; the resulting verbId is what the calls below
    // expect.
    HRESULT get_VerbID(const std::u16string& smartTagName, std::int32_t verbIndex, std::int32_t* verbId) override;
    HRESULT get_VerbCaptionFromID(std::int32_t verbId, const std::u16string& applicationName, std::int32_t localeId,
                                  std::u16string* caption) override;
    HRESULT get_VerbNameFromID(std::int32_t verbId, std::u16string* name) override;
    HRESULT InvokeVerb(std::int32_t verbId, const std::u16string& applicationName, IDispatch* target,
                       zm::host::ISmartTagProperties* properties, const std::u16string& text,
                       const std::u16string& xml) override;

private:
    // Private, so the object cannot be put on the stack or deleted directly by its users.
    ~SmartTagAction() override = default;
};
