// The font, colour and open-file dialogs in Qt windows. File names go in and out in the
// system's form ("\" between folders), as the port says.
#pragma once

#include "platform/ui/common_dialog_port.h"

namespace zm::ui::qt {

class QtCommonDialogs : public CommonDialogPort {
public:
    std::optional<FontChoice> ChooseFont(const FontRequest& request) override;
    std::optional<std::uint32_t> ChooseColor(const ColorRequest& request) override;
    std::optional<std::u16string> OpenFile(const OpenFileRequest& request) override;
};

} // namespace zm::ui::qt
