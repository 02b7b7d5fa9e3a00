// Pictures of forms for reviewers and tests: a form's window drawn as the user would see it
// (on the offscreen platform when there is no display), and what is wrong with its layout:
// a control outside its container, two controls on top of each other, a caption cut off.
#pragma once

#include "platform/com/com_result.h"

#include <string>
#include <vector>

namespace zm::forms {
class Form;
}

namespace zm::ui::qt {

// Loads the form when needed, shows it in a window of its own, writes its client area to a
// PNG file and checks its layout; the window goes again, the form stays loaded and hidden.
// problems gets the layout faults, each naming its controls; E_FAIL when Qt cannot start or
// the picture cannot be written.
ComResult WriteFormPicture(zm::forms::Form& form, const std::string& pngPath, std::vector<std::string>& problems);

} // namespace zm::ui::qt
