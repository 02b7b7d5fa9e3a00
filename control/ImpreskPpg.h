// ImpreskPpg: the seal control's own property page. The page is a model of dialog 107: the
// template is kept as data, the page holds what each dialog control shows, loads it from the
// first selected control and applies it to all of them. A window layer draws the template and
// forwards the user's edits (SetItemText, SetSelection, Click); the model does the rest.
#pragma once

#include "platform/activex/property_page.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ImpreskPpgWindow;

class ImpreskPpg : public ComObject<IPropertyPage> {
public:
    enum class ItemKind { Label, DropDownList, Edit, MultiLineEdit, NumberEdit, CheckBox, GroupBox };

    // One control of the dialog template; position and size in dialog units.
    struct DialogItem {
        int id;   // 0 for a label or group box without an identifier
        ItemKind kind;
        const char16_t* text;
        int x, y, width, height;
    };

    struct DialogTemplate {
        int width, height;   // dialog units
        const char16_t* fontFace;
        int fontPoints;
        std::span<const DialogItem> items;
    };

    // Identifiers of the dialog's controls.
    enum : int {
        IDC_FRAMESHAPE = 201, IDC_FRAMECORNERROUNDRATE = 202, IDC_FRAMEWIDTH = 203, IDC_STAMPTYPE = 204,
        IDC_STAMPNAME = 205, IDC_STAMPDATE = 206, IDC_STAMPWIDTH = 207, IDC_STAMPHEIGHT = 208, IDC_DATATEXT = 209,
        IDC_STAMPCAPTIONFONTAUTOSCALE = 210, IDC_STAMPCAPTION = 211, IDC_STAMPDATEFONTAUTOSCALE = 212,
        IDC_STAMPNAMEFONTAUTOSCALE = 213, IDC_BACKGROUNDPICTUREMODE = 214, IDC_WATERMARK = 215,
        IDC_WATERMARKTEXT = 216, IDC_WATERMARKAPPLICATION = 217, IDC_WATERMARKTITLE = 218,
    };

    explicit ImpreskPpg(ComModule* module = nullptr, IUnknown* outer = nullptr);

    static const DialogTemplate& Dialog107();

    // IPropertyPage
    HRESULT SetPageSite(IPropertyPageSite* site) override;
    // Creates the dialog's controls, fills the lists and loads them from the objects.
    HRESULT Activate(HWND parent, const zm::gdi::Rect* rect, bool modal) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT SetObjects(const std::vector<IUnknown*>& objects) override;
    // Shows or hides the page's window (ImpreskPpgWindow) through the current form display.
    HRESULT Show(UINT cmdShow) override;
    HRESULT Move(const zm::gdi::Rect* rect) override;
    HRESULT IsPageDirty() override;
    // Puts the dialog's values into every object; a failed or refused put is shown in a box
    // captioned "Error" and the next value follows. E_FAIL (the page stays dirty) when any failed.
    HRESULT Apply() override;
    HRESULT Help(const std::u16string& helpDir) override;
    HRESULT TranslateAccelerator(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The page's window while it is shown; none before the first Show and after Deactivate.
    ImpreskPpgWindow* Window() const { return m_window.get(); }

    // The dialog as the view shows it; empty answers while the page is not active.
    bool IsActive() const { return m_bActive; }
    bool IsVisible() const { return m_bVisible; }
    std::u16string ItemText(int id) const;
    int Selection(int id) const;   // -1: nothing selected
    bool IsChecked(int id) const;
    std::vector<std::u16string> ListItems(int id) const;

    // The user's edits, forwarded by the view: each marks the page dirty.
    void SetItemText(int id, const std::u16string& text);
    void SetSelection(int id, int position);
    void Click(int id);   // a check box toggles itself

    // ";" shown as a line break, and the line breaks typed turned back into ";".
    static std::u16string SemicolonsToLines(const std::u16string& text);
    static std::u16string LinesToSemicolons(const std::u16string& text);

protected:
    ~ImpreskPpg() override;

private:
    struct ItemState {
        std::u16string text;
        int selection = -1;
        bool checked = false;
        std::vector<std::u16string> items;
    };

    void CreateDialogItems();
    void LoadDialog();
    void SetDirty(bool dirty);
    ItemState* Item(int id);
    const ItemState* Item(int id) const;

    ComPtr<IPropertyPageSite> m_pPageSite;
    std::vector<ComPtr<IUnknown>> m_objects;
    bool m_bActive = false;
    bool m_bVisible = false;
    bool m_bDirty = false;
    zm::gdi::Rect m_rect;
    std::map<int, ItemState> m_items;
    std::unique_ptr<ImpreskPpgWindow> m_window;
};
