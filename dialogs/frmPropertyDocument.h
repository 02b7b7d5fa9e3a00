// "ドキュメント プロパティ": the approval-stamp records of the active document, newest
// first, one row per record with the icon of its kind and its eight texts in columns.
// Modeless and sizable: the tab, the list and the OK button follow the window's edges.
//
// Use (the add-in object builds one at connection and removes it at disconnection):
//   form.BuildForm(objZmStamp);
//   form.Unload(); form.Show();      // every showing reads the document afresh
//   form.Unload(); form.RemoveForm();
// The window only reads.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/tab_strip.h"

#include <cstdint>

class CZmStamp;

class frmPropertyDocument : public zm::forms::Form {
public:
    frmPropertyDocument();
    ~frmPropertyDocument() override;

    zm::forms::TabStrip tabProperty{*this, u"tabProperty"};
    zm::forms::Label Label1{*this, u"Label1"};
    zm::forms::ListView lvwApprovalStamps{*this, u"lvwApprovalStamps"};
    // How many of the records the document counts could not be read; empty when all could.
    zm::forms::Label lblUnreadRecords{*this, u"lblUnreadRecords"};
    zm::forms::CommandButton cmdOK{*this, u"cmdOK"};

    // Keeps the add-in object, through which the records are read.
    void BuildForm(CZmStamp* objZmStamp);
    // Lets it go again; never fails.
    void RemoveForm();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;

private:
    void cmdOK_Click();
    void AddRecords(CZmStamp& stamp);
    void MeasureMargins();

    ComPtr<CZmStamp> m_objZmStamp;
    // The distances the layout keeps from the window's right and bottom edges, in twips,
    // measured at each load once the list is filled.
    std::int16_t m_nTabWidthMargin = 0;
    std::int16_t m_nTabHeightMargin = 0;
    std::int16_t m_nListWidthMargin = 0;
    std::int16_t m_nListHeightMargin = 0;
    std::int16_t m_nButtonLeftMargin = 0;
    std::int16_t m_nButtonTopMargin = 0;
    std::int16_t m_nNoteWidthMargin = 0;
    std::int16_t m_nNoteTopMargin = 0;
};
