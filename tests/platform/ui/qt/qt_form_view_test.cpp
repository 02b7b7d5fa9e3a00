// The Qt view under the offscreen platform: widgets follow the model without raising events,
// user actions on the widgets become the model's events, modal forms run their own loop.
#include "tests/platform/ui/forms/sample_form.h"

#include "platform/system/scoped_port.h"
#include "platform/ui/qt/qt_application.h"
#include "platform/ui/qt/qt_form_display.h"
#include "platform/text/utf.h"
#include "platform/ui/qt/qt_form_picture.h"
#include "platform/ui/qt/qt_form_view.h"
#include "platform/ui/qt/qt_message_box.h"
#include "platform/ui/forms/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace zm::forms::testing {
namespace {

using Log = std::vector<std::string>;

// Drives a real form through its Qt widgets and checks both directions: assignments to the model
// must show in the widgets, and input to the widgets must reach the model and its handlers. The
// fixture puts a Qt display behind the FormDisplay port, and the form finds its view through it
// once shown. Most form tests first show the form and clear its log, so that the log holds just
// what the test itself caused. Modal forms and message boxes block their caller, so their input is
// queued on a timer beforehand. Two further tests draw forms to picture files and check the layout
// problems reported.
class QtView : public ::testing::Test {
protected:
    // Runs once before the first fixture object is made, because Qt needs its application object
    // before any widget.
    static void SetUpTestSuite() { ASSERT_TRUE(zm::ui::qt::EnsureApplication()); }

    std::shared_ptr<zm::ui::qt::QtFormDisplay> qt = std::make_shared<zm::ui::qt::QtFormDisplay>();
    // Declared between qt and form on purpose: the port is in place before the form is built and
    // is given back only after the form is destroyed.
    zm::system::ScopedPort<FormDisplay> display{qt};
    SampleForm form;

    // Usable only while the form has a view. After an unload ViewOf returns null, so tests of that
    // state call ViewOf themselves.
    zm::ui::qt::QtFormView& View() { return *qt->ViewOf(form); }
    // Gives null when the control's widget is of another Qt class, so W has to match what the view
    // builds for the control.
    template <class W>
    W* Widget(const Control& c) { return qobject_cast<W*>(View().WidgetOf(c)); }

    void ShowQuietly()
    {
        form.Show();
        QApplication::processEvents();
        // Drops the load and activation entries and the focus that txtName gets on showing; the
        // tests' expected logs start after these.
        form.log.clear();
    }
};

TEST_F(QtView, WidgetsFollowTheModelWithoutEventsOfTheirOwn)
{
    ShowQuietly();
    form.chkOption.Value(vbChecked);
    form.txtName.Text(u"新しい名前");
    // The model holds CR LF while Qt's text edit uses a lone LF, so the same text reads back from
    // the widget as 一\n二.
    form.txtMemo.Text(u"一\r\n二");
    // Choosing an entry from code raises Click and no Change, as the expected log shows.
    form.cmbList.ListIndex(2);
    form.sldSize.Value(45);
    form.cmdOK.Enabled(false);
    form.txtName.Alignment(Alignment::RightJustify);
    // The widget's alignment also carries a vertical flag, so the right flag is masked out instead
    // of comparing the whole value.
    EXPECT_TRUE(Widget<QLineEdit>(form.txtName)->alignment() & Qt::AlignRight);
    EXPECT_EQ(Widget<QCheckBox>(form.chkOption)->checkState(), Qt::Checked);
    EXPECT_EQ(Widget<QLineEdit>(form.txtName)->text(), QString::fromUtf8("新しい名前"));
    EXPECT_EQ(Widget<QPlainTextEdit>(form.txtMemo)->toPlainText(), QString::fromUtf8("一\n二"));
    EXPECT_EQ(Widget<QComboBox>(form.cmbList)->currentText(), QString::fromUtf8("青"));
    EXPECT_EQ(Widget<QSlider>(form.sldSize)->value(), 45);
    EXPECT_FALSE(View().WidgetOf(form.cmdOK)->isEnabled());
    // Each assignment raised its own event once; the widgets' updates raised none.
    EXPECT_EQ(form.log, (Log{"chkOption_Click", "txtName_Change", "txtMemo_Change", "cmbList_Click", "sldSize_Change"}));
}

TEST_F(QtView, ControlsArePlacedFromTheirTwips)
{
    ShowQuietly();
    // Taken from the view so that the expected pixels hold at whatever resolution the platform
    // plugin reports.
    int dpi = View().Dpi();
    QRect r = View().WidgetOf(form.cmdOK)->geometry();
    // At 96 dpi this is x 216, y 352, width 81 and height 25.
    EXPECT_EQ(r, QRect(TwipsToPixels(3240, dpi), TwipsToPixels(5280, dpi), TwipsToPixels(1215, dpi), TwipsToPixels(375, dpi)));
    // A Qt widget's width leaves out the window frame, so it is compared with the client width.
    EXPECT_EQ(View().Window()->width(), TwipsToPixels(6000, dpi));
    // Inside a frame, positions count from the frame.
    EXPECT_EQ(View().WidgetOf(form.optB)->parentWidget(), View().WidgetOf(form.fraChoice));
    EXPECT_EQ(View().WidgetOf(form.optB)->x(), TwipsToPixels(1200, dpi));
}

TEST_F(QtView, UserActionsOnWidgetsBecomeModelEvents)
{
    ShowQuietly();
    // In Qt, click() moves no focus by itself. The expected log has txtName losing focus and
    // chkOption gaining it before the click, so the view must move the focus as a mouse click
    // would.
    Widget<QCheckBox>(form.chkOption)->click();
    EXPECT_EQ(form.chkOption.Value(), vbChecked);
    // One step from 30 to 31, logged as Scroll and then Change.
    Widget<QSlider>(form.sldSize)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form.sldSize.Value(), 31);
    QLineEdit* edit = Widget<QLineEdit>(form.txtName);
    edit->setFocus();
    // With "design" selected, the typed character replaces it and leaves "z" alone.
    edit->selectAll();
    // KeyDown gets the key code, 90 for the Z key, and KeyPress the character, 122 for a small z.
    // The text changes only after both handlers have run.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(form.txtName.Text(), u"z");
    EXPECT_EQ(form.log, (Log{"txtName_LostFocus", "chkOption_GotFocus", "chkOption_Click", "chkOption_LostFocus",
                             "sldSize_GotFocus", "sldSize_Scroll", "sldSize_Change", "sldSize_LostFocus",
                             "txtName_GotFocus", "txtName_KeyDown 90", "txtName_KeyPress 122", "txtName_Change"}));
}

