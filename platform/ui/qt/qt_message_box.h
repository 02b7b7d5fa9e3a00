// Message boxes in Qt windows: the text, title, icon and buttons of the request, the default
// button on Enter and the Cancel-like answer on Esc or the close box.
#pragma once

#include "platform/ui/message_box.h"

namespace zm::ui::qt {

class QtMessageBox : public MessageBoxPort {
public:
    MsgBoxResult Show(const MessageBoxRequest& request) override;
};

} // namespace zm::ui::qt
