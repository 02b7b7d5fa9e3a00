#include "control/ImpreskPpgWindow.h"

#include "platform/ui/forms/check_box.h"
#include "platform/ui/forms/combo_box.h"
#include "platform/ui/forms/frame.h"
#include "platform/ui/forms/label.h"
#include "platform/ui/forms/text_box.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/font_face.h"
#include "platform/text/utf.h"
#include "platform/ui/forms/twips.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace zm::forms;
using Kind = ImpreskPpg::ItemKind;

constexpr char16_t kPageCaption[] = u"General";   // the page's title

struct BaseUnits {
    double cx = 6;   // pixels at 96 dpi
    double cy = 12;
};

// Room a caption needs beside its text: a check box's box and the gap after it, and a
// little at the ends of a label, in pixels.
constexpr int kCheckBoxRoom = 24;
constexpr int kLabelRoom = 4;

// The dialog's base units from its font: the height of the face, and across the mean advance
// of the 52 Latin letters as the system measures it, or more where a caption of the template
// would not fit its item in the face that stands in for the font here. The whole dialog then
// grows evenly, so the template's proportions stay and no caption is cut.
BaseUnits MeasureBaseUnits()
{
    const auto& dialog = ImpreskPpg::Dialog107();
    auto& engine = zm::gdi::FontEngine::Instance();
    const zm::gdi::FontFace* face =
        engine.FindFace(engine.ResolveFamily(dialog.fontFace, zm::gdi::kShiftJisCharset), false, false);
    BaseUnits units;
    if (!face)
        return units;
    int em = (dialog.fontPoints * 96 + 36) / 72;
    auto width = [&](std::u16string_view text) {
        int total = 0;
        for (char16_t c : text) total += face->Advance(face->GlyphIndex(c), em);
        return total;
    };
    units.cx = std::ceil(width(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0);
    for (const auto& item : dialog.items) {
        if ((item.kind != Kind::Label && item.kind != Kind::CheckBox) || item.width <= 0)
            continue;
        int need = width(item.text) + (item.kind == Kind::CheckBox ? kCheckBoxRoom : kLabelRoom);
        units.cx = std::max(units.cx, std::ceil(need * 4.0 / item.width * 4) / 4);   // to a quarter pixel
    }
    units.cy = std::ceil(double(face->Ascender() + face->Descender()) * em / face->UnitsPerEm());
    return units;
}

const BaseUnits& DialogBaseUnits()
{
    static const BaseUnits units = MeasureBaseUnits();
    return units;
}

std::u16string Number(int v) { return zm::text::FromUtf8(std::to_string(v)); }

} // namespace

ImpreskPpgWindow::ImpreskPpgWindow(ImpreskPpg& page) : Form(u"ImpreskPpg"), m_page(&page)
{
    const auto& dialog = ImpreskPpg::Dialog107();
    int place = 0;
    for (const auto& item : dialog.items) {
        std::unique_ptr<Control> c;
        std::u16string name = item.id ? u"Item" + Number(item.id)
                                      : (item.kind == Kind::GroupBox ? u"Group" : u"Label") + Number(place);
        switch (item.kind) {
        case Kind::Label: c = std::make_unique<Label>(*this, name); break;
        case Kind::GroupBox: c = std::make_unique<Frame>(*this, name); break;
        case Kind::CheckBox: c = std::make_unique<CheckBox>(*this, name); break;
        case Kind::DropDownList: c = std::make_unique<ComboBox>(*this, name); break;
        case Kind::Edit:
        case Kind::MultiLineEdit:
        case Kind::NumberEdit: c = std::make_unique<TextBox>(*this, name); break;
        }
        if (item.id) {
            int id = item.id;
            c->Click = [this, id] { Edited(id); };
            c->Change = [this, id] { Edited(id); };
            if (item.kind == Kind::NumberEdit) {
                // Digits only, as the template's number edits take them (Backspace still erases).
                c->KeyPress = [](int& ascii) { if (ascii >= 0x20 && (ascii < '0' || ascii > '9')) ascii = 0; };
            }
            m_byId[id] = c.get();
        }
        m_controls.push_back(std::move(c));
        ++place;
    }
}