TEST_F(QtView, AKeyPressHandlerCanRefuseTheCharacter)
{
    ShowQuietly();
    QLineEdit* edit = Widget<QLineEdit>(form.txtName);
    edit->setFocus();
    // Puts the cursor at the end with nothing selected, so an x that slipped through would give
    // "designx".
    edit->end(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    // The form's KeyPress handler sets the character to 0, which must keep it out of both the
    // model and the widget.
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(form.txtName.Text(), u"design");
    EXPECT_EQ(edit->text(), QString("design"));
}

TEST_F(QtView, TheCloseBoxAsksTheFormAndUnloadingTakesTheWindowAway)
{
    ShowQuietly();
    form.refuseClose = 1;
    // The close event is handled before close() returns, so the result can be checked at once.
    View().Window()->close();
    EXPECT_TRUE(form.IsVisible());
    EXPECT_NE(qt->ViewOf(form), nullptr);
    form.refuseClose = 0;
    // The second attempt asks again and gets 0, so the form unloads. That makes two QueryUnload
    // entries, both with mode 0 for the close box, and one Unload.
    View().Window()->close();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(qt->ViewOf(form), nullptr);
    EXPECT_EQ(form.log, (Log{"Form_QueryUnload 0", "Form_QueryUnload 0", "Form_Unload"}));
}

TEST_F(QtView, AModalFormRunsItsOwnLoopUntilItUnloads)
{
    // Queued before Show because a modal Show returns only after the unload. The timer fires
    // inside the form's own loop, when the view and its button exist.
    QTimer::singleShot(0, [this] {
        auto* ok = qobject_cast<QPushButton*>(View().WidgetOf(form.cmdOK));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    form.Show(vbModal);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(form.m_bOK);
}

TEST_F(QtView, EnterInALineBoxPressesTheDefaultButton)
{
    ShowQuietly();
    QLineEdit* edit = Widget<QLineEdit>(form.txtName);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // The line edit has no use for Return, so it goes on to cmdOK, the default button, which sets
    // m_bOK and unloads. The view is gone afterwards, so only the form is checked.
    QApplication::sendEvent(edit, &press);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(form.m_bOK);
}

TEST_F(QtView, OnlyTheSelectedTabsControlsAreShown)
{
    ShowQuietly();
    QWidget* onPage1 = View().WidgetOf(form.chkOnPage1);
    // isVisible() is true only if the parents are visible too, so the form has to be on screen for
    // this check to mean anything.
    EXPECT_FALSE(onPage1->isVisible());
    form.tabPages.Tab(1);
    EXPECT_TRUE(onPage1->isVisible());
}

struct BoxCase {
    const char* name;
    unsigned style;
    int key;   // pressed on the box; 0: its close box
    zm::ui::MsgBoxResult answer;
};

// Needs no port or form: the tests call the Qt message box directly.
class QtBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtBox, EnterTakesTheDefaultButtonAndEscOrTheCloseBoxTheCancelLikeOne)
{
    ASSERT_TRUE(zm::ui::qt::EnsureApplication());
    QString shownText;
    // Queued first, as Show blocks until the box is answered. Capturing by reference works because
    // Show returns while shownText is still alive.
    QTimer::singleShot(0, [&] {
        // Show creates the box itself, so the test can reach it only as the active modal widget.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->windowTitle() + "|" + box->text();
        if (GetParam().key == 0) {
            box->close();
        } else {
            QKeyEvent press(QEvent::KeyPress, GetParam().key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        }
    });
    auto request = zm::ui::MessageBoxRequest::FromStyle(u"選択されているスタンプを削除します。", GetParam().style,
                                                        u"Zelmarc/Office Perlinde");
    EXPECT_EQ(zm::ui::qt::QtMessageBox().Show(request), GetParam().answer);
    EXPECT_EQ(shownText, QString::fromUtf8("Zelmarc/Office Perlinde|選択されているスタンプを削除します。"));
}

// Yes/No with the second button as default answers No to Enter. Esc on OK/Cancel gives Cancel, and
// closing a box that has only OK gives OK, its single answer.
INSTANTIATE_TEST_SUITE_P(Keys, QtBox, ::testing::Values(
    BoxCase{"EnterOnOKCancel", zm::ui::vbOKCancel | zm::ui::vbQuestion, Qt::Key_Return, zm::ui::MsgBoxResult::OK},
    BoxCase{"EnterOnSecondDefault", zm::ui::vbYesNo | zm::ui::vbDefaultButton2, Qt::Key_Return, zm::ui::MsgBoxResult::No},
    BoxCase{"EscOnOKCancel", zm::ui::vbOKCancel, Qt::Key_Escape, zm::ui::MsgBoxResult::Cancel},
    BoxCase{"CloseBoxOnOKOnly", zm::ui::vbOKOnly | zm::ui::vbCritical, 0, zm::ui::MsgBoxResult::OK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtFormPicture, TheSampleFormIsDrawnWithoutLayoutFaults)
{
    ASSERT_TRUE(zm::ui::qt::EnsureApplication());
    SampleForm form;
    std::vector<std::string> problems;
    // The result tells whether the picture was written, and layout faults come back separately in
    // problems. Both are checked, since a picture can be written and still show faults.
    const ComResult written = zm::ui::qt::WriteFormPicture(form, std::string(PERLINDE_FORMS_PICTURE_DIR) + "/frmSample.png", problems);
    EXPECT_TRUE(written) << zm::text::ToUtf8(written.description);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(QtView, ComboBoxTextTakesItsColour)
{
    ShowQuietly();
    // Only the middle byte is set, so the colour is green whether red or blue comes first.
    form.cmbList.ForeColor(0x00C000);
    QApplication::processEvents();
    QComboBox* box = Widget<QComboBox>(form.cmbList);
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0xC0, 0));
    // A disabled box keeps the style's greyed text.
    EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Text),
              QApplication::palette(box).color(QPalette::Disabled, QPalette::Text));
    // The system's window text colour must bring back the style's own palette colour, not leave
    // the green.
    form.cmbList.ForeColor(kWindowTextColor);
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Text),
              QApplication::palette(box).color(QPalette::Active, QPalette::Text));
}

