/*
 * Keeps one window per shown form and the event loops that wait on modal forms. Shown makes or
 * reuses the window, RunModal then blocks in a nested loop, and Hidden or Unloaded quits that
 * loop. Hiding keeps the view for the next showing, while unloading destroys it.
 */
#include "platform/ui/qt/qt_form_display.h"

#include "platform/ui/forms/form.h"
#include "platform/ui/qt/qt_application.h"
#include "platform/ui/qt/qt_form_view.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zm::ui::qt {

using zm::forms::Form;
using zm::forms::WindowOrder;

// Qt needs its application object before the first widget is made.
QtFormDisplay::QtFormDisplay() { EnsureApplication(); }
QtFormDisplay::~QtFormDisplay() = default;

QtFormView* QtFormDisplay::ViewOf(const Form& form) const
{
    auto it = m_views.find(&form);
    return it == m_views.end() ? nullptr : it->second.get();
}

void QtFormDisplay::Shown(Form& form, bool modal)
{
    auto& view = m_views[&form];
    if (!view)
        view = std::make_unique<QtFormView>(form);
    QWidget* w = view->Window();
    // Modality is set before show, because Qt does not apply a change to a window that is already
    // visible.
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    w->show();
    w->raise();
    w->activateWindow();
}

void QtFormDisplay::RunModal(Form& form)
{
    // A form hidden before this call has had its EndLoops already, so a loop started now would
    // have nothing to end it.
    if (!form.IsVisible())
        return;
    QEventLoop loop;
    // The loop lives on this stack frame, so its pointer is taken out again as soon as exec
    // returns.
    m_loops[&form].push_back(&loop);
    loop.exec();
    std::erase(m_loops[&form], &loop);
}

void QtFormDisplay::EndLoops(const Form& form)
{
    // quit only asks a loop to return. RunModal removes the entry later, so the vector does not
    // change during this walk.
    if (auto it = m_loops.find(&form); it != m_loops.end())
        for (QEventLoop* loop : it->second)
            loop->quit();
}

void QtFormDisplay::Hidden(Form& form)
{
    if (QtFormView* view = ViewOf(form))
        view->Window()->hide();
    EndLoops(form);
}

void QtFormDisplay::Unloaded(Form& form)
{
    if (auto it = m_views.find(&form); it != m_views.end()) {
        it->second->Window()->hide();
        m_views.erase(it);
    }
    EndLoops(form);
}

void QtFormDisplay::ZOrder(Form& form, WindowOrder order)
{
    QtFormView* view = ViewOf(form);
    if (!view)
        return;
    QWidget* w = view->Window();
    bool wasVisible = w->isVisible();
    switch (order) {
    case WindowOrder::TopMost:
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        break;
    case WindowOrder::NoTopMost:
        w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        break;
    case WindowOrder::Top:
        w->raise();
        w->activateWindow();
        break;
    }
    // Changing a window's flags hides it; it keeps its place and size.
    if (wasVisible && !w->isVisible())
        w->show();
}

int QtFormDisplay::ScreenWidthPixels() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen the base class supplies the value.
    return s ? s->geometry().width() : FormDisplay::ScreenWidthPixels();
}

int QtFormDisplay::ScreenHeightPixels() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : FormDisplay::ScreenHeightPixels();
}

int QtFormDisplay::Dpi() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : FormDisplay::Dpi();
}

} // namespace zm::ui::qt
