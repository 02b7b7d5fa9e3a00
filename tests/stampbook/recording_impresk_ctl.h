// A seal control that records every call the stamp model makes on it, in
// order, as "member=value" texts, and keeps the values for the gets. Fonts
// and pictures are recorded by what they are ("font:<face>,<size>",
// "picture:<type>", "none"), and kept as given.
#pragma once

#include "control/IImpreskCtl.h"
#include "platform/com/com_object.h"
#include "platform/fso/native_path.h"
#include "platform/text/utf.h"

#include <fstream>

#include <string>
#include <vector>

class RecordingImpreskCtl final : public ComObject<IImpreskCtl> {
public:
    // The constructor is private, so this is the one way to make the control: it begins life in a
    // ComPtr and can't end up on the stack or in another kind of owner.
    static ComPtr<RecordingImpreskCtl> Create() { return ComPtr<RecordingImpreskCtl>::Attach(new RecordingImpreskCtl); }

    // Filled by Rec for the recorded members and by PrepareFonts, which adds its bare name without
    // "=". The gets, GetStampData, FetchFonts, the two user name methods, put__PropertyVersion and
    // AboutBox leave no entry, so a test can't count those here.
    std::vector<std::string> calls;
    // Paths asked of CreateStampDataFile; the file is written only when pictureBytes holds
    // a picture to write there.
    std::vector<std::u16string> files;
    std::string pictureBytes;
    // Kept by the matching putref methods, so that a test can look into the object itself and not
    // only at its recorded text.
    ComPtr<IPictureDisp> rightTop, rightBottom, background;
    // watermarkFont goes the other way from its two neighbours: a test sets it and
    // get_WatermarkFont hands it out, while putref_WatermarkFont records its font but does not
    // store it here.
    ComPtr<IFontDisp> captionFont2, dateFont, watermarkFont;
    // The one number a get gives back as it was put; the other numeric gets answer a fixed value
    // whatever was put before.
    float stampWidth = 0;
    // What the service methods answer: the installed fonts (face, character set) and the user.
    std::vector<std::pair<std::u16string, std::int16_t>> fonts;
    std::u16string domainName = u"SALES";
    std::u16string fullName = u"鈴木 一郎";

