// A list view in report view: column headers (text and width in twips), rows of a text with
// a small icon (1-based into SmallIcons, 0 for none) and sub-item texts for the next columns.
#pragma once

#include "platform/ui/forms/picture_box.h"

#include <vector>

namespace zm::forms {

struct ColumnHeader {
    std::u16string key;
    std::u16string text;
    int width = 1440;   // twips
};

struct ListItem {
    std::u16string text;
    int smallIcon = 0;
    std::vector<std::u16string> subItems;   // columns 2, 3, ...
};

class ListView : public Control {
public:
    ListView(Form& form, std::u16string name) : Control(form, ControlKind::ListView, std::move(name)) {}

    const std::vector<ColumnHeader>& ColumnHeaders() const { Touch(); return m_columns; }
    void AddColumn(ColumnHeader column);
    // Column width in twips, 1-based; invalid property value (380) for a column not there.
    void ColumnWidth(int column, int width);
    void ClearColumns();

    // The small-icon image list: pictures, referred to 1-based.
    const std::vector<PictureBytes>& SmallIcons() const { Touch(); return m_icons; }
    void SmallIcons(std::vector<PictureBytes> icons);

    const std::vector<ListItem>& ListItems() const { Touch(); return m_items; }
    // Adds a row; an icon outside 0 to the image count raises invalid property value (380).
    int AddItem(std::u16string text, int smallIcon = 0);
    // Sets the sub-item of a row (1-based row, 1-based sub-item: column 2 is sub-item 1).
    void SubItem(int row, int subItem, std::u16string text);
    void ClearItems();
    // The selected row, 1-based; 0 for none.
    int SelectedItem() const { Touch(); return m_selected; }
    void UserSelect(int row);
    // Text and background colours (RGB as 0x00BBGGRR, or a system colour with the high bit).
    std::uint32_t ForeColor() const { Touch(); return m_foreColor; }
    void ForeColor(std::uint32_t value) { Touch(); m_foreColor = value; Notify(Property::Colors); }
    std::uint32_t BackColor() const { Touch(); return m_backColor; }
    void BackColor(std::uint32_t value) { Touch(); m_backColor = value; Notify(Property::Colors); }
    void Reset() override;

private:
    std::vector<ColumnHeader> m_columns;
    std::vector<PictureBytes> m_icons;
    std::vector<ListItem> m_items;
    int m_selected = 0;
    std::uint32_t m_foreColor = kWindowTextColor;
    std::uint32_t m_backColor = kWindowBackgroundColor;
};

} // namespace zm::forms