TEST_F(QtView, VerticalSliderStartsAtTheTop)
{
    ShowQuietly();
    EXPECT_FALSE(Widget<QSlider>(form.sldSize)->invertedAppearance());
    form.sldSize.SliderOrientation(Orientation::Vertical);
    EXPECT_EQ(Widget<QSlider>(form.sldSize)->orientation(), Qt::Vertical);
    // Qt puts a vertical slider's minimum at the bottom, and inverting moves it to the top. The
    // widget is looked up again after the change, so the check does not depend on the old one
    // being kept.
    EXPECT_TRUE(Widget<QSlider>(form.sldSize)->invertedAppearance());
}

// Buttons narrower than the style's preferred width pass while their caption fits, and are
// reported once it does not.
TEST(QtFormPicture, ButtonsAreMeasuredByTheirCaption)
{
    ASSERT_TRUE(zm::ui::qt::EnsureApplication());
    class Buttons : public Form {
    public:
        Buttons() : Form(u"frmButtons") {}
        CommandButton cmdShort{*this, u"cmdShort"};
        CommandButton cmdLong{*this, u"cmdLong"};

    protected:
        void Design() override
        {
            ClientSize(3000, 1200);
            cmdShort.Caption(u"...");
            // 420 twips are 28 pixels at 96 dpi, narrow for a button but enough for three dots.
            // cmdLong has 60 pixels for fifteen wide characters.
            cmdShort.Move(120, 120, 420, 315);
            cmdLong.Caption(u"とても長いキャプションのボタン");
            cmdLong.Move(120, 600, 900, 375);
        }
    } form;
    std::vector<std::string> problems;
    const ComResult written = zm::ui::qt::WriteFormPicture(form, std::string(PERLINDE_FORMS_PICTURE_DIR) + "/frmButtons.png", problems);
    EXPECT_TRUE(written) << zm::text::ToUtf8(written.description);
    // Stops the test if the count differs, since the next line indexes the list.
    ASSERT_EQ(problems.size(), 1u);
    // Searching backwards from position 0 matches only at the start. The rest of the message is
    // left open.
    EXPECT_EQ(problems[0].rfind("cmdLong: the caption needs", 0), 0u) << problems[0];
}

} // namespace
} // namespace zm::forms::testing
