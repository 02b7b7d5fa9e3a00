// A form with one control of each kind the runtime offers, logging every event it gets.
#pragma once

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

#include <string>
#include <vector>

namespace zm::forms::testing {

// Builds a form whose controls all report to one shared log, so a test can compare the exact order
// of events. The controls are members that register with the form as they are constructed. The
// constructor body then attaches handlers to them, at a point where both the controls and the log
// exist. Design lays everything out, and the Form_ overrides add the form's own steps to the same
// log. Tests steer closing through refuseClose and read m_bOK to learn which button ended the
// form.
class SampleForm : public Form {
public:
    SampleForm() : Form(u"frmSample")
    {
        // The loop gives each control the same logging handlers under its own name, so a control
        // added as a member is logged without further work here.
        for (Control* c : Controls()) {
            // Narrows each UTF-16 unit to one char, which keeps the name intact only while control
            // names are plain ASCII.
            std::string name(c->Name().begin(), c->Name().end());
            c->Click = [this, name] { log.push_back(name + "_Click"); };
            c->Change = [this, name] { log.push_back(name + "_Change"); };
            c->Scroll = [this, name] { log.push_back(name + "_Scroll"); };
            c->GotFocus = [this, name] { log.push_back(name + "_GotFocus"); };
            c->LostFocus = [this, name] { log.push_back(name + "_LostFocus"); };
            c->KeyDown = [this, name](int& key, int) { log.push_back(name + "_KeyDown " + std::to_string(key)); };
            // The character comes by reference, so the handler can change what the control
            // receives. The log entry is written before the refusal, so a refused x still shows as
            // 120.
            c->KeyPress = [this, name](int& ascii) {
                log.push_back(name + "_KeyPress " + std::to_string(ascii));
                if (ascii == 'x') ascii = 0;   // the box refuses x
            };
        }
        // Replaces the Click handler the loop has just set, so it must come after the loop and
        // write the log entry itself. m_bOK is set before Unload so that it is already true when a
        // modal Show returns.
        cmdOK.Click = [this] {
            log.push_back("cmdOK_Click");
            m_bOK = true;
            Unload();
        };
        cmdCancel.Click = [this] {
            log.push_back("cmdCancel_Click");
            Unload();
        };
    }

    Label lblName{*this, u"lblName"};
    TextBox txtName{*this, u"txtName"};
    TextBox txtMemo{*this, u"txtMemo"};
    CheckBox chkOption{*this, u"chkOption"};
    Frame fraChoice{*this, u"fraChoice"};
    OptionButton optA{*this, u"optA"};
    OptionButton optB{*this, u"optB"};
    ComboBox cmbEdit{*this, u"cmbEdit"};
    ComboBox cmbList{*this, u"cmbList"};
    ListBox lstItems{*this, u"lstItems"};
    Slider sldSize{*this, u"sldSize"};
    TabStrip tabPages{*this, u"tabPages"};
    CheckBox chkOnPage1{*this, u"chkOnPage1"};
    ListView lvwRows{*this, u"lvwRows"};
    PictureBox picIcon{*this, u"picIcon"};
    Line linSeparator{*this, u"linSeparator"};
    CommandButton cmdOK{*this, u"cmdOK"};
    CommandButton cmdCancel{*this, u"cmdCancel"};

