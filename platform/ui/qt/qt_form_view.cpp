/*
 * Mirrors a form in Qt widgets and carries input both ways. Build makes the window and a widget
 * for each control, and from then on the view observes the form: model changes arrive in
 * ControlChanged or FormChanged and are copied into the widgets with their signals blocked. User
 * input goes the other way, from widget signals, InputFilter and the window's events into the
 * model's User methods, with errors caught by Guarded. Widgets find their control through the
 * "zmControl" property, which the destructor clears because the window can outlive the view.
 */
#include "platform/ui/qt/qt_form_view.h"

#include "platform/com/com_error.h"
#include "platform/gdi/font_engine.h"
#include "platform/text/utf.h"
#include "platform/ui/forms/check_box.h"
#include "platform/ui/forms/combo_box.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/frame.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/line.h"
#include "platform/ui/forms/list_box.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/option_button.h"
#include "platform/ui/forms/picture_box.h"
#include "platform/ui/forms/slider.h"
#include "platform/ui/forms/tab_strip.h"
#include "platform/ui/forms/text_box.h"
#include "platform/ui/forms/twips.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTreeWidget>
#include <QWidget>

namespace zm::ui::qt {

using namespace zm::forms;

namespace {

QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
std::u16string U(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())); }

std::u16string Replace(std::u16string s, std::u16string_view from, std::u16string_view to)
{
    // The search resumes behind the inserted text. Turning "\n" into "\r\n" in "a\nb" matches at 1
    // and goes on from 3. Resuming at the match would find the new "\n" again without end. The
    // text to find must not be empty.
    for (std::size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Multi-line boxes keep CR LF in the model, as the system's texts do; Qt edits with LF.
QString ToWidgetText(const std::u16string& text) { return Q(Replace(text, u"\r\n", u"\n")); }
std::u16string FromWidgetText(const QString& text) { return Replace(U(text), u"\n", u"\r\n"); }

// The caption without "&" marks, for a widget that does not take mnemonics.
QString Plain(const std::u16string& caption)
{
    std::u16string plain;
    // The character after a mark is copied unread, so "Save && &Close" becomes "Save & Close". A
    // mark at the very end has nothing to act on and stays.
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return Q(plain);
}

// Translates a Qt key into the key code the model's UserKeyDown takes. Keys not listed give 0,
// which InputFilter takes as no key-down to report. Both Enter keys share one code, and Shift+Tab,
// which Qt reports as Backtab, counts as Tab with the shift state passed separately.
int VbKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;       // the same codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

int VbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

// OLE colours: an RGB value, or a system colour (high bit set) taken from the palette.
QColor OleColor(std::uint32_t c, const QPalette& palette)
{
    // With the high bit set, the low byte is an index and not a colour: 0x8000000F asks for the
    // button face, while 0x0000000F is a very dark red. Indexes not listed take the window text
    // colour.
    if (c & 0x80000000u) {
        switch (c & 0xFFu) {
        case 0x10: return palette.color(QPalette::Mid);      // button shadow
        case 0x14: return palette.color(QPalette::Light);    // button highlight
        case 0x0F: return palette.color(QPalette::Button);   // button face
        case 0x05: return palette.color(QPalette::Base);     // window background
        case 0x08: return palette.color(QPalette::Text);     // window text
        default: return palette.color(QPalette::WindowText);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QPixmap PixmapOf(const PictureBytes& bytes)
{
    QPixmap p;
    // Empty bytes, or bytes Qt cannot decode, give a null pixmap, which shows as no picture.
    if (!bytes.empty())
        p.loadFromData(bytes.data(), uint(bytes.size()));
    return p;
}

// A handler's error may not leave through Qt's event loop: it is shown as the runtime shows
// an error nobody trapped, and the window goes on.
template <class F>
void Guarded(Form& form, F&& f)
{
    // Catching ComError separately keeps its UTF-16 description, while a standard exception's text
    // is converted from UTF-8. An exception that matches neither clause still passes through.
    try {
        f();
    } catch (const ComError& e) {
        zm::ui::MsgBox(e.Description(), zm::ui::vbCritical, form.Caption());
    } catch (const std::exception& e) {
        zm::ui::MsgBox(zm::text::FromUtf8(e.what()), zm::ui::vbCritical, form.Caption());
    }
}

Control* ControlOf(const QObject* o)
{
    // Climbs the parents until one carries the property, so an inner widget resolves to the
    // control around it. The window itself carries none, and after the view's destructor no widget
    // does, so the result is then null.
    for (; o; o = o->parent()) {
        QVariant v = o->property("zmControl");
        if (v.isValid())
            return static_cast<Control*>(v.value<void*>());
    }
    return nullptr;
}

// Keys and focus of every widget go to the model first.
class InputFilter : public QObject {
public:
    explicit InputFilter(Form& form, QObject* parent) : QObject(parent), m_form(form) {}

    // Returning true stops the event before the widget sees it, which is how the model swallows a
    // key. Focus events return false, so Qt still completes its own focus change after the model
    // has heard of it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Control* control = ControlOf(watched);
        if (!control)
            return false;
        if (event->type() == QEvent::FocusIn) {
            Guarded(m_form, [&] { m_form.UserFocus(*control); });
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        bool used = false;
        Guarded(m_form, [&] {
            // Keys for a control that cannot be reached are not reported to the model, and used
            // stays false.
            if (!control->IsReachable())
                return;
            int code = VbKey(key->key());
            // Key-down comes before key-press, and a key used there produces no key-press.
            if (code != 0 && control->UserKeyDown(code, VbShift(key->modifiers()))) {
                used = true;
                return;
            }
            QString text = key->text();
            // Of the control characters only Enter goes on as a key-press. Backspace, for one, is
            // reported as key-down alone. A result of 0 from UserKeyPress means the character was
            // swallowed, so the widget must not insert it.
            if (!text.isEmpty() && (text[0].unicode() >= 0x20 || text[0] == u'\r'))
                used = control->UserKeyPress(text[0].unicode()) == 0;
        });
        return used;
    }

private:
    Form& m_form;
};

// Paints one line of the form. It keeps a reference to the model's Line and reads it at every
// paint, so the Line must live as long as the widget can be painted.
class LineWidget : public QWidget {
public:
    LineWidget(const Line& line, std::function<int(int)> px, QWidget* parent)
        : QWidget(parent), m_line(line), m_px(std::move(px))
    {
        // The widget covers the line's whole bounding box, so without this it would take clicks
        // meant for whatever lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(OleColor(m_line.BorderColor(), palette()), 1));
        // The end points are made relative to the smaller coordinate, because painting starts at
        // the widget's own corner. X1 = 600 and X2 = 200 give offsets 400 and 0, which keeps the
        // slope of a line drawn from right to left.
        int left = std::min(m_line.X1(), m_line.X2()), top = std::min(m_line.Y1(), m_line.Y2());
        p.drawLine(m_px(m_line.X1() - left), m_px(m_line.Y1() - top), m_px(m_line.X2() - left), m_px(m_line.Y2() - top));
    }

private:
    const Line& m_line;
    std::function<int(int)> m_px;
};

// A tab control: the tab bar over a panel; the controls of its tabs are its children.
class TabWidget : public QWidget {
public:
    explicit TabWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)), panel(new QFrame(this))
    {
        panel->setFrameShape(QFrame::StyledPanel);
        // The controls on the tabs are siblings of the panel, so it goes to the bottom of the
        // stack to keep from covering them.
        panel->lower();
    }
    QTabBar* bar;
    QFrame* panel;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The panel starts one pixel inside the bar so that their edges join. With a height of 200
        // and a bar of 30 it begins at 29, is 171 high and still ends at 200.
        int h = bar->sizeHint().height();
        bar->setGeometry(0, 0, width(), h);
        panel->setGeometry(0, h - 1, width(), height() - h + 1);
    }
};

} // namespace

// The form's top-level window. It passes closing, resizing and activation by the user on to the
// form until Detach is called.
struct QtFormView::Window : public QWidget {
    Window(Form& form, std::function<int(int)> px, std::function<int(int)> twips)
        : m_form(form), m_px(std::move(px)), m_twips(std::move(twips)) {}

    // The view went away; the window waits for its deletion and tells the form nothing more.
    void Detach() { m_detached = true; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The form decides (QueryUnload); its unloading takes the window away.
        event->ignore();
        if (!m_detached)
            Guarded(m_form, [&] { m_form.UserClose(); });
    }
    void resizeEvent(QResizeEvent* event) override
    {
        // Sizes the form set itself come back here as they were: only the user's are news.
        QWidget::resizeEvent(event);
        // The detached test must come first, since the converters call into the view and the form
        // may be gone. Sizes are compared in pixels because twips are finer: at 96 dpi one pixel
        // is 15 twips, so a size converted there and back can differ without any user action.
        if (!m_detached && m_form.IsLoaded() && (width() != m_px(m_form.ScaleWidth()) || height() != m_px(m_form.ScaleHeight())))
            Guarded(m_form, [&] { m_form.UserResize(m_twips(width()), m_twips(height())); });
    }
    void changeEvent(QEvent* event) override
    {
        // Qt sends this event on losing activation as well, so the window checks that it is now
        // the active one.
        if (!m_detached && event->type() == QEvent::ActivationChange && isActiveWindow())
            Guarded(m_form, [&] { m_form.UserActivate(); });
        QWidget::changeEvent(event);
    }

private:
    Form& m_form;
    std::function<int(int)> m_px;
    std::function<int(int)> m_twips;
    bool m_detached = false;
};

QtFormView::QtFormView(Form& form) : m_form(form)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_dpi = qRound(screen->logicalDotsPerInch());
    // Build converts sizes with m_dpi, so the resolution is read before it. Observing starts
    // afterwards, so no change notice arrives while the widgets are half made.
    Build();
    m_form.Observe(this);
}

