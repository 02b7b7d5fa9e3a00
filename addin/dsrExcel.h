// The Excel add-in designer: Excel creates it at start-up and connects it.
#pragma once

#include "addin/addin_designer.h"

// {8B0C3E53-2A47-4D9F-9C16-5E7A0B2D4F31}
ZM_DESIGNER_INTERFACE(_dsrExcel, 0x8B0C3E53, 0x2A47, 0x4D9F, {0x9C, 0x16, 0x5E, 0x7A, 0x0B, 0x2D, 0x4F, 0x31});

// The interface and the class carry separate GUIDs that differ in one digit, 8B0C3E53 and
// 8B0C3E54, so take care not to swap them.
class dsrExcel final : public AddinDesigner<_dsrExcel> {
public:
    // {8B0C3E54-2A47-4D9F-9C16-5E7A0B2D4F31}
    static constexpr CLSID clsid =
        MakeGuid(0x8B0C3E54, 0x2A47, 0x4D9F, {0x9C, 0x16, 0x5E, 0x7A, 0x0B, 0x2D, 0x4F, 0x31});
    static constexpr char16_t kProgId[] = u"Ardelix.dsrExcel";

    // The definition ignores outer and passes just the module to the base.
    dsrExcel(ComModule* module, IUnknown* outer);

private:
    // The caller owns the operator returned.
    std::unique_ptr<IZmStampOpe> MakeOpe() override;
    // Passes the stamp's address without ownership; TakeFromSmartTags later passes the same
    // address to release it.
    void HandToSmartTags(CZmStamp& objZmStamp) override;
    void TakeFromSmartTags(CZmStamp& objZmStamp) override;
    void BeforeDisconnection(IZmStampOpe& objOpe) override;
};
