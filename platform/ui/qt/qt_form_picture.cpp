/*
 * Draws a form into a PNG file and reports layout faults in its widgets. WriteFormPicture starts
 * Qt, loads the form, shows it in a temporary view and lets pending events run, then checks the
 * layout and grabs the picture. CheckLayout measures the real widgets, so it needs the view to be
 * built and shown first.
 */
#include "platform/ui/qt/qt_form_picture.h"

#include "platform/text/utf.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/qt/qt_application.h"
#include "platform/ui/window_system.h"
#include "platform/ui/qt/qt_form_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace zm::ui::qt {

using namespace zm::forms;

namespace {

std::string NameOf(const Control& c)
{
    QString s = QString::fromUtf16(c.Name().data(), qsizetype(c.Name().size()));
    return s.toStdString();
}

// Frames and lines are drawn around and between controls; they may share their place.
bool Overlaps(ControlKind kind) { return kind != ControlKind::Frame && kind != ControlKind::Line; }

// Adds a problem when the caption needs more room than the widget has. Labels are measured in both
// directions, buttons in width alone, and widgets of other types keep a need of 0 and so pass.
void CheckCaption(const Control& c, const QWidget* w, std::vector<std::string>& problems)
{
    int need = 0;
    if (auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) {
        // Wrapped into the label's width, the text must fit it both ways (a word too long to
        // wrap sticks out at the side).
        QRect need = label->fontMetrics().boundingRect(QRect(0, 0, w->width(), 10000),
                                                       Qt::TextWordWrap | Qt::TextShowMnemonic, label->text());
        if (need.width() > w->width() || need.height() > w->height())
            problems.push_back(NameOf(c) + ": the caption needs " + std::to_string(need.width()) + " x " +
                               std::to_string(need.height()) + " pixels, it has " + std::to_string(w->width()) +
                               " x " + std::to_string(w->height()));
        return;
    }
    if (auto* push = qobject_cast<const QPushButton*>(w); push && !push->text().isEmpty()) {
        // The style's size hint gives every captioned push button a minimum width (80 pixels
        // in Fusion) that a short caption such as "..." does not need: measure the caption.
        QStyleOptionButton option;
        option.initFrom(push);
        // The margin counts on both sides: with a margin of 6, a caption 14 pixels wide needs 26.
        const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, push);
        need = push->fontMetrics().size(Qt::TextShowMnemonic, push->text()).width() + 2 * margin;
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
        // For check boxes and option buttons the size hint includes the indicator beside the text.
        need = button->sizeHint().width();
    }
    if (need > w->width())
        problems.push_back(NameOf(c) + ": the caption needs " + std::to_string(need) + " pixels, it has " +
                           std::to_string(w->width()));
}

std::vector<std::string> CheckLayout(const Form& form, const QtFormView& view)
{
    std::vector<std::string> problems;
    std::vector<const Control*> shown;
    for (const Control* c : form.Controls()) {
        QWidget* w = view.WidgetOf(*c);
        // Controls hidden by themselves or by an unselected tab page are left out, so pages that
        // share the same place do not count as overlapping.
        if (!w || !w->isVisibleTo(view.Window()))
            continue;
        shown.push_back(c);
        // A widget's geometry is in its parent's coordinates, so it is compared with the parent's
        // own rectangle, which starts at 0, 0.
        QRect inside = w->parentWidget()->rect();
        if (!inside.contains(w->geometry()))
            problems.push_back(NameOf(*c) + " lies outside " +
                               (c->Container() ? NameOf(*c->Container()) : std::string("the form")));
        CheckCaption(*c, w, problems);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 visits each pair once and keeps a control from being compared with
        // itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Control& a = *shown[i];
            const Control& b = *shown[j];
            QWidget* wa = view.WidgetOf(a);
            QWidget* wb = view.WidgetOf(b);
            // Geometries can be compared only under the same parent, since each parent has its own
            // origin. Widgets that merely touch do not intersect: one covering pixels 0 to 9 and
            // one starting at 10 pass.
            if (!Overlaps(a.Kind()) || !Overlaps(b.Kind()) || wa->parentWidget() != wb->parentWidget())
                continue;
            if (wa->geometry().intersects(wb->geometry()))
                problems.push_back(NameOf(a) + " overlaps " + NameOf(b));
        }
    }
    return problems;
}

} // namespace

ComResult WriteFormPicture(Form& form, const std::string& pngPath, std::vector<std::string>& problems)
{
    // Cleared first, so a failed start leaves no faults from an earlier call. When only the saving
    // fails, the faults found are still returned.
    problems.clear();
    // Qt picks its platform when the application is created, so the variable must be set before
    // EnsureApplication. A value already in the environment is kept.
    if (!zm::ui::WindowSystemAvailable() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!EnsureApplication())
        return ComResult::Fail(E_FAIL, u"Qt could not start; set QT_QPA_PLATFORM=offscreen to draw without a display.");
    form.Load();
    QtFormView view(form);
    view.Window()->show();
    // Runs the events that showing the window has queued, so that sizes and painting are settled
    // before the measuring.
    QApplication::processEvents();
    problems = CheckLayout(form, view);
    QImage picture = view.Picture();
    view.Window()->hide();
    if (!picture.save(QString::fromStdString(pngPath), "PNG"))
        return ComResult::Fail(E_FAIL, u"The picture could not be written to " + zm::text::FromUtf8(pngPath) +
                                           u"; check that its folder exists and can be written to.");
    return ComResult::Ok();
}

} // namespace zm::ui::qt
