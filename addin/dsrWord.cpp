/*
 * Fills in what AddinDesigner leaves to the host: the Word operator, and the shared smart tag's
 * hold on the stamp, given through WordZmStamp and ended through ReleaseZmStamp.
 */
#include "addin/dsrWord.h"

#include "addin/hosts/CZmStampOpeWord.h"
#include "addin/smarttags/CZmStampSmartTag.h"
#include "addin/smarttags/modZmStampSmartTag.h"

dsrWord::dsrWord(ComModule* module, IUnknown*) : AddinDesigner<_dsrWord>(module) {}

std::unique_ptr<IZmStampOpe> dsrWord::MakeOpe()
{
    return std::make_unique<CZmStampOpeWord>();
}

void dsrWord::HandToSmartTags(CZmStamp& objZmStamp)
{
    SharedSmartTag()->WordZmStamp(&objZmStamp);
}

void dsrWord::TakeFromSmartTags(CZmStamp& objZmStamp)
{
    SharedSmartTag()->ReleaseZmStamp(&objZmStamp);
}
