// Common dialogs of a run without windows: each dialog is written to stderr and answered with
// the answer given up front (a command-line option), or cancelled when none was given, so a
// batch run never changes a setting nobody chose.
#pragma once

#include "platform/ui/common_dialog_port.h"

#include <ostream>

namespace zm::ui {

class ConsoleCommonDialogs : public CommonDialogPort {
public:
    struct Answers {
        std::optional<FontChoice> font;
        std::optional<std::uint32_t> color;
        std::optional<std::u16string> openFile;   // in the system's form
    };

    explicit ConsoleCommonDialogs(Answers answers = {}, std::ostream* out = nullptr);

    std::optional<FontChoice> ChooseFont(const FontRequest& request) override;
    std::optional<std::uint32_t> ChooseColor(const ColorRequest& request) override;
    std::optional<std::u16string> OpenFile(const OpenFileRequest& request) override;

private:
    void Tell(const std::string& what, bool answered) const;

    Answers m_answers;
    std::ostream* m_out;
};

} // namespace zm::ui
