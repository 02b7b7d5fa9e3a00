// Message boxes for tests: every box shown is recorded, answers come from a queue, and a box
// with no queued answer takes its default button.
#pragma once

#include "platform/ui/message_box.h"

#include <deque>
#include <mutex>
#include <vector>

namespace zm::ui {

class ScriptedMessageBox : public MessageBoxPort {
public:
    MsgBoxResult Show(const MessageBoxRequest& request) override;

    void QueueAnswer(MsgBoxResult answer);
    std::vector<MessageBoxRequest> Shown() const;

private:
    mutable std::mutex m_mutex;
    std::deque<MsgBoxResult> m_answers;
    std::vector<MessageBoxRequest> m_shown;
};

} // namespace zm::ui
