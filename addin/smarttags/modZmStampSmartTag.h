// The smart-tag module of the add-in: the thread's smart-tag manager and the
// registration of the add-in's smart-tag recognizer and action for the
// current user.
#pragma once

#include "platform/com/com_ptr.h"

#include <string>

class CZmStampSmartTag;

// The thread's manager, made at the first call on the thread and kept until
// the thread ends.
ComPtr<CZmStampSmartTag> SharedSmartTag();

// Writes the empty keys "Ardelix.SmartTagRecognizer" and
// "Ardelix.SmartTagAction" under the current user's Office smart-tag keys
// Recognizers and Actions, only where those keys exist already. A key that
// cannot be made is shown in a message box; nothing is raised.
void RegisterSmartTag();
