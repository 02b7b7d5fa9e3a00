/*
 * Answers common dialogs from queues filled beforehand and logs what was asked. A dialog call
 * stores its request and then takes the oldest answer of its kind through Next. One mutex covers
 * the queues and the logs, so a request and its answer are handled in one step even when several
 * threads call.
 */
#include "platform/ui/scripted_common_dialogs.h"

namespace zm::ui {

namespace {

// Does not lock: the caller must hold m_mutex. A queued nullopt and an empty queue give the same
// result, but the first uses up an entry.
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& queue)
{
    if (queue.empty())
        return std::nullopt;
    std::optional<T> answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

} // namespace

std::optional<FontChoice> ScriptedCommonDialogs::ChooseFont(const FontRequest& request)
{
    std::lock_guard lock(m_mutex);
    // Logged before the queue is looked at, so a request that finds no answer is recorded too.
    m_fontRequests.push_back(request);
    return Next(m_fonts);
}

std::optional<std::uint32_t> ScriptedCommonDialogs::ChooseColor(const ColorRequest& request)
{
    std::lock_guard lock(m_mutex);
    m_colorRequests.push_back(request);
    return Next(m_colors);
}

std::optional<std::u16string> ScriptedCommonDialogs::OpenFile(const OpenFileRequest& request)
{
    std::lock_guard lock(m_mutex);
    m_openRequests.push_back(request);
    return Next(m_files);
}

void ScriptedCommonDialogs::QueueFont(std::optional<FontChoice> answer)
{
    std::lock_guard lock(m_mutex);
    m_fonts.push_back(std::move(answer));
}

void ScriptedCommonDialogs::QueueColor(std::optional<std::uint32_t> answer)
{
    std::lock_guard lock(m_mutex);
    m_colors.push_back(answer);
}

void ScriptedCommonDialogs::QueueOpenFile(std::optional<std::u16string> answer)
{
    std::lock_guard lock(m_mutex);
    m_files.push_back(std::move(answer));
}

std::vector<FontRequest> ScriptedCommonDialogs::FontRequests() const
{
    // The copy is made under the lock, so later dialogs do not change the list the caller holds.
    std::lock_guard lock(m_mutex);
    return m_fontRequests;
}

std::vector<ColorRequest> ScriptedCommonDialogs::ColorRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_colorRequests;
}

std::vector<OpenFileRequest> ScriptedCommonDialogs::OpenFileRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_openRequests;
}

} // namespace zm::ui
