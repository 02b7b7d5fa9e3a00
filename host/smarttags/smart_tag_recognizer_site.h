// Where a recognizer reports what it found (ISmartTagRecognizerSite). Implemented by
// the host for one pass over one piece of text.
#pragma once

#include "host/smarttags/smart_tag_properties.h"

namespace zm::host {

class ISmartTagRecognizerSite : public IDispatch {
public:
    // {AA4FC0A8-1DA0-4708-B4BB-07D116B02F66}
    static constexpr IID iid = MakeGuid(0xAA4FC0A8, 0x1DA0, 0x4708,
                                        {0xB4, 0xBB, 0x07, 0xD1, 0x16, 0xB0, 0x2F, 0x66});
    using base_type = IDispatch;

    // Marks text as a smart tag of the type (the full name, "namespace#type").
    // start is 1-based in UTF-16 code units of the text given to Recognize; a tag
    // outside the text, an empty length or an empty name gives E_INVALIDARG and is
    // not kept. properties may be null (an empty bag).
    virtual HRESULT CommitSmartTag(const std::u16string& smartTagName, std::int32_t start,
                                   std::int32_t length, ISmartTagProperties* properties) = 0;
    // A new empty property bag, owned by the caller.
    virtual HRESULT GetNewPropertyBag(ISmartTagProperties** bag) = 0;

protected:
    ~ISmartTagRecognizerSite() = default;
};

} // namespace zm::host