QtFormView::~QtFormView()
{
    // Another observer may have taken this view's place, and it must not be removed here.
    if (m_form.Observer() == this)
        m_form.Observe(nullptr);
    // The window may be inside one of its own signals (an OK button unloading its form).
    // Until then its events may not reach the form or its controls, which may be gone already.
    static_cast<struct Window*>(m_window.get())->Detach();
    // The input filters live as long as their widgets. Without the property ControlOf finds no
    // control, and the filters then let events pass without touching the model.
    for (QObject* o : m_window->findChildren<QObject*>())
        if (o->property("zmControl").isValid())
            o->setProperty("zmControl", QVariant());
    // A hidden window is not painted, which matters because LineWidget reads its Line while
    // painting.
    m_window->hide();
    // Ownership passes from the unique_ptr to Qt, which deletes the window and its child widgets
    // once control is back in the event loop.
    m_window.release()->deleteLater();
}

QWidget* QtFormView::Window() const { return m_window.get(); }

QWidget* QtFormView::WidgetOf(const Control& control) const
{
    auto it = m_widgets.find(&control);
    return it == m_widgets.end() ? nullptr : it->second;
}

// An inch has 1440 twips, so at 96 dpi 300 twips become 20 pixels.
int QtFormView::Px(int twips) const { return TwipsToPixels(twips, m_dpi); }