ImpreskPpgWindow::~ImpreskPpgWindow() = default;

// To whole pixels first, as the system maps a dialog's rectangles, so that items that touch
// in the template touch on the screen instead of overlapping by a rounding.
int ImpreskPpgWindow::HorizontalUnitsToTwips(int units)
{
    return int(std::lround(units * DialogBaseUnits().cx / 4)) * zm::forms::kTwipsPerPixelAt96;
}

int ImpreskPpgWindow::VerticalUnitsToTwips(int units)
{
    return int(std::lround(units * DialogBaseUnits().cy / 8)) * zm::forms::kTwipsPerPixelAt96;
}

Control* ImpreskPpgWindow::Item(int id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void ImpreskPpgWindow::Design()
{
    const auto& dialog = ImpreskPpg::Dialog107();
    ClientSize(HorizontalUnitsToTwips(dialog.width), VerticalUnitsToTwips(dialog.height));
    SetBorder(BorderStyle::FixedDialog, false);
    Font(dialog.fontFace, dialog.fontPoints);
    Caption(kPageCaption);
    int tab = 0;
    std::size_t i = 0;
    for (const auto& item : dialog.items) {
        Control& c = *m_controls[i++];
        // A drop-down list's template height includes its open list; closed it is one line.
        int height = item.kind == Kind::DropDownList ? 12 : item.height;
        int left = HorizontalUnitsToTwips(item.x), top = VerticalUnitsToTwips(item.y);
        c.Move(left, top, HorizontalUnitsToTwips(item.x + item.width) - left, VerticalUnitsToTwips(item.y + height) - top);
        c.TabIndex(tab++);
        switch (item.kind) {
        case Kind::Label: static_cast<Label&>(c).Caption(item.text); break;
        case Kind::GroupBox: static_cast<Frame&>(c).Caption(item.text); break;
        case Kind::CheckBox: static_cast<CheckBox&>(c).Caption(item.text); break;
        case Kind::DropDownList:
            static_cast<ComboBox&>(c).Style(ComboStyle::DropdownList);
            break;
        case Kind::MultiLineEdit: static_cast<TextBox&>(c).MultiLine(true); break;
        case Kind::NumberEdit: static_cast<TextBox&>(c).Alignment(Alignment::RightJustify); break;
        case Kind::Edit: break;
        }
    }
}

void ImpreskPpgWindow::Form_Load() { Refresh(); }

void ImpreskPpgWindow::Refresh()
{
    m_refreshing = true;
    struct Done { bool& flag; ~Done() { flag = false; } } done{m_refreshing};
    for (const auto& item : ImpreskPpg::Dialog107().items) {
        Control* c = Item(item.id);
        if (!c)
            continue;
        switch (item.kind) {
        case Kind::CheckBox:
            static_cast<CheckBox*>(c)->Value(m_page->IsChecked(item.id) ? vbChecked : vbUnchecked);
            break;
        case Kind::DropDownList: {
            auto* list = static_cast<ComboBox*>(c);
            list->Clear();
            for (const auto& entry : m_page->ListItems(item.id))
                list->AddItem(entry);
            int selection = m_page->Selection(item.id);
            list->ListIndex(selection >= -1 && selection < list->ListCount() ? selection : -1);
            break;
        }
        default:
            static_cast<TextBox*>(c)->Text(m_page->ItemText(item.id));
            break;
        }
    }
}

void ImpreskPpgWindow::Edited(int id)
{
    if (m_refreshing)
        return;
    Control* c = Item(id);
    switch (c->Kind()) {
    case ControlKind::CheckBox:
        // The page's box toggles itself; bring it to what the window shows.
        if (m_page->IsChecked(id) != (static_cast<CheckBox*>(c)->Value() == vbChecked))
            m_page->Click(id);
        break;
    case ControlKind::ComboBox:
        m_page->SetSelection(id, static_cast<ComboBox*>(c)->ListIndex());
        break;
    default:
        m_page->SetItemText(id, static_cast<TextBox*>(c)->Text());
        break;
    }
}
