// The Word add-in designer: Word creates it at start-up and connects it.
#pragma once

#include "addin/addin_designer.h"

// {8B0C3E51-2A47-4D9F-9C16-5E7A0B2D4F31}
ZM_DESIGNER_INTERFACE(_dsrWord, 0x8B0C3E51, 0x2A47, 0x4D9F, {0x9C, 0x16, 0x5E, 0x7A, 0x0B, 0x2D, 0x4F, 0x31});

// The class GUID ends its first group in 52 and the interface GUID in 51. COM clients find the
// class by clsid or kProgId, so changing either breaks existing registrations.
class dsrWord final : public AddinDesigner<_dsrWord> {
public:
    // {8B0C3E52-2A47-4D9F-9C16-5E7A0B2D4F31}
    static constexpr CLSID clsid =
        MakeGuid(0x8B0C3E52, 0x2A47, 0x4D9F, {0x9C, 0x16, 0x5E, 0x7A, 0x0B, 0x2D, 0x4F, 0x31});
    static constexpr char16_t kProgId[] = u"Ardelix.dsrWord";

    // The definition does not use outer; the base receives the module alone.
    dsrWord(ComModule* module, IUnknown* outer);

private:
    std::unique_ptr<IZmStampOpe> MakeOpe() override;
    void HandToSmartTags(CZmStamp& objZmStamp) override;
    void TakeFromSmartTags(CZmStamp& objZmStamp) override;
};
