/*
 * Asks for a stamp name and closes on OK only when the add-in object accepts it. m_name holds the
 * prefilled name until an accepted one replaces it, and m_ok tells the caller which of the two it
 * is reading. BuildForm has to come first, since OK accepts nothing without the add-in object.
 */
#include "dialogs/dlgNewStamp.h"

#include "addin/CZmStamp.h"
#include "dialogs/trapped_steps.h"

namespace {

using namespace zm::forms;

constexpr char16_t kDesignCaption[] = u"新しいスタンプ名";
constexpr char16_t kFormLoadLocation[] = u"dlgNewStamp.Form_Load";

} // namespace

dlgNewStamp::dlgNewStamp() : Form(u"dlgNewStamp")
{
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
}

dlgNewStamp::~dlgNewStamp() = default;

void dlgNewStamp::Design()
{
    Caption(kDesignCaption);
    ClientSize(4695, 1620);
    SetBorder(BorderStyle::FixedDialog, false);
    CentreOnScreen(true);
    Label1.Caption(u"スタンプ名(&S):");
    Label1.Move(120, 180, 2415, 255);
    Label1.TabIndex(0);
    txtNewStampName.Move(120, 480, 4455, 330);
    txtNewStampName.TabIndex(1);
    OKButton.Caption(u"OK");
    OKButton.Move(2040, 1080, 1215, 375);
    OKButton.TabIndex(2);
    CancelButton.Caption(u"キャンセル");
    CancelButton.Move(3360, 1080, 1215, 375);
    CancelButton.TabIndex(3);
    SetDefaultButton(&OKButton);
    SetCancelButton(&CancelButton);
}

void dlgNewStamp::BuildForm(CZmStamp* objZmStamp) { m_objZmStamp = ComPtr<CZmStamp>(objZmStamp); }

void dlgNewStamp::m_strNewStampName(std::u16string value)
{
    m_name = std::move(value);
    // When the dialog is not loaded yet, Form_Load copies m_name into the box instead.
    if (IsLoaded())
        txtNewStampName.Text(m_name);
}

void dlgNewStamp::RemoveForm() { m_objZmStamp = ComPtr<CZmStamp>(); }

void dlgNewStamp::Form_Load()
{
    // Cleared first: a showing whose load fails must not report the OK of the one before.
    m_ok = false;
    Trapped(kFormLoadLocation, [&] {
        txtNewStampName.Text(m_name);
    });
}

void dlgNewStamp::OKButton_Click()
{
    // A refused name must leave m_bOK False, whatever the caller's setter put there before.
    m_ok = false;
    std::u16string text = txtNewStampName.Text();
    // Without the add-in object no name can be checked, so none is accepted.
    if (!m_objZmStamp || !m_objZmStamp->IsStampName(text))
        return;
    // Reached only with an accepted name; a refusal returns above with the dialog open, the typed
    // text in its box and m_name untouched.
    m_name = std::move(text);
    m_ok = true;
    Unload();
}

void dlgNewStamp::CancelButton_Click() { Unload(); }
