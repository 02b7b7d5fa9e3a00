// The add-in object's menu and toolbar: building them at connection,
// refreshing them after the stamp book or the stamp's switches change, and
// removing them when the user unloads the add-in or asks for it.
#include "addin/CZmStamp.h"

#include "addin/commandbars/CZmStampMenuBar.h"
#include "addin/commandbars/CZmStampToolBar.h"

CZmStampMenuBar& CZmStamp::MenuBar()
{
    if (!m_objMenuBar)
        m_objMenuBar = std::make_shared<CZmStampMenuBar>(*this);
    return *m_objMenuBar;
}

CZmStampToolBar& CZmStamp::ToolBar()
{
    if (!m_objToolBar)
        m_objToolBar = std::make_shared<CZmStampToolBar>(*this);
    return *m_objToolBar;
}

void CZmStamp::MenuBar_Build() { MenuBar().BuildMenuBar(*this); }

void CZmStamp::MenuBar_Remove() { MenuBar().RemoveMenuBar(); }

void CZmStamp::MenuBar_SetEnableToolBar() { MenuBar().SetEnableToolBar(); }

void CZmStamp::MenuBar_SetStampOutOfPos01(bool value) { MenuBar().SetStampOutOfPos01(value); }

void CZmStamp::ToolBar_Build() { ToolBar().BuildToolBar(*this); }

void CZmStamp::ToolBar_Remove() { ToolBar().RemoveToolBar(); }

void CZmStamp::ToolBar_RefreshStampIcon() { ToolBar().RefreshStampIcon(); }

void CZmStamp::ToolBar_RefreshStamps() { ToolBar().RefreshStamps(); }

void CZmStamp::ToolBar_RefreshToolBar() { ToolBar().RefreshToolBar(); }