QImage QtFormView::Picture() const { return m_window->grab().toImage(); }

void QtFormView::Build()
{
    // The word struct is needed because the member function Window hides the type's name. Both
    // converters capture this view, so they may be called only while it exists.
    m_window = std::make_unique<struct Window>(m_form, [this](int t) { return Px(t); },
                                               [this](int p) { return PixelsToTwips(p, m_dpi); });
    QWidget* w = m_window.get();
    Qt::WindowFlags flags = Qt::Window;
    if (m_form.Border() == BorderStyle::FixedDialog)
        flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                Qt::WindowCloseButtonHint;
    w->setWindowFlags(flags);
    QFont font(Q(zm::gdi::FontEngine::Instance().ResolveFamily(m_form.FontName(), zm::gdi::kShiftJisCharset)));
    font.setPointSizeF(m_form.FontSize());
    // Child widgets inherit the window's font, and their size hints depend on it.
    w->setFont(font);
    FormChanged(m_form, Property::Caption);
    FormChanged(m_form, Property::Geometry);
    w->installEventFilter(new InputFilter(m_form, w));

    // Makes a control's container first, however the form lists them, because the container's
    // widget becomes the parent. The lookup at the start keeps a container already made for one
    // child from being made again for the next.
    std::function<QWidget*(Control&)> widgetFor = [&](Control& c) -> QWidget* {
        if (QWidget* existing = WidgetOf(c))
            return existing;
        QWidget* parent = c.Container() ? widgetFor(*c.Container()) : w;
        return MakeWidget(c, parent);
    };
    for (Control* c : m_form.Controls())
        widgetFor(*c);
    // A second pass, because syncing a tab strip also sets the visibility of the controls on its
    // pages, whose widgets should exist by then.
    for (Control* c : m_form.Controls())
        SyncAll(*c);
    // Qt's tab chain follows the form's tab order; labels pass their access key on to the
    // control after them.
    QWidget* previous = nullptr;
    // Qt takes the chain as pairs, so each widget is linked to the last one found. A control
    // without a widget is skipped and does not break the chain.
    for (Control* c : m_form.TabOrder()) {
        if (QWidget* next = WidgetOf(*c)) {
            if (previous) QWidget::setTabOrder(previous, next);
            previous = next;
        }
    }
    for (Control* c : m_form.Controls()) {
        if (c->Kind() != ControlKind::Label || !c->AccessKey())
            continue;
        // The first control in tab order with a higher index becomes the buddy: for a label at 3
        // and controls at 1, 4 and 6 it is the one at 4.
        for (Control* next : m_form.TabOrder())
            if (next->TabIndex() > c->TabIndex()) {
                static_cast<QLabel*>(WidgetOf(*c))->setBuddy(WidgetOf(*next));
                break;
            }
    }
}

