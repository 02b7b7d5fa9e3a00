/*
 * Answers each dialog request from the fixed answers given at construction, after writing one line
 * about it. An answer is not used up: the same one serves every later dialog of its kind, and a
 * missing one counts as cancelled.
 */
#include "platform/ui/console_common_dialogs.h"

#include "platform/text/utf.h"

#include <cstdio>
#include <iostream>

namespace zm::ui {

// The stream is not owned and must outlive this object; null selects stderr.
ConsoleCommonDialogs::ConsoleCommonDialogs(Answers answers, std::ostream* out)
    : m_answers(std::move(answers)), m_out(out ? out : &std::cerr)
{
}

void ConsoleCommonDialogs::Tell(const std::string& what, bool answered) const
{
    *m_out << "[dialog] " << what << (answered ? " -> answered" : " -> cancelled (no answer given)") << "\n"
           << std::flush;
}

std::optional<FontChoice> ConsoleCommonDialogs::ChooseFont(const FontRequest& request)
{
    Tell("font: " + zm::text::ToUtf8(request.initial.name), m_answers.font.has_value());
    return m_answers.font;
}

std::optional<std::uint32_t> ConsoleCommonDialogs::ChooseColor(const ColorRequest& request)
{
    // Room for "&H", up to eight hex digits and the terminator; %06X pads but does not cut larger
    // values.
    char colour[16];
    std::snprintf(colour, sizeof colour, "&H%06X", static_cast<unsigned>(request.color));
    Tell(std::string("colour: ") + colour, m_answers.color.has_value());
    return m_answers.color;
}

std::optional<std::u16string> ConsoleCommonDialogs::OpenFile(const OpenFileRequest& request)
{
    std::string what = "open file";
    if (!request.dialogTitle.empty())
        what += ": " + zm::text::ToUtf8(request.dialogTitle);
    Tell(what, m_answers.openFile.has_value());
    return m_answers.openFile;
}

} // namespace zm::ui
