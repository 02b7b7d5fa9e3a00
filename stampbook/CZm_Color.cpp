/*
 * Opens the colour dialog on the stored colour and takes over the choice only when the dialog ends
 * without an error.
 */
#include "stampbook/CZm_Color.h"

#include <exception>

bool CZm_Color::ShowColorDialog(zm::ui::CommonDialog& objCommonDialog)
{
    objCommonDialog.CancelError(true);
    try {
        // Without this flag the dialog would ignore the preset colour.
        objCommonDialog.Flags(zm::ui::cdlCCRGBInit);
        objCommonDialog.Color(static_cast<std::uint32_t>(m_nColor));
        objCommonDialog.ShowColor();
        m_nColor = static_cast<std::int32_t>(objCommonDialog.Color());
        return true;
    } catch (const std::exception&) {
        return false;   // cancel raises too; either way the colour stays
    }
}
