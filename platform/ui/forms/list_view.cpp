/*
 * Holds the columns, icons and rows of a report list as plain vectors and calls Notify after each
 * change, so a view can follow. Rows, columns, sub-items and icons are numbered from 1 by callers
 * and shifted to 0-based where a vector is indexed. Only a selection by the user fires Click.
 */
#include "platform/ui/forms/list_view.h"

#include "platform/ui/forms/form.h"

#include <stdexcept>

namespace zm::forms {

void ListView::AddColumn(ColumnHeader column)
{
    Touch();
    m_columns.push_back(std::move(column));
    Notify(Property::Columns);
}

void ListView::ColumnWidth(int column, int width)
{
    Touch();
    // A width of 0 is accepted, a negative one is not.
    if (column < 1 || column > static_cast<int>(m_columns.size()) || width < 0)
        RaiseInvalidPropertyValue(Name());
    m_columns[std::size_t(column - 1)].width = width;
    Notify(Property::Columns);
}

void ListView::ClearColumns()
{
    Touch();
    m_columns.clear();
    Notify(Property::Columns);
}

void ListView::SmallIcons(std::vector<PictureBytes> icons)
{
    Touch();
    m_icons = std::move(icons);
    Notify(Property::List);
}

int ListView::AddItem(std::u16string text, int smallIcon)
{
    Touch();
    // The image count itself is a valid icon, as numbering starts at 1: with 3 images, 0 to 3
    // pass.
    if (smallIcon < 0 || smallIcon > static_cast<int>(m_icons.size()))
        RaiseInvalidPropertyValue(Name());
    m_items.push_back(ListItem{std::move(text), smallIcon, {}});
    Notify(Property::List);
    // The size after the insertion is the new row's 1-based number, ready to be passed to SubItem.
    return static_cast<int>(m_items.size());
}

void ListView::SubItem(int row, int subItem, std::u16string text)
{
    Touch();
    if (row < 1 || row > static_cast<int>(m_items.size()) || subItem < 1)
        RaiseInvalidPropertyValue(Name());
    auto& subs = m_items[std::size_t(row - 1)].subItems;
    // Sub-items may be set in any order: setting 3 on a row that has none makes three, the first
    // two empty.
    if (subs.size() < std::size_t(subItem))
        subs.resize(std::size_t(subItem));
    subs[std::size_t(subItem - 1)] = std::move(text);
    Notify(Property::List);
}

void ListView::ClearItems()
{
    Touch();
    m_items.clear();
    // The old row number would point at nothing, or at a different row once the list is filled
    // again.
    m_selected = 0;
    Notify(Property::List);
}

void ListView::UserSelect(int row)
{
    RequireReachable("select in");
    // Checked before the focus moves, so a failed selection changes nothing here.
    if (row < 1 || row > static_cast<int>(m_items.size()))
        throw std::logic_error("The user cannot select a row that is not there.");
    Parent().UserFocus(*this);
    m_selected = row;
    Notify(Property::ListIndex);
    Fire(Click);
}

void ListView::Reset()
{
    Control::Reset();
    m_columns.clear();
    m_icons.clear();
    m_items.clear();
    m_selected = 0;
    m_foreColor = kWindowTextColor;
    m_backColor = kWindowBackgroundColor;
}

} // namespace zm::forms
