// The spreadsheet program (Excel.Application). Cell and selection members work on
// the active workbook's active sheet.
#pragma once

#include "host/object_model/excel/excel_range.h"
#include "host/object_model/excel/excel_window.h"
#include "host/object_model/excel/excel_workbook.h"
#include "host/object_model/host_application.h"

namespace zm::host::excel {

class IApplication : public IHostApplication {
public:
    // {B7AB684F-C5F6-48DB-ADD5-BD61A8665D51}
    static constexpr IID iid = MakeGuid(0xB7AB684F, 0xC5F6, 0x48DB,
                                        {0xAD, 0xD5, 0xBD, 0x61, 0xA8, 0x66, 0x5D, 0x51});
    using base_type = IHostApplication;

    // The active cell; none when no workbook is open.
    virtual ComPtr<IRange> ActiveCell() = 0;
    virtual ComPtr<IWorksheet> ActiveSheet() = 0;
    virtual ComPtr<IWindow> ActiveWindow() = 0;
    virtual ComPtr<IWorkbook> ActiveWorkbook() = 0;
    // All cells of the active sheet.
    virtual ComPtr<IRange> Cells() = 0;
    // One cell of the active sheet, 1-based; outside the sheet raises kErrObjectDefined.
    virtual ComPtr<IRange> Cells(std::int32_t row, std::int32_t column) = 0;
    // Whole rows of the active sheet given as text: "5:5", "3:7"; anything else
    // raises kErrObjectDefined.
    virtual ComPtr<IRange> Rows(const std::u16string& rows) = 0;
    // The selection: an IRange, or an IDrawingObject when a drawing object is selected
    // (TypeName tells which); none when no workbook is open.
    virtual ComPtr<IHostObject> Selection() = 0;
    // The worksheets of the active workbook.
    virtual ComPtr<IWorksheets> Worksheets() = 0;
    // 0 (False) ends a pending cut or copy.
    virtual void SetCutCopyMode(std::int32_t mode) = 0;
    virtual bool ScreenUpdating() = 0;
    virtual void SetScreenUpdating(bool value) = 0;
    // False while the host is busy (in a cell edit, a dialog).
    virtual bool Ready() = 0;

protected:
    ~IApplication() = default;
};

} // namespace zm::host::excel
