// The smart-tag module of the add-in: the registration of the add-in's
// smart-tag recognizer and action for the current user.
#pragma once

// Writes the empty keys "Ardelix.SmartTagRecognizer" and
// "Ardelix.SmartTagAction" under the current user's Office smart-tag keys
// Recognizers and Actions, only where those keys exist already. A key that
// cannot be made is shown in a message box; nothing is raised.
void RegisterSmartTag();
