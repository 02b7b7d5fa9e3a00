// The add-in object a dialog was given by BuildForm; the automation error "Object variable
// or With block variable not set" (91) from `source` when it was given none.
#pragma once

#include "platform/com/com_ptr.h"

class CZmStamp;
class IZmStampOpe;

CZmStamp& AddInObject(const ComPtr<CZmStamp>& objZmStamp, const char16_t* source);
// Its host operation object; the same error when it has none (not connected).
IZmStampOpe& HostOpeOf(CZmStamp& objZmStamp, const char16_t* source);
