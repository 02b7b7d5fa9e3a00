// "捺印スタンプ 情報": one approval-stamp record, the one of the stamp picture selected in
// the document, as a list of item names and values; the list is light yellow when the
// stamp carries a trust ID. Modeless; it only reads.
//
// Use: form.BuildForm(objZmStamp) at connection; then for each showing
//   form.Unload(); form.nSeq(n); form.Show();
// and form.Unload(); form.RemoveForm() at disconnection.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/ui/forms/command_button.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/list_view.h"

#include <cstdint>

class CZmStamp;

class frmStampInfo : public zm::forms::Form {
public:
    frmStampInfo();
    ~frmStampInfo() override;

    zm::forms::ListView lvwStampInfo{*this, u"lvwStampInfo"};
    zm::forms::CommandButton cmdOK{*this, u"cmdOK"};

    // The 1-based number of the record to show; kept between showings.
    void nSeq(std::int16_t value) { m_nSeq = value; }
    std::int16_t nSeq() const { return m_nSeq; }

    // Keeps the add-in object, through which the record is read.
    void BuildForm(CZmStamp* objZmStamp);
    // Lets it go again; never fails.
    void RemoveForm();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void cmdOK_Click();

    std::int16_t m_nSeq = 0;
    ComPtr<CZmStamp> m_objZmStamp;
};
