// The image list imglstApprovalStamps of the document's stamp list and of the stamp
// information: seven 16 x 16 pictures, the damaged-record mark first, then the stamp
// button's approval faces 120 to 125 for the record kinds 1 to 6.
#pragma once

#include "platform/ui/forms/picture_box.h"

#include <cstdint>
#include <vector>

std::vector<zm::forms::PictureBytes> ApprovalStampImageList();

// The 1-based picture of a record's icon index: index + 1 for the kinds 0 (missing) to 6,
// the damaged-record mark for any other index, so that a damaged record is still listed.
int ApprovalStampImage(std::int16_t iconIndex);
