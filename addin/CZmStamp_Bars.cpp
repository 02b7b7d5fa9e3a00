// The add-in object's menu and toolbar: building them at connection,
// refreshing them after the stamp book or the stamp's switches change, and
// removing them when the user unloads the add-in or asks for it.
#include "addin/CZmStamp.h"

void CZmStamp::MenuBar_Build() {}

void CZmStamp::MenuBar_Remove() {}

void CZmStamp::MenuBar_SetEnableToolBar() {}

void CZmStamp::MenuBar_SetStampOutOfPos01(bool) {}

void CZmStamp::ToolBar_Build() {}

void CZmStamp::ToolBar_Remove() {}

void CZmStamp::ToolBar_RefreshStampIcon() {}

void CZmStamp::ToolBar_RefreshStamps() {}

void CZmStamp::ToolBar_RefreshToolBar() {}
