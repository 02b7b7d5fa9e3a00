/*
 * Fills in what AddinDesigner leaves to the host: the Excel operator, and handing the stamp to and
 * from the shared smart tag.
 */
#include "addin/dsrExcel.h"

#include "addin/hosts/CZmStampOpeExcel.h"
#include "addin/smarttags/CZmStampSmartTag.h"
#include "addin/smarttags/modZmStampSmartTag.h"

dsrExcel::dsrExcel(ComModule* module, IUnknown*) : AddinDesigner<_dsrExcel>(module) {}

std::unique_ptr<IZmStampOpe> dsrExcel::MakeOpe()
{
    return std::make_unique<CZmStampOpeExcel>();
}

void dsrExcel::HandToSmartTags(CZmStamp& objZmStamp)
{
    SharedSmartTag()->ExcelZmStamp(&objZmStamp);
}

void dsrExcel::TakeFromSmartTags(CZmStamp& objZmStamp)
{
    SharedSmartTag()->ReleaseZmStamp(&objZmStamp);
}

// Gives the operator its Wrapup call while it still exists; dsrWord has no such step.
void dsrExcel::BeforeDisconnection(IZmStampOpe& objOpe)
{
    objOpe.Wrapup();
}