// Creates the widget for one control and connects its user signals to the model. Some signals,
// such as clicked or textEdited, come from the user alone, while others, such as valueChanged or
// currentRowChanged, also fire when code sets the widget. Sync blocks signals for the sake of the
// latter. The Qt parent owns the result, and m_widgets just points to it.
QWidget* QtFormView::MakeWidget(Control& control, QWidget* parent)
{
    Form& form = m_form;
    Control* c = &control;
    // Wraps a handler so that it accepts and ignores whatever arguments the signal sends, and runs
    // it under Guarded.
    auto guarded = [&form](auto f) { return [&form, f](auto&&...) { Guarded(form, f); }; };
    QWidget* widget = nullptr;
    switch (control.Kind()) {
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::TextBox: {
        auto& box = static_cast<TextBox&>(control);
        if (box.MultiLine()) {
            auto* edit = new QPlainTextEdit(parent);
            // This signal also fires when code replaces the text, unlike QLineEdit's textEdited
            // used below, so it relies on the blocking in Sync.
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [&box, edit, &form] {
                Guarded(form, [&] { box.UserEdit(FromWidgetText(edit->toPlainText())); });
            });
            widget = edit;
        } else {
            auto* edit = new QLineEdit(parent);
            QObject::connect(edit, &QLineEdit::textEdited, edit, [&box, &form](const QString& text) {
                Guarded(form, [&] { box.UserEdit(U(text)); });
            });
            widget = edit;
        }
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        // Qt has already changed the check mark when clicked arrives. The Sync afterwards sets it
        // to the value the model settled on, which may differ.
        QObject::connect(box, &QCheckBox::clicked, box, guarded([this, c] { c->UserClick(); Sync(*c, Property::Value); }));
        widget = box;
        break;
    }
    case ControlKind::OptionButton: {
        auto* button = new QRadioButton(parent);
        button->setAutoExclusive(false);   // the model keeps the group
        QObject::connect(button, &QRadioButton::clicked, button, guarded([this, c] { c->UserClick(); Sync(*c, Property::Value); }));
        widget = button;
        break;
    }
    case ControlKind::CommandButton: {
        auto* button = new QPushButton(parent);
        // With auto-default on, Qt itself would click a focused button on Enter. Off, that key is
        // left to the model, which gets it through InputFilter.
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, button, guarded([c] { c->UserClick(); }));
        widget = button;
        break;
    }
    case ControlKind::ComboBox: {
        auto& combo = static_cast<ComboBox&>(control);
        auto* box = new QComboBox(parent);
        box->setEditable(combo.Style() == ComboStyle::DropdownCombo);
        // By default Qt adds typed text to an editable list when Enter is pressed. The items must
        // stay those of the model.
        box->setInsertPolicy(QComboBox::NoInsert);
        // activated comes from a user's choice and not from setCurrentIndex, and it fires even
        // when the same item is picked again.
        QObject::connect(box, &QComboBox::activated, box, [&combo, &form](int index) {
            Guarded(form, [&] { combo.UserChoose(index); });
        });
        if (box->lineEdit()) {
            box->lineEdit()->setProperty("zmControl", QVariant::fromValue<void*>(c));
            QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [&combo, &form](const QString& text) {
                Guarded(form, [&] { combo.UserEdit(U(text)); });
            });
        }
        widget = box;
        break;
    }
    case ControlKind::ListBox: {
        auto& list = static_cast<ListBox&>(control);
        auto* box = new QListWidget(parent);
        QObject::connect(box, &QListWidget::currentRowChanged, box, [&list, &form](int row) {
            // Row -1 means that no row is current, which is not a choice by the user.
            if (row >= 0) Guarded(form, [&] { list.UserChoose(row); });
        });
        widget = box;
        break;
    }
    case ControlKind::ListView: {
        auto& view = static_cast<ListView&>(control);
        auto* tree = new QTreeWidget(parent);
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setIconSize(QSize(16, 16));
        QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [&view, tree, &form](QTreeWidgetItem* item) {
            // The model numbers list items from 1, so the first row is reported as 1. Zero is left
            // for no selection.
            if (item) Guarded(form, [&] { view.UserSelect(tree->indexOfTopLevelItem(item) + 1); });
        });
        widget = tree;
        break;
    }
    case ControlKind::Slider: {
        auto& slider = static_cast<Slider&>(control);
        auto* bar = new QSlider(parent);
        bar->setTickPosition(QSlider::TicksBelow);
        QObject::connect(bar, &QSlider::valueChanged, bar, [&slider, &form](int value) {
            Guarded(form, [&] { slider.UserMove(value); });
        });
        widget = bar;
        break;
    }
    case ControlKind::Frame:
        widget = new QGroupBox(parent);
        break;
    case ControlKind::TabStrip: {
        auto& tabs = static_cast<TabStrip&>(control);
        auto* tw = new TabWidget(parent);
        QObject::connect(tw->bar, &QTabBar::currentChanged, tw, [&tabs, &form](int index) {
            // The bar reports -1 once its last tab is gone.
            if (index >= 0) Guarded(form, [&] { tabs.UserSelect(index); });
        });
        widget = tw;
        break;
    }
    case ControlKind::PictureBox:
    case ControlKind::Image: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::Line:
        widget = new LineWidget(static_cast<Line&>(control), [this](int t) { return Px(t); }, parent);
        break;
    }
    widget->setObjectName(Q(control.Name()));
    // From here on ControlOf can lead from the widget to its control, and the map below leads the
    // other way. The filter is a child of the widget and goes with it.
    widget->setProperty("zmControl", QVariant::fromValue<void*>(c));
    widget->installEventFilter(new InputFilter(form, widget));
    m_widgets[&control] = widget;
    return widget;
}

