// A user-certification icon of the add-in file as the standard picture that
// the seal control draws in a corner.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/ole/std_picture.h"

// Both images of the icon in one picture of the icon kind; raises
// E_INVALIDARG for an id the add-in file has no icon for.
ComPtr<IPictureDisp> LoadCertifyIcon(int nIconID);
