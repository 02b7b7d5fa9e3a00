/*
 * Keeps the state of a property page in a map from control identifier to text, selection and check
 * mark. The map is filled only between Activate and Deactivate, and outside that span queries give
 * empty answers and edits are ignored. Loading reads the first object's properties into the map,
 * edits change it and mark the page dirty, and Apply writes the values to each object that offers
 * IImpreskCtl. The window is created on the first Show of an active page and reads the same map,
 * so it has to go before the map is cleared. SetDirty passes changes of state on to the page site.
 */
#include "control/ImpreskPpg.h"

#include "control/IImpreskCtl.h"
#include "control/ImpreskPpgWindow.h"

#include "platform/com/error_info.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"

#include <charconv>
#include <cstdio>

namespace {

using Kind = ImpreskPpg::ItemKind;
using P = ImpreskPpg;

constexpr char16_t kPageTitle[] = u"General";               // string 103
constexpr char16_t kPageHelpFile[] = u"Help File Name";     // string 104
constexpr char16_t kPageDocString[] = u"Your Help String";  // string 105
constexpr char16_t kErrorCaption[] = u"Error";

// CreateDialogItems makes one state entry for each nonzero identifier here; entries with 0 are
// only drawn. LoadDialog uses most of the entries without a null test, so an identifier it loads
// must not be removed from this table alone.
const ImpreskPpg::DialogItem kDialog107Items[] = {
    {0, Kind::Label, u"StampType:", 8, 8, 48, 12},
    {P::IDC_STAMPTYPE, Kind::DropDownList, u"", 60, 8, 76, 148},
    {0, Kind::Label, u"DataText:", 148, 212, 48, 12},
    {P::IDC_DATATEXT, Kind::MultiLineEdit, u"", 148, 224, 120, 36},
    {0, Kind::GroupBox, u"", 144, 128, 124, 52},
    {P::IDC_STAMPCAPTIONFONTAUTOSCALE, Kind::CheckBox, u"StampCaptionFontAutoScale", 152, 140, 96, 12},
    {P::IDC_STAMPDATEFONTAUTOSCALE, Kind::CheckBox, u"StampDateFontAutoScale", 152, 152, 96, 12},
    {P::IDC_STAMPNAMEFONTAUTOSCALE, Kind::CheckBox, u"StampNameFontAutoScale", 152, 164, 96, 12},
    {0, Kind::GroupBox, u"", 144, 4, 124, 44},
    {0, Kind::Label, u"StampWidth:", 152, 16, 48, 12},
    {P::IDC_STAMPWIDTH, Kind::NumberEdit, u"", 204, 16, 48, 12},
    {0, Kind::Label, u"StampHeight:", 152, 32, 48, 12},
    {P::IDC_STAMPHEIGHT, Kind::NumberEdit, u"", 204, 32, 48, 12},
    {0, Kind::GroupBox, u"", 144, 52, 124, 72},
    {0, Kind::Label, u"FrameShape:", 152, 64, 48, 12},
    {P::IDC_FRAMESHAPE, Kind::DropDownList, u"", 204, 64, 60, 116},
    {0, Kind::Label, u"FrameCornerRoundRate:", 152, 80, 72, 12},
    {P::IDC_FRAMECORNERROUNDRATE, Kind::NumberEdit, u"", 204, 92, 48, 12},
    {0, Kind::Label, u"FrameWidth:", 152, 108, 48, 12},
    {P::IDC_FRAMEWIDTH, Kind::NumberEdit, u"", 204, 108, 48, 12},
    {0, Kind::GroupBox, u"", 4, 24, 132, 108},
    {0, Kind::Label, u"StampCaption:", 12, 36, 48, 12},
    {P::IDC_STAMPCAPTION, Kind::MultiLineEdit, u"", 60, 36, 72, 36},
    {0, Kind::Label, u"StampDate:", 12, 76, 48, 12},
    {P::IDC_STAMPDATE, Kind::Edit, u"", 60, 76, 72, 12},
    {0, Kind::Label, u"StampName:", 12, 92, 48, 12},
    {P::IDC_STAMPNAME, Kind::MultiLineEdit, u"", 60, 92, 72, 36},
    {0, Kind::GroupBox, u"", 4, 148, 132, 116},
    {0, Kind::Label, u"BackgroundPictureMode:", 148, 184, 72, 12},
    {P::IDC_BACKGROUNDPICTUREMODE, Kind::DropDownList, u"", 148, 196, 60, 116},
    {0, Kind::Label, u"WatermarkApplication:", 12, 156, 64, 12},
    {0, Kind::Label, u"WatermarkTitle:", 12, 184, 48, 12},
    {P::IDC_WATERMARK, Kind::CheckBox, u"Watermark", 8, 140, 48, 12},
    {0, Kind::Label, u"WatermarkText:", 12, 212, 48, 12},
    {P::IDC_WATERMARKTEXT, Kind::MultiLineEdit, u"", 12, 224, 120, 36},
    {P::IDC_WATERMARKAPPLICATION, Kind::Edit, u"", 12, 168, 120, 12},
    {P::IDC_WATERMARKTITLE, Kind::Edit, u"", 12, 196, 120, 12},
};

const ImpreskPpg::DialogTemplate kDialog107{273, 268, u"ＭＳ Ｐゴシック", 9, kDialog107Items};

// The lists sort their items, which keeps them in this order: a position is the value.
const std::vector<std::u16string> kStampTypeItems = {u"0 - Null", u"1 - Caption", u"2 - Date", u"3 - Name",
                                                     u"4 - CaptionDate", u"5 - CaptionName", u"6 - DateName",
                                                     u"7 - CaptionDateName"};
// The leading digit carries the order. From ten values on this would break, because "10 - ..."
// sorts before "2 - ..." and positions would no longer equal values.
const std::vector<std::u16string> kFrameShapeItems = {u"0 - Null", u"1 - Round", u"2 - RoundRect", u"3 - Rect"};
const std::vector<std::u16string> kPictureModeItems = {u"0 - Clip", u"1 - Zoom", u"2 - Stretch", u"3 - ZoomIn",
                                                       u"4 - ZoomOut"};

// Dialog units of the page's font (9 points at 96 dpi: 6 x 12 pixels a character cell).
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 12;

std::u16string Decimal(long long v)
{
    // Room for the longest long long, 20 characters with its sign, and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%lld", v);
    return zm::text::FromUtf8(text);
}

std::string Ascii(const std::u16string& text)
{
    std::string s;
    // Other characters become "?", which ends a number in the parsers below; full-width digits
    // therefore count as no digits.
    for (char16_t c : text) s.push_back(c < 0x80 ? char(c) : '?');
    return s;
}

// Leading blanks, then digits; 0 when there are none.
std::uint32_t ParseUnsigned(const std::u16string& text)
{
    // Parsing stops at the first character that is not a digit: " 12abc" gives 12, and "-5" gives
    // 0 because the sign already ends it.
    std::string s = Ascii(text);
    std::size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    std::uint64_t v = 0;
    // Capping at each digit keeps v below 2^32, so the next multiplication by 10 cannot overflow
    // 64 bits however long the input is.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<std::uint64_t>(v * 10 + (s[i] - '0'), 0xFFFFFFFFu);
    return std::uint32_t(v);
}

float ParseFloat(const std::u16string& text)
{
    std::string s = Ascii(text);
    std::size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    if (s[i] == '+') ++i;
    double v = 0;
    // Reads the longest valid prefix, with a point as decimal separator whatever the locale:
    // "12.5mm" gives 12.5 and "1,5" gives 1. Text without a number, or a number out of range,
    // gives 0.
    auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
    return ec == std::errc() ? float(v) : 0.0f;
}

// The value plus 0.5 cut to an integer.
long long RoundedDecimal(float v) { return static_cast<long long>(double(v) + 0.5); }

// A list's selection: the position when the list has it, none (-1) otherwise.
int ListSelection(const std::vector<std::u16string>& items, std::int64_t position)
{
    // The sign is tested first, since a negative position cast to unsigned would turn into a huge
    // one. In a list of eight items, 7 is kept and 8 gives -1.
    return position >= 0 && std::uint64_t(position) < items.size() ? int(position) : -1;
}

// The state of the item, in the page's items of either constness; none for an id the page lacks.
template <typename Items>
auto* FindItem(Items& items, int id)
{
    // Uses find and not the index operator, which would create an entry for an unknown identifier.
    // The pointer stays valid until the map is cleared by CreateDialogItems or Deactivate.
    auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
}

} // namespace

