/*
 * Answers message boxes in the order the answers were queued and logs the requests, with one mutex
 * over both lists.
 */
#include "platform/ui/scripted_message_box.h"

namespace zm::ui {

MsgBoxResult ScriptedMessageBox::Show(const MessageBoxRequest& request)
{
    std::lock_guard lock(m_mutex);
    // The request is logged first, so boxes that fall back to the default answer are listed too.
    m_shown.push_back(request);
    if (m_answers.empty())
        return request.DefaultAnswer();
    MsgBoxResult answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void ScriptedMessageBox::QueueAnswer(MsgBoxResult answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

std::vector<MessageBoxRequest> ScriptedMessageBox::Shown() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

} // namespace zm::ui
