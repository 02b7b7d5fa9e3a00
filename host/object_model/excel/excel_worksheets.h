// The worksheets of a workbook, in tab order (Worksheets).
#pragma once

#include "host/object_model/excel/excel_worksheet.h"

namespace zm::host::excel {

class IWorksheets : public IHostObject {
public:
    // {C4B705A0-B276-4FFA-B304-2D0CB48F0472}
    static constexpr IID iid = MakeGuid(0xC4B705A0, 0xB276, 0x4FFA,
                                        {0xB3, 0x04, 0x2D, 0x0C, 0xB4, 0x8F, 0x04, 0x72});
    using base_type = IHostObject;

    virtual std::int32_t Count() = 0;
    // 1-based tab position; outside 1..Count raises kErrSubscriptOutOfRange.
    virtual ComPtr<IWorksheet> Item(std::int32_t index) = 0;
    // By name, ASCII case ignored; a name that is not there raises kErrSubscriptOutOfRange.
    virtual ComPtr<IWorksheet> Item(const std::u16string& name) = 0;

protected:
    ~IWorksheets() = default;
};

} // namespace zm::host::excel