ImpreskPpg::ImpreskPpg(ComModule* module, IUnknown* outer) : ComObject(module, outer) {}

// Defined here, where ImpreskPpgWindow is a complete type, because the unique_ptr member has to
// delete it; the header only declares the class.
ImpreskPpg::~ImpreskPpg() = default;

const ImpreskPpg::DialogTemplate& ImpreskPpg::Dialog107() { return kDialog107; }

std::u16string ImpreskPpg::SemicolonsToLines(const std::u16string& text)
{
    // "a;b" becomes "a", CR LF, "b". Line feeds already in the text pass through unchanged.
    std::u16string out;
    for (char16_t c : text) {
        if (c == u';') out += u"\r\n";
        else out.push_back(c);
    }
    return out;
}

std::u16string ImpreskPpg::LinesToSemicolons(const std::u16string& text)
{
    // CR LF and a single LF both give one ";", so "a\r\nb\nc" becomes "a;b;c". A ";" typed by the
    // user is kept and appears as a line break at the next load.
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                out.push_back(u';');
                ++i;
            }
            continue;   // a lone CR is dropped
        }
        out.push_back(text[i] == u'\n' ? u';' : text[i]);
    }
    return out;
}

// ---- IPropertyPage ----

HRESULT ImpreskPpg::SetPageSite(IPropertyPageSite* site)
{
    // Replaces the earlier site; without one, SetDirty only records the flag.
    m_pPageSite = ComPtr<IPropertyPageSite>(site);
    return S_OK;
}

