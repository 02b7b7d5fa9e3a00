/*
 * Turns a numeric MsgBox style into a request with separate fields, and works out which answers
 * that request can give. MsgBox builds the request with FromStyle and passes it to the current
 * port's Show. ButtonAnswers is the one table behind the default answer, the Offers test and the
 * limit on the default button.
 */
#include "platform/ui/message_box.h"

#include "platform/system/current_port.h"
#include "platform/ui/console_message_box.h"

#include <vector>

namespace zm::ui {

namespace {

// The order counts: a 1-based default button indexes this list. The return after the switch covers
// a value cast from outside the enum.
std::vector<MsgBoxResult> ButtonAnswers(MsgBoxButtons buttons)
{
    using R = MsgBoxResult;
    switch (buttons) {
    case MsgBoxButtons::OKOnly: return {R::OK};
    case MsgBoxButtons::OKCancel: return {R::OK, R::Cancel};
    case MsgBoxButtons::AbortRetryIgnore: return {R::Abort, R::Retry, R::Ignore};
    case MsgBoxButtons::YesNoCancel: return {R::Yes, R::No, R::Cancel};
    case MsgBoxButtons::YesNo: return {R::Yes, R::No};
    case MsgBoxButtons::RetryCancel: return {R::Retry, R::Cancel};
    }
    return {R::OK};
}

zm::system::CurrentPort<MessageBoxPort>& Port()
{
    // Without a window layer, boxes go to the console with their default answers.
    static zm::system::CurrentPort<MessageBoxPort> port(
        []() -> std::shared_ptr<MessageBoxPort> { return std::make_shared<ConsoleMessageBox>(); });
    return port;
}

} // namespace

MessageBoxRequest MessageBoxRequest::FromStyle(std::u16string text, unsigned style, std::u16string title)
{
    MessageBoxRequest r;
    r.text = std::move(text);
    r.title = std::move(title);
    // Each mask cuts out one part of the style: 292 (4 + 32 + 256) gives YesNo, Question and
    // default button 2, whose answer is No.
    unsigned buttons = style & 0x7;
    r.buttons = buttons <= 5 ? static_cast<MsgBoxButtons>(buttons) : MsgBoxButtons::OKOnly;
    unsigned icon = style & 0x70;
    r.icon = (icon == 16 || icon == 32 || icon == 48 || icon == 64) ? static_cast<MsgBoxIcon>(icon) : MsgBoxIcon::None;
    // The two bits yield 1 to 4. A button the box does not have falls back to the first, so
    // vbOKCancel with vbDefaultButton3 gives 1.
    int defaultButton = static_cast<int>((style & 0x300) >> 8) + 1;
    int count = static_cast<int>(ButtonAnswers(r.buttons).size());
    r.defaultButton = defaultButton <= count ? defaultButton : 1;
    return r;
}

MsgBoxResult MessageBoxRequest::DefaultAnswer() const
{
    auto answers = ButtonAnswers(buttons);
    // The fields can be set without FromStyle, so the range is checked again before indexing.
    int i = defaultButton >= 1 && defaultButton <= static_cast<int>(answers.size()) ? defaultButton - 1 : 0;
    return answers[static_cast<std::size_t>(i)];
}

MsgBoxResult MessageBoxRequest::EscapeAnswer() const
{
    switch (buttons) {
    case MsgBoxButtons::OKOnly: return MsgBoxResult::OK;
    case MsgBoxButtons::AbortRetryIgnore: return MsgBoxResult::Abort;   // no Esc there; closing aborts
    case MsgBoxButtons::YesNo: return MsgBoxResult::No;
    default: return MsgBoxResult::Cancel;
    }
}

bool MessageBoxRequest::Offers(MsgBoxResult answer) const
{
    for (MsgBoxResult a : ButtonAnswers(buttons))
        if (a == answer)
            return true;
    return false;
}

std::shared_ptr<MessageBoxPort> MessageBoxPort::Current() { return Port().Get(); }
std::shared_ptr<MessageBoxPort> MessageBoxPort::SetCurrent(std::shared_ptr<MessageBoxPort> port)
{
    return Port().Set(std::move(port));
}

MsgBoxResult MsgBox(const std::u16string& text, unsigned style, const std::u16string& title)
{
    return MessageBoxPort::Current()->Show(MessageBoxRequest::FromStyle(text, style, title));
}

} // namespace zm::ui
