/*
 * Supplies AddinDesigner with the PowerPoint operator, with no smart tag hand-over defined here.
 */
#include "addin/dsrPowerPoint.h"

#include "addin/hosts/CZmStampOpePowerPoint.h"

dsrPowerPoint::dsrPowerPoint(ComModule* module, IUnknown*) : AddinDesigner<_dsrPowerPoint>(module) {}

std::unique_ptr<IZmStampOpe> dsrPowerPoint::MakeOpe()
{
    return std::make_unique<CZmStampOpePowerPoint>();
}
