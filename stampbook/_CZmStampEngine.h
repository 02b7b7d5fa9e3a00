// The stamp engine as dispatch callers and other programs reach it: the dual
// interface of an engine (the stamp book's or the shared form's), in the
// engine's member order. Every argument travels by reference. Results are
// HRESULTs; a failure leaves its description in the thread's error object.
// Fonts are the engine's own font objects, not copies; the Cool and Object
// getters hand out the engine's font wrappers (_CZm_Font).
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

#include <cstdint>

class IFont;
class IImpreskCtl;

// {06136F9C-BC2C-47A4-A2D6-4511DCBBF09A}
inline constexpr IID IID__CZmStampEngine =
    MakeGuid(0x06136F9C, 0xBC2C, 0x47A4, {0xA2, 0xD6, 0x45, 0x11, 0xDC, 0xBB, 0xF0, 0x9A});

class _CZmStampEngine : public IDispatch {
public:
    static constexpr IID iid = IID__CZmStampEngine;
    using base_type = IDispatch;

    // objZmStamp: the add-in object (_CZmStamp) whose names the placeholders use.
    virtual HRESULT Setup(IDispatch* objZmStamp) = 0;
    virtual HRESULT InitProp() = 0;
    virtual HRESULT get_Impresk(IImpreskCtl** ppCtl) = 0;
    virtual HRESULT get_FontsNum(std::int16_t* pn) = 0;
    // ImpreskType 0 to 7.
    virtual HRESULT put_StampType(std::int32_t n) = 0;
    virtual HRESULT get_StampType(std::int32_t* pn) = 0;
    virtual HRESULT put_StampCaptionText(const BSTR& s) = 0;
    virtual HRESULT get_StampCaptionText(BSTR* ps) = 0;
    virtual HRESULT get_StampCaptionView(BSTR* ps) = 0;
    virtual HRESULT put_StampDateText(const BSTR& s) = 0;
    virtual HRESULT get_StampDateText(BSTR* ps) = 0;
    virtual HRESULT get_StampDateView(BSTR* ps) = 0;
    virtual HRESULT put_StampNameText(const BSTR& s) = 0;
    virtual HRESULT get_StampNameText(BSTR* ps) = 0;
    virtual HRESULT get_StampNameView(BSTR* ps) = 0;
    virtual HRESULT put_StampCaptionFontAutoSize(bool b) = 0;
    virtual HRESULT get_StampCaptionFontAutoSize(bool* pb) = 0;
    virtual HRESULT put_StampDateFontAutoScale(bool b) = 0;
    virtual HRESULT get_StampDateFontAutoScale(bool* pb) = 0;
    virtual HRESULT put_StampNameFontAutoScale(bool b) = 0;
    virtual HRESULT get_StampNameFontAutoScale(bool* pb) = 0;
    virtual HRESULT put_StampCaptionFonts(std::int16_t nIndex, IFont* fnt) = 0;
    virtual HRESULT get_StampCaptionFonts(std::int16_t nIndex, IFont** pfnt) = 0;
    virtual HRESULT get_StampCaptionFontsCool(std::int16_t nIndex, IDispatch** ppFont) = 0;
    virtual HRESULT put_StampDateFont(IFont* fnt) = 0;
    virtual HRESULT get_StampDateFont(IFont** pfnt) = 0;
    virtual HRESULT get_StampDateFontObject(IDispatch** ppFont) = 0;
    virtual HRESULT put_StampNameFonts(std::int16_t nIndex, IFont* fnt) = 0;
    virtual HRESULT get_StampNameFonts(std::int16_t nIndex, IFont** pfnt) = 0;
    virtual HRESULT get_StampNameFontsCool(std::int16_t nIndex, IDispatch** ppFont) = 0;
    // Sizes in HIMETRIC.
    virtual HRESULT put_StampWidth(std::int16_t n) = 0;
    virtual HRESULT get_StampWidth(std::int16_t* pn) = 0;
    virtual HRESULT put_StampHeight(std::int16_t n) = 0;
    virtual HRESULT get_StampHeight(std::int16_t* pn) = 0;
    virtual HRESULT put_ForeColor(std::int32_t n) = 0;
    virtual HRESULT get_ForeColor(std::int32_t* pn) = 0;
    virtual HRESULT get_BackColor(std::int32_t* pn) = 0;
    // ImpreskFrame.
    virtual HRESULT put_FrameShape(std::int32_t n) = 0;
    virtual HRESULT get_FrameShape(std::int32_t* pn) = 0;
    virtual HRESULT put_FrameWidth(std::int16_t n) = 0;
    virtual HRESULT get_FrameWidth(std::int16_t* pn) = 0;
    virtual HRESULT put_StampPicture(bool b) = 0;
    virtual HRESULT get_StampPicture(bool* pb) = 0;
    virtual HRESULT put_StampPictureFile(const BSTR& s) = 0;
    virtual HRESULT get_StampPictureFile(BSTR* ps) = 0;
    // ImpreskData: 0 BMP, 1 PNG, 2 enhanced metafile.
    virtual HRESULT put_StampImageFormat(std::int32_t n) = 0;
    virtual HRESULT get_StampImageFormat(std::int32_t* pn) = 0;
    virtual HRESULT put_AttachNote(bool b) = 0;
    virtual HRESULT get_AttachNote(bool* pb) = 0;
    virtual HRESULT put_AttachNoteGroupName(const BSTR& s) = 0;
    virtual HRESULT get_AttachNoteGroupName(BSTR* ps) = 0;
    virtual HRESULT put_AttachNotePersonalName(const BSTR& s) = 0;
    virtual HRESULT get_AttachNotePersonalName(BSTR* ps) = 0;
    virtual HRESULT put_AttachNoteMemo(const BSTR& s) = 0;
    virtual HRESULT get_AttachNoteMemo(BSTR* ps) = 0;
    virtual HRESULT put_AttachNoteFont(IFont* fnt) = 0;
    virtual HRESULT get_AttachNoteFont(IFont** pfnt) = 0;
    virtual HRESULT get_AttachNoteFontObject(IDispatch** ppFont) = 0;
    virtual HRESULT put_AttachNoteColor(std::int32_t n) = 0;
    virtual HRESULT get_AttachNoteColor(std::int32_t* pn) = 0;
    virtual HRESULT put_UserCertifyIcon(bool b) = 0;
    virtual HRESULT get_UserCertifyIcon(bool* pb) = 0;
    // Writes the stamp picture in StampImageFormat.
    virtual HRESULT CreateStampImageFile(const BSTR& strStampImagePath) = 0;

protected:
    ~_CZmStampEngine() = default;
};