HRESULT ImpreskPpg::Activate(HWND, const zm::gdi::Rect* rect, bool)
{
    if (rect) m_rect = *rect;
    m_bActive = true;
    // The entries must exist and the lists be filled before LoadDialog, which writes into them and
    // checks selections against the list lengths. Activating again starts from fresh entries, so
    // edits not applied are lost. The window itself waits for Show.
    CreateDialogItems();
    LoadDialog();
    return S_OK;
}

HRESULT ImpreskPpg::Deactivate()
{
    // The window reads the dialog's items: it goes before them.
    if (m_window) {
        m_window->Unload();
        m_window.reset();
    }
    m_bActive = false;
    m_bVisible = false;
    // Edits not applied go with the entries. The objects are kept, so a later Activate can load
    // from them again.
    m_items.clear();
    return S_OK;
}

HRESULT ImpreskPpg::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info) return E_POINTER;
    *info = PROPPAGEINFO{};
    info->title = kPageTitle;
    info->helpFile = kPageHelpFile;
    info->docString = kPageDocString;
    // A horizontal dialog unit is a quarter of the character width and a vertical one an eighth of
    // its height: 273 * 6 / 4 = 409 and 268 * 12 / 8 = 402 pixels. Multiplying first keeps the
    // precision.
    info->size = SIZEL{kDialog107.width * kBaseUnitX / 4, kDialog107.height * kBaseUnitY / 8};
    return S_OK;
}

HRESULT ImpreskPpg::SetObjects(const std::vector<IUnknown*>& objects)
{
    m_objects.clear();
    // The page holds a reference to each object until the next call. Null entries are stored too,
    // which is why LoadDialog and Apply test for them.
    for (IUnknown* o : objects) m_objects.emplace_back(o);
    // An active page reloads at once, discarding edits not applied, and the window is refreshed
    // only afterwards so that it draws the new values. An inactive page loads in Activate.
    if (m_bActive) LoadDialog();
    if (m_window && m_window->IsLoaded()) m_window->Refresh();
    return S_OK;
}

HRESULT ImpreskPpg::Show(UINT cmdShow)
{
    // A page that is not active cannot be shown, since it has no entries for the window to read.
    m_bVisible = m_bActive && cmdShow != SW_HIDE;
    if (m_bVisible) {
        if (!m_window) m_window = std::make_unique<ImpreskPpgWindow>(*this);
        m_window->Show();
    } else if (m_window) {
        // Hiding keeps the window for the next Show; Deactivate destroys it.
        m_window->Hide();
    }
    return S_OK;
}

HRESULT ImpreskPpg::Move(const zm::gdi::Rect* rect)
{
    if (!rect) return E_POINTER;
    m_rect = *rect;
    return S_OK;
}

// Both results are success codes, so a caller has to compare with S_OK and not use SUCCEEDED.
HRESULT ImpreskPpg::IsPageDirty() { return m_bDirty ? S_OK : S_FALSE; }

HRESULT ImpreskPpg::Help(const std::u16string&) { return E_NOTIMPL; }

// S_FALSE says the message was not handled here.
HRESULT ImpreskPpg::TranslateAccelerator(UINT, WPARAM, LPARAM) { return S_FALSE; }

// ---- the dialog ----

void ImpreskPpg::CreateDialogItems()
{
    // Starts with empty texts, no selections and cleared check boxes.
    m_items.clear();
    for (const DialogItem& item : kDialog107.items)
        if (item.id != 0) m_items[item.id] = ItemState{};
    m_items[IDC_STAMPTYPE].items = kStampTypeItems;
    m_items[IDC_FRAMESHAPE].items = kFrameShapeItems;
    m_items[IDC_BACKGROUNDPICTUREMODE].items = kPictureModeItems;
}

