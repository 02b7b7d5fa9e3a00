#include "addin/dsrWord.h"

#include "addin/hosts/CZmStampOpeWord.h"

dsrWord::dsrWord(ComModule* module, IUnknown*) : AddinDesigner<_dsrWord>(module) {}

std::unique_ptr<IZmStampOpe> dsrWord::MakeOpe()
{
    return std::make_unique<CZmStampOpeWord>();
}

void dsrWord::HandToSmartTags(CZmStamp&)
{
    // The smart-tag manager is not part of the add-in yet: there is nobody to hand it to.
}
