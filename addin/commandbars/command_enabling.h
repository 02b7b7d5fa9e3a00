// Which of the add-in's property commands the user settings enable, alike for the
// toolbar's buttons and the menu's items: a property window's command is enabled when
// the user may change any of its parts.
#pragma once

class CZmStampBookUser;

bool IsStampPropEnabled(const CZmStampBookUser& user);
bool IsUserPropEnabled(const CZmStampBookUser& user);
