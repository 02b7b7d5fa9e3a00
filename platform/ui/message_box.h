// Message boxes: text, title, icon, buttons and default button; the answer is the button the
// user chose. The values are those of the automation MsgBox constants, so a style is written
// as the system writes it: MsgBox(text, vbOKCancel | vbQuestion, title).
// The current port shows it: scripted in tests, on the console in batch runs, Qt with windows.
#pragma once

#include <memory>
#include <string>

namespace zm::ui {

enum MsgBoxStyle : unsigned {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};

enum class MsgBoxButtons { OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgBoxIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgBoxResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::u16string text;
    std::u16string title;
    MsgBoxIcon icon = MsgBoxIcon::None;
    MsgBoxButtons buttons = MsgBoxButtons::OKOnly;
    int defaultButton = 1;   // 1-based among the buttons

    static MessageBoxRequest FromStyle(std::u16string text, unsigned style, std::u16string title);
    // The answer of the default button (Enter); the Cancel-like answer (Esc, the close box).
    MsgBoxResult DefaultAnswer() const;
    MsgBoxResult EscapeAnswer() const;
    bool Offers(MsgBoxResult answer) const;
};

class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    // Never throws: the control side calls it too.
    virtual MsgBoxResult Show(const MessageBoxRequest& request) = 0;

    static std::shared_ptr<MessageBoxPort> Current();
    static std::shared_ptr<MessageBoxPort> SetCurrent(std::shared_ptr<MessageBoxPort> port);
};

// Shows a box through the current port.
MsgBoxResult MsgBox(const std::u16string& text, unsigned style = vbOKOnly, const std::u16string& title = {});

} // namespace zm::ui
