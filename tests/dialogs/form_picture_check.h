// Writes a form's picture into the build's forms folder and fails the test on layout faults.
#pragma once

#include "platform/text/utf.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/qt/qt_form_picture.h"

#include <gtest/gtest.h>

#include <string>

inline void ExpectFormPicture(zm::forms::Form& form, const std::string& name)
{
    std::vector<std::string> problems;
    const ComResult written = zm::ui::qt::WriteFormPicture(form, std::string(PERLINDE_FORMS_PICTURE_DIR) + "/" + name + ".png", problems);
    EXPECT_TRUE(written) << zm::text::ToUtf8(written.description);
    std::string listed;
    for (const auto& p : problems) listed += p + "\n";
    EXPECT_TRUE(problems.empty()) << listed;
}