void QtFormView::SyncAll(const Control& control)
{
    // The order matters: ranges, columns, items and tabs come before the value or index that
    // refers to them, since an index cannot be selected in a list that is still empty.
    for (Property p : {Property::Range, Property::Columns, Property::List, Property::Tabs, Property::Caption,
                       Property::Text, Property::Value, Property::ListIndex, Property::Picture, Property::Enabled,
                       Property::Geometry, Property::Colors})
        Sync(control, p);
    SyncVisibility(control);
}

void QtFormView::Place(const Control& c)
{
    QWidget* w = WidgetOf(c);
    // A widget without width or height paints nothing, so a size that rounds to 0 still gets one
    // pixel.
    int width = std::max(1, Px(c.Width())), height = std::max(1, Px(c.Height()));
    // A combo box is as high as its font makes it, whatever height it was given.
    if (c.Kind() == ControlKind::ComboBox)
        height = w->sizeHint().height();
    w->setGeometry(Px(c.Left()), Px(c.Top()), width, height);
}

void QtFormView::SyncVisibility(const Control& c)
{
    // A control on a tab page shows only when it is visible itself and its page is the selected
    // one: with page 1 and tab 0 selected it stays hidden. A negative page means that the tabs do
    // not affect it.
    bool visible = c.Visible();
    if (const Control* container = c.Container(); container && c.ContainerPage() >= 0 &&
                                                  container->Kind() == ControlKind::TabStrip)
        visible = visible && static_cast<const TabStrip*>(container)->Tab() == c.ContainerPage();
    WidgetOf(c)->setVisible(visible);
}

