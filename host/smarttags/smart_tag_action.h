// A smart-tag action (ISmartTagAction): the verbs offered on tags of its types.
// Implemented by an add-in module, created by the host from its registry key.
#pragma once

#include "host/smarttags/smart_tag_properties.h"

namespace zm::host {

class ISmartTagAction : public IDispatch {
public:
    // {A7FD72E3-D3B2-485A-8163-DA3DAC858157}
    static constexpr IID iid = MakeGuid(0xA7FD72E3, 0xD3B2, 0x485A,
                                        {0x81, 0x63, 0xDA, 0x3D, 0xAC, 0x85, 0x81, 0x57});
    using base_type = IDispatch;

    virtual HRESULT get_ProgId(std::u16string* progId) = 0;
    virtual HRESULT get_Name(std::int32_t localeId, std::u16string* name) = 0;
    virtual HRESULT get_Desc(std::int32_t localeId, std::u16string* desc) = 0;
    // Smart-tag types this action serves, numbered 1..count.
    virtual HRESULT get_SmartTagCount(std::int32_t* count) = 0;
    virtual HRESULT get_SmartTagName(std::int32_t smartTagId, std::u16string* name) = 0;
    virtual HRESULT get_SmartTagCaption(std::int32_t smartTagId, std::int32_t localeId,
                                        std::u16string* caption) = 0;
    // Verbs of a type (by full name), numbered 1..count; each has an id.
    virtual HRESULT get_VerbCount(const std::u16string& smartTagName, std::int32_t* count) = 0;
    virtual HRESULT get_VerbID(const std::u16string& smartTagName, std::int32_t verbIndex,
                               std::int32_t* verbId) = 0;
    virtual HRESULT get_VerbCaptionFromID(std::int32_t verbId, const std::u16string& applicationName,
                                          std::int32_t localeId, std::u16string* caption) = 0;
    virtual HRESULT get_VerbNameFromID(std::int32_t verbId, std::u16string* name) = 0;
    // Runs the verb on the tagged text. target: the word processor's IRange of the
    // text, or the spreadsheet's IRange of the cell. applicationName as
    // HostApplicationName gives it.
    virtual HRESULT InvokeVerb(std::int32_t verbId, const std::u16string& applicationName,
                               IDispatch* target, ISmartTagProperties* properties,
                               const std::u16string& text, const std::u16string& xml) = 0;

protected:
    ~ISmartTagAction() = default;
};

} // namespace zm::host
