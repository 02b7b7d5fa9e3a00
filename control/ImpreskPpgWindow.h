// The window of the seal control's property page: dialog 107's template laid out as a form
// over the page's model (ImpreskPpg). The window shows what the page holds and forwards what
// the user edits; the page decides what is dirty and applies it. The page must be active
// (IPropertyPage::Activate) while the window is loaded; the page owns its window (Show).
#pragma once

#include "control/ImpreskPpg.h"
#include "platform/ui/forms/form.h"

#include <map>
#include <memory>
#include <vector>

class ImpreskPpgWindow : public zm::forms::Form {
public:
    explicit ImpreskPpgWindow(ImpreskPpg& page);
    ~ImpreskPpgWindow() override;

    // The control of a dialog item: "Item" and its identifier (Item204), or for a label or
    // group box without one "Label" or "Group" and its place in the template (Label0, Group4).
    zm::forms::Control* Item(int id) const;
    // Shows the page's values again (after SetObjects or Apply).
    void Refresh();

    // Dialog units to twips, across and down: a unit is a quarter of the page font's average
    // character width and an eighth of its height, as the face installed here measures them.
    static int HorizontalUnitsToTwips(int units);
    static int VerticalUnitsToTwips(int units);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void Edited(int id);

    ImpreskPpg* m_page;
    std::vector<std::unique_ptr<zm::forms::Control>> m_controls;
    std::map<int, zm::forms::Control*> m_byId;
    bool m_refreshing = false;
};
