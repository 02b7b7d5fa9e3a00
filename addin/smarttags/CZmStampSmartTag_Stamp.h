// The stamp smart-tag type "STAMP": recognises the names of the user's stamps
// and offers one verb per stamp, the base stamp first, that puts the stamp at
// the recognised text.
#pragma once

#include "addin/smarttags/_CZmStampSmartTagType.h"
#include "addin/addin_object.h"

#include <memory>

class CZmStampSmartTag;
class dlgConfirmStampActionProperty;

class CZmStampSmartTag_Stamp final : public AddinObject<_CZmStampSmartTagType> {
public:
    // {6F1D2A84-4C3B-4E57-9A20-31B7C5D8E902}
    static constexpr CLSID clsid =
        MakeGuid(0x6F1D2A84, 0x4C3B, 0x4E57, {0x9A, 0x20, 0x31, 0xB7, 0xC5, 0xD8, 0xE9, 0x02});
    static constexpr char16_t kProgId[] = u"Ardelix.CZmStampSmartTag_Stamp";

    // objManager: the manager whose stamp names and add-in objects it uses;
    // null for the thread's own (SharedSmartTag).
    explicit CZmStampSmartTag_Stamp(ComModule* module = nullptr, IUnknown* outer = nullptr,
                                    CZmStampSmartTag* objManager = nullptr);

    std::u16string SmartTagName() override;
    std::u16string SmartTagCaption() override;
    // At most the stamps that have a verb.
    std::int32_t RecognizeTermCount() override;
    std::u16string RecognizeTermText(std::int32_t nTermIndex) override;
    // The base stamp and the stamps, at most what a verb identifier carries.
    std::int32_t ActionVerbCount() override;
    std::u16string ActionVerbCaption(std::int32_t nVerbIndex, const std::u16string& strApplicationName) override;
    std::u16string ActionVerbName(std::int32_t nVerbIndex) override;
    void ActionInvokeVerb(std::int32_t nVerbIndex, const std::u16string& strApplicationName,
                          IDispatch* objTarget) override;

private:
    ~CZmStampSmartTag_Stamp() override;
    CZmStampSmartTag& Manager();
    // The stamp of a verb: "*" for 1, else the (v - 1)-th name.
    std::u16string StampOfVerb(std::int32_t nVerbIndex);
    dlgConfirmStampActionProperty& ConfirmDialog();

    CZmStampSmartTag* m_objManager;
    std::unique_ptr<dlgConfirmStampActionProperty> m_dlgConfirm;   // made at the first verb that asks
};
