// A smart-tag recognizer (ISmartTagRecognizer): finds terms in text the host passes
// it. Implemented by an add-in module, created by the host from its registry key.
#pragma once

#include "host/smarttags/smart_tag_recognizer_site.h"

namespace zm::host {

// What the text given to Recognize is (IF_TYPE).
enum IF_TYPE : std::int32_t {
    IF_TYPE_CHAR = 1,
    IF_TYPE_SINGLE_WD = 2,
    IF_TYPE_REGEXP = 4,
    IF_TYPE_PARA = 8,
    IF_TYPE_CELL = 16,
};

class ISmartTagRecognizer : public IDispatch {
public:
    // {E70EF069-16BB-475C-97EE-65367511528B}
    static constexpr IID iid = MakeGuid(0xE70EF069, 0x16BB, 0x475C,
                                        {0x97, 0xEE, 0x65, 0x36, 0x75, 0x11, 0x52, 0x8B});
    using base_type = IDispatch;

    virtual HRESULT get_ProgId(std::u16string* progId) = 0;
    virtual HRESULT get_Name(std::int32_t localeId, std::u16string* name) = 0;
    virtual HRESULT get_Desc(std::int32_t localeId, std::u16string* desc) = 0;
    // Smart-tag types this recognizer reports, numbered 1..count.
    virtual HRESULT get_SmartTagCount(std::int32_t* count) = 0;
    virtual HRESULT get_SmartTagName(std::int32_t smartTagId, std::u16string* name) = 0;
    virtual HRESULT get_SmartTagDownloadURL(std::int32_t smartTagId, std::u16string* url) = 0;
    // Looks for terms in text and commits each through the site.
    virtual HRESULT Recognize(const std::u16string& text, IF_TYPE dataType, std::int32_t localeId,
                              ISmartTagRecognizerSite* site) = 0;

protected:
    ~ISmartTagRecognizer() = default;
};

} // namespace zm::host
