// Pictures of forms for reviewers and tests: a form's window drawn as the user would see it
// (on the offscreen platform when there is no display), and what is wrong with its layout:
// a control outside its container, two controls on top of each other, a caption cut off.
#pragma once

#include <string>
#include <vector>

namespace zm::forms {
class Form;
}

namespace zm::ui::qt {

struct FormPicture {
    bool written = false;
    std::string error;                  // why the picture was not written
    std::vector<std::string> problems;  // layout faults, each naming its controls
};

// Loads the form when needed, shows it in a window of its own, writes its client area to a
// PNG file and checks its layout; the window goes again, the form stays loaded and hidden.
FormPicture WriteFormPicture(zm::forms::Form& form, const std::string& pngPath);

} // namespace zm::ui::qt