ImpreskPpg::ItemState* ImpreskPpg::Item(int id) { return FindItem(m_items, id); }
const ImpreskPpg::ItemState* ImpreskPpg::Item(int id) const { return FindItem(m_items, id); }

std::u16string ImpreskPpg::ItemText(int id) const
{
    const ItemState* s = Item(id);
    return s ? s->text : std::u16string();
}

int ImpreskPpg::Selection(int id) const
{
    const ItemState* s = Item(id);
    return s ? s->selection : -1;
}

bool ImpreskPpg::IsChecked(int id) const
{
    const ItemState* s = Item(id);
    return s && s->checked;
}

std::vector<std::u16string> ImpreskPpg::ListItems(int id) const
{
    const ItemState* s = Item(id);
    return s ? s->items : std::vector<std::u16string>();
}

void ImpreskPpg::SetItemText(int id, const std::u16string& text)
{
    ItemState* s = Item(id);
    if (!s) return;
    s->text = text;
    SetDirty(true);
}

void ImpreskPpg::SetSelection(int id, int position)
{
    ItemState* s = Item(id);
    // An item without list entries is left alone and does not make the page dirty. A position
    // outside the list clears the selection, which does count as an edit.
    if (!s || s->items.empty()) return;
    s->selection = ListSelection(s->items, position);
    SetDirty(true);
}

void ImpreskPpg::Click(int id)
{
    ItemState* s = Item(id);
    if (!s) return;
    s->checked = !s->checked;
    SetDirty(true);
}

void ImpreskPpg::SetDirty(bool dirty)
{
    // The site is told on each call, even when the flag does not change.
    m_bDirty = dirty;
    if (m_pPageSite)
        m_pPageSite->OnStatusChange(dirty ? PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE : PROPPAGESTATUS_CLEAN);
}

void ImpreskPpg::LoadDialog()
{
    // Without a first object, or when it lacks IImpreskCtl, the entries keep what they hold and
    // the page is still marked clean.
    ComPtr<IImpreskCtl> ctl = m_objects.empty() || !m_objects[0] ? nullptr : m_objects[0].As<IImpreskCtl>();
    if (ctl) {
        // These helpers write to the entries directly. Going through SetItemText or SetSelection
        // would report a dirty page to the site for each value loaded. A getter that fails leaves
        // its entry as it was.
        auto select = [&](int id, std::int32_t value) {
            ItemState* s = Item(id);
            if (s) s->selection = ListSelection(s->items, value);
        };
        // Only 1 counts as checked; this matches the 1 and 0 that Apply writes.
        auto check = [&](int id, std::int32_t value) { Item(id)->checked = value == 1; };
        auto text = [&](int id, HRESULT (IImpreskCtl::*get)(BSTR*)) {
            BSTR value;
            if (SUCCEEDED((ctl.Get()->*get)(&value))) Item(id)->text = SemicolonsToLines(value);
        };
        auto number = [&](int id, HRESULT (IImpreskCtl::*get)(float*)) {
            float value = 0;
            if (SUCCEEDED((ctl.Get()->*get)(&value))) Item(id)->text = Decimal(RoundedDecimal(value));
        };
        auto flag = [&](int id, HRESULT (IImpreskCtl::*get)(std::int32_t*)) {
            std::int32_t value = 0;
            if (SUCCEEDED((ctl.Get()->*get)(&value))) check(id, value);
        };

        ImpreskType type{};
        if (SUCCEEDED(ctl->get_StampType(&type))) select(IDC_STAMPTYPE, type);
        ImpreskFrame shape{};
        if (SUCCEEDED(ctl->get_FrameShape(&shape))) select(IDC_FRAMESHAPE, shape);
        flag(IDC_STAMPCAPTIONFONTAUTOSCALE, &IImpreskCtl::get_StampCaptionFontAutoScale);
        flag(IDC_STAMPDATEFONTAUTOSCALE, &IImpreskCtl::get_StampDateFontAutoScale);
        flag(IDC_STAMPNAMEFONTAUTOSCALE, &IImpreskCtl::get_StampNameFontAutoScale);
        text(IDC_STAMPCAPTION, &IImpreskCtl::get_StampCaption);
        text(IDC_STAMPDATE, &IImpreskCtl::get_StampDate);
        text(IDC_STAMPNAME, &IImpreskCtl::get_StampName);
        std::int16_t rate = 0;
        if (SUCCEEDED(ctl->get_FrameCornerRoundRate(&rate))) Item(IDC_FRAMECORNERROUNDRATE)->text = Decimal(rate);
        number(IDC_STAMPWIDTH, &IImpreskCtl::get_StampWidth);
        number(IDC_STAMPHEIGHT, &IImpreskCtl::get_StampHeight);
        number(IDC_FRAMEWIDTH, &IImpreskCtl::get_FrameWidth);
        text(IDC_DATATEXT, &IImpreskCtl::get_DataText);
        flag(IDC_WATERMARK, &IImpreskCtl::get_Watermark);
        text(IDC_WATERMARKAPPLICATION, &IImpreskCtl::get_WatermarkApplication);
        text(IDC_WATERMARKTITLE, &IImpreskCtl::get_WatermarkTitle);
        text(IDC_WATERMARKTEXT, &IImpreskCtl::get_WatermarkText);
        ImpreskPictureMode mode{};
        if (SUCCEEDED(ctl->get_BackgroundPictureMode(&mode))) select(IDC_BACKGROUNDPICTUREMODE, mode);
    }
    // Comes last, when the entries match the object again.
    SetDirty(false);
}

