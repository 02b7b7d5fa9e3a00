/*
 * Shows a message box request as a modal QMessageBox and turns the clicked button back into an
 * answer. Show takes captions and answers from the table in Buttons, adds them in that order and
 * keeps each button pointer beside its answer, because the pointer is what Qt reports after exec.
 * If no Qt application can be had, the request's default answer is returned and no box is built.
 */
#include "platform/ui/qt/qt_message_box.h"

#include "platform/ui/qt/qt_application.h"

#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace zm::ui::qt {

namespace {

// The length is passed along, so a null character inside the text does not cut it short.
QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

struct Button {
    MsgBoxResult answer;
    const char16_t* caption;
};

std::vector<Button> Buttons(MsgBoxButtons buttons)
{
    using R = MsgBoxResult;
    switch (buttons) {
    case MsgBoxButtons::OKOnly: return {{R::OK, u"OK"}};
    case MsgBoxButtons::OKCancel: return {{R::OK, u"OK"}, {R::Cancel, u"キャンセル"}};
    case MsgBoxButtons::AbortRetryIgnore: return {{R::Abort, u"中止(&A)"}, {R::Retry, u"再試行(&R)"}, {R::Ignore, u"無視(&I)"}};
    case MsgBoxButtons::YesNoCancel: return {{R::Yes, u"はい(&Y)"}, {R::No, u"いいえ(&N)"}, {R::Cancel, u"キャンセル"}};
    case MsgBoxButtons::YesNo: return {{R::Yes, u"はい(&Y)"}, {R::No, u"いいえ(&N)"}};
    case MsgBoxButtons::RetryCancel: return {{R::Retry, u"再試行(&R)"}, {R::Cancel, u"キャンセル"}};
    }
    // A value that matches no case still gets one button, so the box can be answered.
    return {{R::OK, u"OK"}};
}

QMessageBox::Icon IconOf(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::Critical: return QMessageBox::Critical;
    case MsgBoxIcon::Question: return QMessageBox::Question;
    case MsgBoxIcon::Exclamation: return QMessageBox::Warning;
    case MsgBoxIcon::Information: return QMessageBox::Information;
    case MsgBoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MsgBoxResult QtMessageBox::Show(const MessageBoxRequest& request)
{
    if (!EnsureApplication())
        return request.DefaultAnswer();
    QMessageBox box;
    box.setWindowTitle(Q(request.title));
    box.setText(Q(request.text));
    box.setIcon(IconOf(request.icon));
    std::vector<std::pair<QPushButton*, MsgBoxResult>> buttons;
    // Counts from 1 to match defaultButton: with YesNoCancel and defaultButton 2, i is 2 at the
    // second button, so No takes Enter.
    int i = 1;
    for (const Button& b : Buttons(request.buttons)) {
        QPushButton* button = box.addButton(Q(b.caption), QMessageBox::AcceptRole);
        buttons.emplace_back(button, b.answer);
        if (i++ == request.defaultButton)
            box.setDefaultButton(button);
        if (b.answer == request.EscapeAnswer())
            box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    // Reached when none of the added buttons was clicked; that counts as Esc.
    return request.EscapeAnswer();
}

} // namespace zm::ui::qt
