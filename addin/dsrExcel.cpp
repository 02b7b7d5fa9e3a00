#include "addin/dsrExcel.h"

#include "addin/hosts/CZmStampOpeExcel.h"

dsrExcel::dsrExcel(ComModule* module, IUnknown*) : AddinDesigner<_dsrExcel>(module) {}

std::unique_ptr<IZmStampOpe> dsrExcel::MakeOpe()
{
    return std::make_unique<CZmStampOpeExcel>();
}

void dsrExcel::HandToSmartTags(CZmStamp&)
{
    // The smart-tag manager is not part of the add-in yet: there is nobody to hand it to.
}

void dsrExcel::BeforeDisconnection(IZmStampOpe& objOpe)
{
    objOpe.Wrapup();
}