    // In order of arrival across all controls and the form; tests clear it to drop the entries
    // from showing the form.
    std::vector<std::string> log;
    // True once cmdOK was clicked since the last load; Form_Load resets it, so an earlier showing
    // leaves no answer behind.
    bool m_bOK = false;
    int refuseClose = 0;   // QueryUnload's cancel

protected:
    void Design() override
    {
        Caption(u"見本");
        // Twips, 1440 to the inch: at 96 dpi 15 twips make a pixel, so 6000 is 400 pixels.
        ClientSize(6000, 6000);
        SetBorder(BorderStyle::FixedDialog, false);
        lblName.Caption(u"名前(&N):");
        lblName.Move(120, 120, 1200, 255);
        lblName.TabIndex(0);
        txtName.Move(1440, 120, 2400, 300);
        txtName.Text(u"design");
        txtName.TabIndex(1);
        // Decides the widget: the tests find a plain text edit for this box and a line edit for
        // txtName.
        txtMemo.MultiLine(true);
        txtMemo.Move(4000, 120, 1800, 600);
        txtMemo.TabIndex(2);
        chkOption.Caption(u"オプション(&O)");
        chkOption.Move(120, 480, 2400, 255);
        chkOption.TabIndex(3);
        fraChoice.Caption(u"選択");
        fraChoice.Move(120, 840, 2400, 900);
        // Positions inside the frame count from the frame: optB at 1200 in a frame at 120 stands
        // 1320 twips from the form's left edge.
        optA.Container(&fraChoice);
        optA.Caption(u"A");
        optA.Move(120, 240, 900, 255);
        optA.Value(true);
        optA.TabIndex(4);
        optB.Container(&fraChoice);
        optB.Caption(u"B");
        optB.Move(1200, 240, 900, 255);
        optB.TabIndex(5);
        cmbEdit.Move(2640, 840, 1500, 300);
        for (auto item : {u"one", u"two", u"three"}) cmbEdit.AddItem(item);
        cmbEdit.TabIndex(6);
        cmbList.Style(ComboStyle::DropdownList);
        cmbList.Move(4200, 840, 1500, 300);
        // List indexes count from 0, so ListIndex 2 is the third entry, 青.
        for (auto item : {u"赤", u"緑", u"青"}) cmbList.AddItem(item);
        cmbList.TabIndex(7);
        lstItems.Move(2640, 1260, 1500, 600);
        for (auto item : {u"a", u"b"}) lstItems.AddItem(item);
        lstItems.TabIndex(8);
        sldSize.Move(120, 1860, 2400, 420);
        sldSize.Range(0, 60);
        // Set after the range that holds it. The slider test steps once from this 30 and expects
        // 31.
        sldSize.Value(30);
        sldSize.TabIndex(9);
        tabPages.Move(120, 2400, 3600, 1200);
        tabPages.AddTab(u"表");
        tabPages.AddTab(u"裏");
        tabPages.TabIndex(10);
        // Page 1 is the second tab, so the box stays hidden until that tab is selected.
        chkOnPage1.Container(&tabPages, 1);
        chkOnPage1.Caption(u"裏の箱");
        chkOnPage1.Move(120, 480, 2000, 255);
        chkOnPage1.TabIndex(11);
        lvwRows.Move(120, 3720, 5700, 1200);
        lvwRows.AddColumn({u"k1", u"番号", 900});
        lvwRows.AddColumn({u"k2", u"内容", 2400});
        lvwRows.TabIndex(12);
        picIcon.Move(3840, 2400, 540, 540);
        // Runs across the full client width, between the list's lower edge at 3720 + 1200 = 4920
        // and the buttons at 5280.
        linSeparator.Set(0, 5040, 6000, 5040, 0x808080);
        cmdOK.Caption(u"OK");
        cmdOK.Move(3240, 5280, 1215, 375);
        cmdOK.TabIndex(13);
        cmdCancel.Caption(u"キャンセル");
        cmdCancel.Move(4560, 5280, 1215, 375);
        cmdCancel.TabIndex(14);
        SetDefaultButton(&cmdOK);
        SetCancelButton(&cmdCancel);
    }
    void Form_Load() override
    {
        log.push_back("Form_Load");
        m_bOK = false;
    }
    void Form_Activate() override { log.push_back("Form_Activate"); }
    void Form_QueryUnload(int& cancel, int unloadMode) override
    {
        log.push_back("Form_QueryUnload " + std::to_string(unloadMode));
        // Any value but 0 keeps the form open, and Form_Unload is then not reached.
        cancel = refuseClose;
    }
    void Form_Unload(int&) override { log.push_back("Form_Unload"); }
};

} // namespace zm::forms::testing
