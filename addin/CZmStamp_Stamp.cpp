// The stamp action: puts the selected stamp into the active document.
#include "addin/CZmStamp.h"

bool CZmStamp::Stamp() { return false; }

std::u16string CZmStamp::GetStampImageFilePath() { return {}; }
