/*
 * Turns a message box into one written record and an immediate answer. Show settles the answer
 * first, so that the record can name it, then builds the whole text and writes it in one go.
 * ParseAnswer turns a word into the preset answer that the constructor takes.
 */
#include "platform/ui/console_message_box.h"

#include "platform/text/utf.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>

namespace zm::ui {

namespace {

const char* IconName(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::Critical: return "critical";
    case MsgBoxIcon::Question: return "question";
    case MsgBoxIcon::Exclamation: return "exclamation";
    case MsgBoxIcon::Information: return "information";
    case MsgBoxIcon::None: break;
    }
    // Null tells Show to leave the icon out of the brackets.
    return nullptr;
}

const char* AnswerName(MsgBoxResult r)
{
    switch (r) {
    case MsgBoxResult::OK: return "OK";
    case MsgBoxResult::Cancel: return "Cancel";
    case MsgBoxResult::Abort: return "Abort";
    case MsgBoxResult::Retry: return "Retry";
    case MsgBoxResult::Ignore: return "Ignore";
    case MsgBoxResult::Yes: return "Yes";
    case MsgBoxResult::No: return "No";
    }
    return "?";
}

} // namespace

ConsoleMessageBox::ConsoleMessageBox(std::optional<MsgBoxResult> answer, std::ostream* out)
    : m_answer(answer), m_out(out ? out : &std::cerr)
{
}

MsgBoxResult ConsoleMessageBox::Show(const MessageBoxRequest& request)
{
    // A preset answer that this box has no button for is passed over for this box only; it stays
    // in force for later ones.
    MsgBoxResult answer = m_answer && request.Offers(*m_answer) ? *m_answer : request.DefaultAnswer();
    std::string text = zm::text::ToUtf8(request.text);
    // Carriage returns would send a terminal back to the line's start; line feeds stay, so a text
    // of several lines still spans several.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::string line = "[message";
    if (const char* icon = IconName(request.icon))
        line += std::string(", ") + icon;
    line += "] ";
    if (!request.title.empty())
        line += zm::text::ToUtf8(request.title) + ": ";
    line += text;
    line += std::string(" -> ") + AnswerName(answer) + "\n";
    *m_out << line << std::flush;
    return answer;
}

std::optional<MsgBoxResult> ConsoleMessageBox::ParseAnswer(std::string_view word)
{
    std::string w(word);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF. Blanks are not trimmed, so " ok" matches nothing.
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::tolower(c); });
    if (w == "ok") return MsgBoxResult::OK;
    if (w == "cancel") return MsgBoxResult::Cancel;
    if (w == "yes") return MsgBoxResult::Yes;
    if (w == "no") return MsgBoxResult::No;
    if (w == "abort") return MsgBoxResult::Abort;
    if (w == "retry") return MsgBoxResult::Retry;
    if (w == "ignore") return MsgBoxResult::Ignore;
    return std::nullopt;
}

} // namespace zm::ui