    // IDispatch
    HRESULT GetTypeInfoCount(unsigned* n) override { *n = 0; return S_OK; }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Names are not resolved here, so a caller must already hold the numeric identifiers that
    // Invoke switches on.
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>&, LCID, std::vector<DISPID>&) override
    {
        return E_NOTIMPL;
    }
    // The four service methods, by their dispatch identifiers, as the add-in calls them.
    HRESULT Invoke(DISPID dispid, REFIID, LCID, std::uint16_t, DispParams& params, Variant* result, ExcepInfo*,
                   unsigned*) override
    {
        BSTR text;
        std::int16_t n = 0;
        // Stays the answer for an identifier outside the switch; neither the result nor the
        // arguments are touched then.
        HRESULT hr = E_NOTIMPL;
        switch (dispid) {
        case ImpreskDispId::PrepareFonts:
            hr = PrepareFonts(&n);
            // A caller that doesn't want the answer may pass no result; the method still runs and
            // its call is still recorded.
            if (result) *result = Variant(n);
            break;
        case ImpreskDispId::FetchFonts:
            // FetchFonts answers through its arguments, not through the result: args[0] is the
            // index, args[1] takes the character set and args[2] the face. They stand in the order
            // of the declaration, not reversed as in the DISPPARAMS of Windows. The count is
            // checked first because all three are reached by position.
            if (params.args.size() != 3) return DISP_E_BADPARAMCOUNT;
            hr = FetchFonts(params.args[0]->ToInt16(), &n, &text);
            *params.args[1] = Variant(n);
            *params.args[2] = Variant(text);
            break;
        case ImpreskDispId::GetUserDomainName:
            hr = GetUserDomainName(&text);
            if (result) *result = Variant(text);
            break;
        case ImpreskDispId::GetUserFullName:
            hr = GetUserFullName(&text);
            if (result) *result = Variant(text);
            break;
        }
        return hr;
    }

    // Recorded under its full name, while put_Font records plain "Font", so a test can tell
    // setting by reference from setting by value. The other putref methods record the bare
    // property name.
    HRESULT putref_Font(IFontDisp* f) override { return Rec("putref_Font", Font(f)); }
    HRESULT put_Font(IFontDisp* f) override { return Rec("Font", Font(f)); }
    HRESULT get_Font(IFontDisp** p) override { *p = nullptr; return S_OK; }
    // Colours are recorded in decimal: 0x0000FF reads "ForeColor=255".
    HRESULT put_ForeColor(OLE_COLOR c) override { return Rec("ForeColor", std::to_string(c)); }
    HRESULT get_ForeColor(OLE_COLOR* p) override { *p = 0; return S_OK; }
    HRESULT put_BackColor(OLE_COLOR c) override { return Rec("BackColor", std::to_string(c)); }
    HRESULT get_BackColor(OLE_COLOR* p) override { *p = 0; return S_OK; }
    HRESULT put_Caption(const BSTR& s) override { return Rec("Caption", U8(s)); }
    HRESULT get_Caption(BSTR* p) override { p->clear(); return S_OK; }
    HRESULT get__PropertyVersion(std::int16_t* p) override { *p = 0; return S_OK; }
    HRESULT put__PropertyVersion(std::int16_t) override { return S_OK; }
    HRESULT get_FrameShape(ImpreskFrame* p) override { *p = imkFrameNull; return S_OK; }
    // Enumerators are recorded by their number, here and in the other puts that take one, so a
    // test compares with the number and not with the name.
    HRESULT put_FrameShape(ImpreskFrame v) override { return Rec("FrameShape", std::to_string(v)); }
    HRESULT get_FrameCornerRoundRate(std::int16_t* p) override { *p = 0; return S_OK; }
    HRESULT put_FrameCornerRoundRate(std::int16_t v) override { return Rec("FrameCornerRoundRate", std::to_string(v)); }
    HRESULT get_FrameWidth(float* p) override { *p = 0; return S_OK; }
    HRESULT put_FrameWidth(float v) override { return Rec("FrameWidth", Num(v)); }
    HRESULT get_StampType(ImpreskType* p) override { *p = imkTypeNull; return S_OK; }
    HRESULT put_StampType(ImpreskType v) override { return Rec("StampType", std::to_string(v)); }
    HRESULT get_StampName(BSTR* p) override { p->clear(); return S_OK; }
    HRESULT put_StampName(const BSTR& s) override { return Rec("StampName", U8(s)); }
    HRESULT get_StampDate(BSTR* p) override { p->clear(); return S_OK; }
    HRESULT put_StampDate(const BSTR& s) override { return Rec("StampDate", U8(s)); }
    HRESULT GetStampData(ImpreskData, Variant* p) override { *p = Variant(); return S_OK; }
    HRESULT CreateStampDataFile(ImpreskData f, const BSTR& path) override
    {
        // Noted before anything is written, so the list also holds the paths for which no file was
        // made.
        files.push_back(path);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // bytes are on disk before the caller goes on to open the file. The method answers S_OK
        // whether or not a file came of it.
        if (!pictureBytes.empty())
            std::ofstream(zm::fso::NativePath(path), std::ios::binary) << pictureBytes;
        // Both arguments share one value, the number first; whoever takes it apart should split at
        // the first comma, since a path may hold more of them.
        return Rec("CreateStampDataFile", std::to_string(f) + "," + U8(path));
    }
    HRESULT get_StampWidth(float* p) override { *p = stampWidth; return S_OK; }
    // The full float is kept for get_StampWidth, while the record holds just its whole part.
    HRESULT put_StampWidth(float v) override { stampWidth = v; return Rec("StampWidth", Num(v)); }
    HRESULT get_StampHeight(float* p) override { *p = 0; return S_OK; }
    HRESULT put_StampHeight(float v) override { return Rec("StampHeight", Num(v)); }
    HRESULT get_StampCaptionFontAutoScale(std::int32_t* p) override { *p = 0; return S_OK; }
    HRESULT put_StampCaptionFontAutoScale(std::int32_t v) override { return Rec("StampCaptionFontAutoScale", std::to_string(v)); }
    HRESULT get_StampCaption(BSTR* p) override { p->clear(); return S_OK; }
    HRESULT put_StampCaption(const BSTR& s) override { return Rec("StampCaption", U8(s)); }
    HRESULT get_StampDateFont(IFontDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_StampDateFont(IFontDisp* f) override { dateFont = ComPtr<IFontDisp>(f); return Rec("StampDateFont", Font(f)); }
    HRESULT get_StampNameFont(IFontDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_StampNameFont(IFontDisp* f) override { return Rec("StampNameFont", Font(f)); }
    HRESULT get_StampDateFontAutoScale(std::int32_t* p) override { *p = 0; return S_OK; }
    HRESULT put_StampDateFontAutoScale(std::int32_t v) override { return Rec("StampDateFontAutoScale", std::to_string(v)); }
    HRESULT get_StampNameFontAutoScale(std::int32_t* p) override { *p = 0; return S_OK; }
    HRESULT put_StampNameFontAutoScale(std::int32_t v) override { return Rec("StampNameFontAutoScale", std::to_string(v)); }
    HRESULT get_DataText(BSTR* p) override { p->clear(); return S_OK; }
    HRESULT put_DataText(const BSTR& s) override { return Rec("DataText", U8(s)); }
    HRESULT get_WatermarkApplication(BSTR* p) override { p->clear(); return S_OK; }
    HRESULT put_WatermarkApplication(const BSTR& s) override { return Rec("WatermarkApplication", U8(s)); }
    HRESULT get_WatermarkTitle(BSTR* p) override { p->clear(); return S_OK; }
    HRESULT put_WatermarkTitle(const BSTR& s) override { return Rec("WatermarkTitle", U8(s)); }
    HRESULT get_WatermarkColor(OLE_COLOR* p) override { *p = 0; return S_OK; }
    HRESULT put_WatermarkColor(OLE_COLOR c) override { return Rec("WatermarkColor", std::to_string(c)); }
    HRESULT get_Watermark(std::int32_t* p) override { *p = 0; return S_OK; }
    HRESULT put_Watermark(std::int32_t v) override { return Rec("Watermark", std::to_string(v)); }
    HRESULT get_WatermarkText(BSTR* p) override { p->clear(); return S_OK; }
    HRESULT put_WatermarkText(const BSTR& s) override { return Rec("WatermarkText", U8(s)); }
    HRESULT get_WatermarkFont(IFontDisp** p) override
    {
        *p = watermarkFont.Get();
        // The caller releases what a get hands out, by COM's rule for out parameters, so it needs
        // a reference of its own; without this the member would later point to a font already
        // released. With no font set the caller gets null and S_OK.
        if (*p) (*p)->AddRef();
        return S_OK;
    }
    HRESULT putref_WatermarkFont(IFontDisp* f) override { return Rec("WatermarkFont", Font(f)); }
    HRESULT get_BackgroundPicture(IPictureDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_BackgroundPicture(IPictureDisp* v) override { background = ComPtr<IPictureDisp>(v); return Rec("BackgroundPicture", Picture(v)); }
    HRESULT get_BackgroundPictureMode(ImpreskPictureMode* p) override { *p = imkPictureClip; return S_OK; }
    HRESULT put_BackgroundPictureMode(ImpreskPictureMode v) override { return Rec("BackgroundPictureMode", std::to_string(v)); }
    HRESULT get_StampCaptionFont2(IFontDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_StampCaptionFont2(IFontDisp* f) override { captionFont2 = ComPtr<IFontDisp>(f); return Rec("StampCaptionFont2", Font(f)); }
    HRESULT get_StampNameFont2(IFontDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_StampNameFont2(IFontDisp* f) override { return Rec("StampNameFont2", Font(f)); }
    HRESULT get_StampCaptionFont3(IFontDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_StampCaptionFont3(IFontDisp* f) override { return Rec("StampCaptionFont3", Font(f)); }
    HRESULT get_StampNameFont3(IFontDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_StampNameFont3(IFontDisp* f) override { return Rec("StampNameFont3", Font(f)); }
    // Gives the number of fonts, so the indexes for FetchFonts run from 0 to one less. The
    // recorded entry lets a test count how often the list was asked for.
    HRESULT PrepareFonts(std::int16_t* n) override
    {
        calls.push_back("PrepareFonts");
        *n = static_cast<std::int16_t>(fonts.size());
        return S_OK;
    }
    // Reads the list that the test filled in; it does not depend on PrepareFonts having been
    // called. An index outside the list gives S_OK with character set 0 and an empty face, not an
    // error.
    HRESULT FetchFonts(std::int16_t i, std::int16_t* c, BSTR* f) override
    {
        // With two fonts, 0 and 1 are listed while -1 and 2 are not. The sign is tested before the
        // cast, so a negative index is never turned into an unsigned one.
        const bool listed = i >= 0 && static_cast<std::size_t>(i) < fonts.size();
        *c = listed ? fonts[static_cast<std::size_t>(i)].second : 0;
        *f = listed ? fonts[static_cast<std::size_t>(i)].first : u"";
        return S_OK;
    }
    HRESULT GetUserDomainName(BSTR* p) override { *p = domainName; return S_OK; }
    HRESULT GetUserFullName(BSTR* p) override { *p = fullName; return S_OK; }
    HRESULT get_LeftTopCornerPicture(IPictureDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_LeftTopCornerPicture(IPictureDisp* v) override { return Rec("LeftTopCornerPicture", Picture(v)); }
    HRESULT get_LeftBottomCornerPicture(IPictureDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_LeftBottomCornerPicture(IPictureDisp* v) override { return Rec("LeftBottomCornerPicture", Picture(v)); }
    HRESULT get_RightTopCornerPicture(IPictureDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_RightTopCornerPicture(IPictureDisp* v) override { rightTop = ComPtr<IPictureDisp>(v); return Rec("RightTopCornerPicture", Picture(v)); }
    HRESULT get_RightBottomCornerPicture(IPictureDisp** p) override { *p = nullptr; return S_OK; }
    HRESULT putref_RightBottomCornerPicture(IPictureDisp* v) override { rightBottom = ComPtr<IPictureDisp>(v); return Rec("RightBottomCornerPicture", Picture(v)); }
    HRESULT AboutBox() override { return S_OK; }

    // The member names of the calls, without their values.
    std::vector<std::string> Members() const
    {
        std::vector<std::string> names;
        // The entry of PrepareFonts has no "=": find then gives npos and substr takes the whole
        // text, so its name comes out complete as well.
        for (const std::string& call : calls)
            names.push_back(call.substr(0, call.find('=')));
        return names;
    }
    // The value of the last call to a member; "" when it was not called.
    std::string Last(const std::string& member) const
    {
        // Goes from the newest call back, so a member set twice gives its latest value. The "=" is
        // part of the comparison: asking for "StampCaption" passes over "StampCaptionFont2=..."
        // and stops at "StampCaption=...".
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->compare(0, member.size() + 1, member + "=") == 0)
                return it->substr(member.size() + 1);
        // An empty answer can also mean that the last value was itself empty, or that the entry
        // has no "=", as with PrepareFonts. Members tells these cases apart.
        return {};
    }

private:
    RecordingImpreskCtl() = default;
    ~RecordingImpreskCtl() override = default;

    // Returns S_OK so that a put can record and answer in one statement. No put refuses a value,
    // which means that refusals seen in a test come from the code above the control.
    HRESULT Rec(const char* member, const std::string& value)
    {
        calls.push_back(std::string(member) + "=" + value);
        return S_OK;
    }
    // The records are UTF-8, so tests can compare them with ordinary string literals.
    static std::string U8(const std::u16string& s) { return zm::text::ToUtf8(s); }
    // Cuts the fraction off toward zero: 2999.9 is recorded as "2999" and -0.5 as "0". It also
    // keeps the six decimals that to_string gives a float out of the records.
    static std::string Num(float v) { return std::to_string(static_cast<long long>(v)); }
    static std::string Font(IFontDisp* f)
    {
        if (!f) return "none";
        // IFontDisp offers the font's properties through dispatch alone; the typed getters used
        // below belong to IFont on the same object.
        ComPtr<IFont> font = ComPtr<IFontDisp>(f).As<IFont>();
        BSTR name;
        CY size{};
        font->get_Name(&name);
        font->get_Size(&size);
        // CY counts in ten-thousandths, so size 8 is held as 80000 and recorded as "8". The
        // division drops fractions: 10.5, held as 105000, is recorded as "10".
        return "font:" + U8(name) + "," + std::to_string(size.int64 / 10000);
    }
    static std::string Picture(IPictureDisp* p)
    {
        if (!p) return "none";
        // Set beforehand so that the record has a defined number, "picture:0", should get_Type
        // leave it alone.
        std::int16_t type = 0;
        ComPtr<IPictureDisp>(p).As<IPicture>()->get_Type(&type);
        return "picture:" + std::to_string(type);
    }
};
