// Property pages: the pages an object lists (ISpecifyPropertyPages), a page (IPropertyPage) and
// the frame's site for it (IPropertyPageSite), with the standard font, colour and picture pages.
#pragma once

#include "platform/activex/ole_types.h"
#include "platform/com/unknown.h"
#include "platform/gdi/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// {B196B28B-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_ISpecifyPropertyPages = MakeGuid(0xB196B28B, 0xBAB4, 0x101A,
                                                   {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});
// {B196B28D-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IPropertyPage = MakeGuid(0xB196B28D, 0xBAB4, 0x101A,
                                           {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});
// {B196B290-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IPropertyPageSite = MakeGuid(0xB196B290, 0xBAB4, 0x101A,
                                               {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});
// {7EBDAAE0-8120-11CF-899F-00AA00688B10}
constexpr CLSID CLSID_StockFontPage = MakeGuid(0x7EBDAAE0, 0x8120, 0x11CF,
                                               {0x89, 0x9F, 0x00, 0xAA, 0x00, 0x68, 0x8B, 0x10});
// {7EBDAAE1-8120-11CF-899F-00AA00688B10}
constexpr CLSID CLSID_StockColorPage = MakeGuid(0x7EBDAAE1, 0x8120, 0x11CF,
                                                {0x89, 0x9F, 0x00, 0xAA, 0x00, 0x68, 0x8B, 0x10});
// {7EBDAAE2-8120-11CF-899F-00AA00688B10}
constexpr CLSID CLSID_StockPicturePage = MakeGuid(0x7EBDAAE2, 0x8120, 0x11CF,
                                                  {0x89, 0x9F, 0x00, 0xAA, 0x00, 0x68, 0x8B, 0x10});

// OnStatusChange flags.
constexpr std::uint32_t PROPPAGESTATUS_DIRTY = 0x1;
constexpr std::uint32_t PROPPAGESTATUS_VALIDATE = 0x2;
constexpr std::uint32_t PROPPAGESTATUS_CLEAN = 0x4;

// Show commands of IPropertyPage::Show.
constexpr UINT SW_HIDE = 0;
constexpr UINT SW_SHOW = 5;

// Filled in by GetPageInfo. The strings own their text, so a caller frees nothing, and a fresh
// value starts with empty strings, a zero size and help context 0.
struct PROPPAGEINFO {
    std::u16string title;
    SIZEL size;                  // pixels
    std::u16string docString;
    std::u16string helpFile;
    std::uint32_t helpContext = 0;
};

// Asked of the object being edited: each CLSID it lists names the class of one page, such as
// CLSID_StockFontPage.
class ISpecifyPropertyPages : public IUnknown {
public:
    // ComObject's default query compares the requested IID with this constant, so a class that
    // lists the interface among its bases answers for it without code of its own.
    static constexpr IID iid = IID_ISpecifyPropertyPages;
    virtual HRESULT GetPages(std::vector<CLSID>* pages) = 0;

protected:
    // Protected, so outside code cannot delete through an interface pointer; an object's life ends
    // through Release.
    ~ISpecifyPropertyPages() = default;
};

class IPropertyPageSite : public IUnknown {
public:
    static constexpr IID iid = IID_IPropertyPageSite;
    virtual HRESULT OnStatusChange(std::uint32_t flags) = 0;
    virtual HRESULT GetLocaleID(LCID* lcid) = 0;

protected:
    ~IPropertyPageSite() = default;
};

// The frame drives a page in order: site and objects first, then Activate to create its window
// under parent, then Show and Move, with Deactivate undoing Activate.
class IPropertyPage : public IUnknown {
public:
    static constexpr IID iid = IID_IPropertyPage;
    virtual HRESULT SetPageSite(IPropertyPageSite* site) = 0;
    virtual HRESULT Activate(HWND parent, const zm::gdi::Rect* rect, bool modal) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PROPPAGEINFO* info) = 0;
    // The pointers are borrowed for the call; a page that keeps them must AddRef each one and
    // Release it when the set is replaced.
    virtual HRESULT SetObjects(const std::vector<IUnknown*>& objects) = 0;
    virtual HRESULT Show(UINT cmdShow) = 0;
    virtual HRESULT Move(const zm::gdi::Rect* rect) = 0;
    // Both answers are success codes, so compare with S_OK; a SUCCEEDED test would take a clean
    // page for a dirty one.
    virtual HRESULT IsPageDirty() = 0;   // S_OK dirty, S_FALSE clean
    virtual HRESULT Apply() = 0;
    virtual HRESULT Help(const std::u16string& helpDir) = 0;
    virtual HRESULT TranslateAccelerator(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IPropertyPage() = default;
};
