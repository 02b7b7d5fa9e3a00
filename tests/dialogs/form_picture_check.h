// Writes a form's picture into the build's forms folder and fails the test on layout faults.
#pragma once

#include "platform/ui/forms/form.h"
#include "platform/ui/qt/qt_form_picture.h"

#include <gtest/gtest.h>

#include <string>

inline void ExpectFormPicture(zm::forms::Form& form, const std::string& name)
{
    auto result = zm::ui::qt::WriteFormPicture(form, std::string(PERLINDE_FORMS_PICTURE_DIR) + "/" + name + ".png");
    EXPECT_TRUE(result.written) << result.error;
    std::string problems;
    for (const auto& p : result.problems) problems += p + "\n";
    EXPECT_TRUE(result.problems.empty()) << problems;
}