void QtFormView::ControlChanged(const Control& control, Property what)
{
    // Changes to a control that has no widget in this view are ignored.
    if (WidgetOf(control))
        Sync(control, what);
}

// Copies one property from the model into the widget. Properties common to all kinds are handled
// first and return. The rest depends on the kind of control, and several kinds refresh their value
// or index whatever property was named.
void QtFormView::Sync(const Control& c, Property what)
{
    QWidget* w = WidgetOf(c);
    // Without the block, a value set by code would come back through the widget's signals as if
    // the user had entered it.
    const QSignalBlocker block(w);
    switch (what) {
    case Property::Enabled:
        w->setEnabled(c.Enabled());
        if (c.Kind() == ControlKind::TextBox) {
            bool locked = static_cast<const TextBox&>(c).Locked();
            // Which of the two edit widgets exists was decided in MakeWidget, and the cast that
            // does not fit gives null. A locked box stays enabled, so its text can still be
            // selected and copied.
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(locked);
            if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setReadOnly(locked);
        }
        return;
    case Property::Visible:
        SyncVisibility(c);
        return;
    case Property::Geometry:
        Place(c);
        return;
    case Property::Focus:
        // Blocking signals does not hold back events: setFocus still reaches InputFilter as a
        // FocusIn. The test avoids asking again for focus the widget already has.
        if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
        return;
    default:
        break;
    }
    switch (c.Kind()) {
    case ControlKind::Label:
        if (what == Property::Caption) {
            auto* label = static_cast<QLabel*>(w);
            // A QLabel treats "&" as a mark only when it has a buddy. Build syncs labels before it
            // assigns buddies, so the access key is tested too. Other captions have their marks
            // removed.
            label->setText(label->buddy() || c.AccessKey() ? Q(c.CaptionText()) : Plain(c.CaptionText()));
        }
        break;
    case ControlKind::TextBox:
        if (what == Property::Text) {
            auto& box = static_cast<const TextBox&>(c);
            Qt::Alignment align = box.Alignment() == Alignment::RightJustify ? Qt::AlignRight
                                  : box.Alignment() == Alignment::Center     ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
            if (auto* line = qobject_cast<QLineEdit*>(w)) {
                line->setAlignment(align | Qt::AlignVCenter);
                // The mask is drawn by the widget alone: a password never reaches the screen.
                if (char16_t mask = box.PasswordChar()) {
                    line->setEchoMode(QLineEdit::Password);
                    // The style sheet takes the character's code as a number, so "*" is written as
                    // 42.
                    line->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(int(mask)));
                } else if (line->echoMode() != QLineEdit::Normal) {
                    line->setEchoMode(QLineEdit::Normal);
                    line->setStyleSheet(QString());
                }
            }
            if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
                const QSignalBlocker blockDocument(e->document());
                // While the user types, the model's change can come straight back here. Setting
                // equal text would move the cursor to the start and drop the undo history, so only
                // a real difference is written. The comparison uses the model's CR LF form.
                if (FromWidgetText(e->toPlainText()) != box.Text()) e->setPlainText(ToWidgetText(box.Text()));
            } else if (auto* line = qobject_cast<QLineEdit*>(w); line && U(line->text()) != box.Text()) {
                // Reached only when the texts differ, since setText moves the cursor to the end.
                line->setText(Q(box.Text()));
            }
        }
        break;
    case ControlKind::CheckBox: {
        auto* box = static_cast<QCheckBox*>(w);
        int v = static_cast<const CheckBox&>(c).Value();
        if (what == Property::Caption) box->setText(Q(c.CaptionText()));
        // The third state is allowed only while the model holds it. Otherwise a user's click would
        // step through it.
        box->setTristate(v == vbGrayed);
        box->setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    }
    case ControlKind::OptionButton: {
        auto* button = static_cast<QRadioButton*>(w);
        if (what == Property::Caption) button->setText(Q(c.CaptionText()));
        button->setChecked(static_cast<const OptionButton&>(c).Value());
        break;
    }
    case ControlKind::CommandButton: {
        auto* button = static_cast<QPushButton*>(w);
        auto& cb = static_cast<const CommandButton&>(c);
        if (what == Property::Caption) button->setText(Q(cb.Caption()));
        if (what == Property::Picture) {
            QPixmap p = PixmapOf(cb.Picture());
            button->setIcon(QIcon(p));
            // The picture is drawn at its own size and not scaled to the style's icon size.
            button->setIconSize(p.size());
        }
        break;
    }
    case ControlKind::ComboBox: {
        auto* box = static_cast<QComboBox*>(w);
        auto& combo = static_cast<const ComboBox&>(c);
        if (what == Property::List) {
            box->clear();
            for (const auto& item : combo.Items()) box->addItem(Q(item));
        }
        if (what == Property::Colors) {
            // A system colour is the style's own; a colour of its own leaves the greyed text of a
            // disabled box as it was.
            QPalette palette;
            if (!(combo.ForeColor() & 0x80000000u)) {
                const QColor color = OleColor(combo.ForeColor(), palette);
                for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                    palette.setColor(group, QPalette::Text, color);
                    palette.setColor(group, QPalette::ButtonText, color);
                }
            }
            // The palette is built afresh each time, so going back to a system colour also removes
            // one set earlier.
            box->setPalette(palette);
        }
        // Qt makes the first item added to an empty box current by itself, so the model's index,
        // -1 for none, is set after the filling. The text follows last because a change of index
        // overwrites the edit field.
        box->setCurrentIndex(combo.ListIndex());
        if (box->isEditable()) box->setEditText(Q(combo.Text()));
        break;
    }
    case ControlKind::ListBox: {
        auto* box = static_cast<QListWidget*>(w);
        auto& list = static_cast<const ListBox&>(c);
        if (what == Property::List) {
            box->clear();
            for (const auto& item : list.Items()) box->addItem(Q(item));
        }
        box->setCurrentRow(list.ListIndex());
        break;
    }
    case ControlKind::ListView: {
        auto* tree = static_cast<QTreeWidget*>(w);
        auto& view = static_cast<const ListView&>(c);
        if (what == Property::Columns) {
            QStringList headers;
            for (const auto& col : view.ColumnHeaders()) headers << Q(col.text);
            // The columns must exist before their labels and widths can be set.
            tree->setColumnCount(int(headers.size()));
            tree->setHeaderLabels(headers);
            for (int i = 0; i < int(view.ColumnHeaders().size()); ++i)
                tree->setColumnWidth(i, Px(view.ColumnHeaders()[std::size_t(i)].width));
        } else if (what == Property::List) {
            tree->clear();
            for (const auto& item : view.ListItems()) {
                auto* row = new QTreeWidgetItem(tree);
                row->setText(0, Q(item.text));
                // Column 0 holds the item's own text, so sub-item 0 goes to column 1.
                for (std::size_t i = 0; i < item.subItems.size(); ++i) row->setText(int(i) + 1, Q(item.subItems[i]));
                // Icons count from 1, with 0 for none. A positive number must lie within
                // SmallIcons, as it is used as an index without a further check.
                if (item.smallIcon > 0) row->setIcon(0, QIcon(PixmapOf(view.SmallIcons()[std::size_t(item.smallIcon - 1)])));
            }
        }
        if (what == Property::Colors) {
            QPalette palette = tree->palette();
            palette.setColor(QPalette::Text, OleColor(view.ForeColor(), palette));
            palette.setColor(QPalette::Base, OleColor(view.BackColor(), palette));
            tree->setPalette(palette);
        }
        // Refilling the list deletes the old rows and the current one with them, so the selection
        // is restored then too. It counts from 1: selection 3 is top-level item 2, and 0 clears
        // it.
        if (what == Property::ListIndex || what == Property::List) {
            int selected = view.SelectedItem();
            tree->setCurrentItem(selected > 0 ? tree->topLevelItem(selected - 1) : nullptr);
        }
        break;
    }
    case ControlKind::Slider: {
        auto* bar = static_cast<QSlider*>(w);
        auto& slider = static_cast<const Slider&>(c);
        const bool vertical = slider.SliderOrientation() == Orientation::Vertical;
        bar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        // A vertical slider starts at the top, as the forms' sliders do (Qt's start at the bottom).
        bar->setInvertedAppearance(vertical);
        bar->setInvertedControls(vertical);
        // The range goes first because Qt clamps the value to it. In a new slider, whose range is
        // 0 to 99, a value of 150 would become 99.
        bar->setRange(slider.Min(), slider.Max());
        bar->setValue(slider.Value());
        break;
    }
    case ControlKind::Frame:
        if (what == Property::Caption) static_cast<QGroupBox*>(w)->setTitle(Plain(c.CaptionText()));
        break;
    case ControlKind::TabStrip: {
        auto* tw = static_cast<TabWidget*>(w);
        auto& tabs = static_cast<const TabStrip&>(c);
        // The bar is an object of its own, so the blocker on the outer widget does not silence its
        // currentChanged while tabs are removed and added.
        const QSignalBlocker blockBar(tw->bar);
        if (what == Property::Tabs) {
            while (tw->bar->count() > 0) tw->bar->removeTab(0);
            for (const auto& caption : tabs.Tabs()) tw->bar->addTab(Q(caption));
            tw->bar->setCurrentIndex(tabs.Tab());
            // The selected page decides which controls show, so those placed directly in this
            // strip are checked again. Anything nested deeper follows its parent widget.
            for (Control* other : m_form.Controls())
                if (other->Container() == &c && WidgetOf(*other)) SyncVisibility(*other);
        }
        break;
    }
    case ControlKind::PictureBox:
    case ControlKind::Image: {
        auto* label = static_cast<QLabel*>(w);
        // Both kinds are read through PictureBox, so an Image control must be one as well.
        auto& picture = static_cast<const PictureBox&>(c);
        label->setScaledContents(picture.Stretch());
        label->setPixmap(PixmapOf(picture.Picture()));
        break;
    }
    case ControlKind::Line:
        // LineWidget reads its colour and end points when it paints, so a repaint is enough.
        w->update();
        break;
    }
}

// The window's counterpart of Sync: it handles the caption and the geometry and ignores other
// properties.
void QtFormView::FormChanged(const Form& form, Property what)
{
    QWidget* w = m_window.get();
    switch (what) {
    case Property::Caption:
        w->setWindowTitle(Q(form.Caption()));
        break;
    case Property::Geometry:
        if (form.Border() == BorderStyle::FixedDialog) {
            w->setFixedSize(Px(form.ScaleWidth()), Px(form.ScaleHeight()));
        } else {
            // The user may drag a sizable window's frame: its resize events go to the form.
            w->setMinimumSize(1, 1);
            w->resize(Px(form.ScaleWidth()), Px(form.ScaleHeight()));
        }
        // For a top-level window Qt places the corner of the frame, while the size set above is
        // that of the area inside it.
        w->move(Px(form.Left()), Px(form.Top()));
        break;
    default:
        break;
    }
}

} // namespace zm::ui::qt
