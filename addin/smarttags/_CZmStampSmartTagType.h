// The member set both smart-tag types offer; the manager reaches a type only
// through it. Indexes are 1-based. A failure is raised as a COM error.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>
#include <string>

class _CZmStampSmartTagType : public IDispatch {
public:
    // {6F1D2A81-4C3B-4E57-9A20-31B7C5D8E902}
    static constexpr IID iid = MakeGuid(0x6F1D2A81, 0x4C3B, 0x4E57, {0x9A, 0x20, 0x31, 0xB7, 0xC5, 0xD8, 0xE9, 0x02});
    using base_type = IDispatch;

    virtual std::u16string SmartTagName() = 0;
    virtual std::u16string SmartTagCaption() = 0;
    virtual std::int32_t RecognizeTermCount() = 0;
    virtual std::u16string RecognizeTermText(std::int32_t nTermIndex) = 0;
    virtual std::int32_t ActionVerbCount() = 0;
    virtual std::u16string ActionVerbCaption(std::int32_t nVerbIndex, const std::u16string& strApplicationName) = 0;
    virtual std::u16string ActionVerbName(std::int32_t nVerbIndex) = 0;
    // objTarget: the host's range or cell of the recognised text.
    virtual void ActionInvokeVerb(std::int32_t nVerbIndex, const std::u16string& strApplicationName,
                                  IDispatch* objTarget) = 0;

protected:
    ~_CZmStampSmartTagType() = default;
};
