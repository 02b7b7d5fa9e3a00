// Common dialogs for tests: every request is recorded, answers come from one queue per kind
// of dialog, and a dialog with no queued answer is cancelled.
#pragma once

#include "platform/ui/common_dialog_port.h"

#include <deque>
#include <mutex>

namespace zm::ui {

class ScriptedCommonDialogs : public CommonDialogPort {
public:
    std::optional<FontChoice> ChooseFont(const FontRequest& request) override;
    std::optional<std::uint32_t> ChooseColor(const ColorRequest& request) override;
    std::optional<std::u16string> OpenFile(const OpenFileRequest& request) override;

    // nullopt queues a cancel.
    void QueueFont(std::optional<FontChoice> answer);
    void QueueColor(std::optional<std::uint32_t> answer);
    void QueueOpenFile(std::optional<std::u16string> answer);

    std::vector<FontRequest> FontRequests() const;
    std::vector<ColorRequest> ColorRequests() const;
    std::vector<OpenFileRequest> OpenFileRequests() const;

private:
    mutable std::mutex m_mutex;
    std::deque<std::optional<FontChoice>> m_fonts;
    std::deque<std::optional<std::uint32_t>> m_colors;
    std::deque<std::optional<std::u16string>> m_files;
    std::vector<FontRequest> m_fontRequests;
    std::vector<ColorRequest> m_colorRequests;
    std::vector<OpenFileRequest> m_openRequests;
};

} // namespace zm::ui
