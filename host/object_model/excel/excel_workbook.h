// A spreadsheet document (Workbook).
#pragma once

#include "host/object_model/excel/excel_worksheets.h"
#include "host/object_model/host_document.h"

namespace zm::host::excel {

// Adds the worksheet collection to what every host document offers. Code holding only an
// IHostDocument gets to the sheets by querying for this iid.
class IWorkbook : public IHostDocument {
public:
    // {5DE86E1E-55F0-4F35-8477-DBC76D90972F}
    static constexpr IID iid = MakeGuid(0x5DE86E1E, 0x55F0, 0x4F35,
                                        {0x84, 0x77, 0xDB, 0xC7, 0x6D, 0x90, 0x97, 0x2F});
    using base_type = IHostDocument;

    virtual ComPtr<IWorksheets> Worksheets() = 0;

protected:
    ~IWorkbook() = default;
};

} // namespace zm::host::excel
