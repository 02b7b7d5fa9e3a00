/*
 * Builds a small fixed dialog: the constructor makes the one button unload the form, while Design
 * sets the texts, positions and icon.
 */
#include "control/ImpreskAboutDlg.h"

#include "control/impresk_resource_images.h"

namespace {

constexpr char16_t kAboutTitle[] = u"Impresk";
constexpr char16_t kAboutText[] = u"Zelmarc/COM Corvane 2.0";

} // namespace

ImpreskAboutDlg::ImpreskAboutDlg() : Form(u"ImpreskAboutDlg")
{
    cmdOK.Click = [this] { Unload(); };
}

void ImpreskAboutDlg::Design()
{
    Caption(kAboutTitle);
    ClientSize(4200, 1500);
    SetBorder(zm::forms::BorderStyle::FixedDialog, false);
    CentreOnScreen(true);
    picIcon.Move(240, 240, 480, 480);
    auto icon = ImpreskResourceImage(kModuleIconID, 32);
    picIcon.Picture(zm::forms::PictureBytes(icon.begin(), icon.end()));
    lblProduct.Caption(kAboutText);
    lblProduct.Move(960, 360, 3000, 255);
    cmdOK.Caption(u"OK");
    cmdOK.Move(2760, 960, 1215, 375);
    cmdOK.TabIndex(0);
    SetDefaultButton(&cmdOK);
    // One button is both default and cancel, so Enter and Esc each lead to the Click handler that
    // unloads the form.
    SetCancelButton(&cmdOK);
}