HRESULT ImpreskPpg::Apply()
{
    // Without the dialog there are no values: applying its empty controls would wipe the objects.
    if (!m_bActive) return S_OK;
    // Remembers a failure over the whole run, because later values and objects are still tried
    // after one.
    bool failed = false;
    auto report = [&](HRESULT hr) {
        // A sink's refusal (S_FALSE) is reported as a failure too: the value did not arrive.
        if (hr == S_OK) return;
        // The box comes up before the next put is tried, so each message belongs to the value that
        // has just failed.
        failed = true;
        zm::ui::MsgBox(ErrorInfo::Take().description, zm::ui::vbOKOnly | zm::ui::vbExclamation, kErrorCaption);
    };
    for (const ComPtr<IUnknown>& object : m_objects) {
        ComPtr<IImpreskCtl> ctl = object ? object.As<IImpreskCtl>() : nullptr;
        // An object that is not this kind of control is passed over and does not count as a
        // failure.
        if (!ctl) continue;
        // Turns the line breaks shown on the page back into the ";" form the properties use, the
        // reverse of the conversion in LoadDialog.
        auto text = [&](int id) { return LinesToSemicolons(ItemText(id)); };
        // The position is the value itself: the fifth entry, "4 - CaptionDate", is put as 4.
        report(ctl->put_StampType(ImpreskType(Selection(IDC_STAMPTYPE))));
        report(ctl->put_FrameShape(ImpreskFrame(Selection(IDC_FRAMESHAPE))));
        report(ctl->put_StampCaptionFontAutoScale(IsChecked(IDC_STAMPCAPTIONFONTAUTOSCALE) ? 1 : 0));
        report(ctl->put_StampDateFontAutoScale(IsChecked(IDC_STAMPDATEFONTAUTOSCALE) ? 1 : 0));
        report(ctl->put_StampNameFontAutoScale(IsChecked(IDC_STAMPNAMEFONTAUTOSCALE) ? 1 : 0));
        report(ctl->put_StampCaption(text(IDC_STAMPCAPTION)));
        report(ctl->put_StampDate(text(IDC_STAMPDATE)));
        report(ctl->put_StampName(text(IDC_STAMPNAME)));
        report(ctl->put_FrameCornerRoundRate(std::int16_t(ParseUnsigned(ItemText(IDC_FRAMECORNERROUNDRATE)))));
        report(ctl->put_StampWidth(ParseFloat(ItemText(IDC_STAMPWIDTH))));
        report(ctl->put_StampHeight(ParseFloat(ItemText(IDC_STAMPHEIGHT))));
        report(ctl->put_FrameWidth(ParseFloat(ItemText(IDC_FRAMEWIDTH))));
        report(ctl->put_DataText(text(IDC_DATATEXT)));
        report(ctl->put_Watermark(IsChecked(IDC_WATERMARK) ? 1 : 0));
        report(ctl->put_WatermarkApplication(text(IDC_WATERMARKAPPLICATION)));
        report(ctl->put_WatermarkTitle(text(IDC_WATERMARKTITLE)));
        report(ctl->put_WatermarkText(text(IDC_WATERMARKTEXT)));
        report(ctl->put_BackgroundPictureMode(ImpreskPictureMode(Selection(IDC_BACKGROUNDPICTUREMODE))));
    }
    // Values accepted before or after the failure stay in the objects; nothing is rolled back. The
    // page remains dirty, so Apply can be repeated and puts the whole set again.
    if (failed) return E_FAIL;
    SetDirty(false);
    return S_OK;
}
