/*
 * Joins the user's edit flags by OR into one answer per property window, so a single flag, such as
 * EditFlagSmartTag alone, is enough to enable its command.
 */
#include "addin/commandbars/command_enabling.h"

#include "stampbook/CZmStampBookUser.h"

bool IsStampPropEnabled(const CZmStampBookUser& user)
{
    return user.EditFlagDesign() || user.EditFlagDesignStampPicture() || user.EditFlagDesignSlider() ||
           user.EditFlagSecurety() || user.EditFlagStampOption() || user.EditFlagStampName() ||
           user.EditFlagStampNameSelector();
}

bool IsUserPropEnabled(const CZmStampBookUser& user)
{
    return user.EditFlagUserOption() || user.EditFlagUserOptionAddInfo() || user.EditFlagSmartTag();
}
