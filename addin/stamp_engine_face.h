// The COM face of a stamp engine (the stamp book's or the shared form's):
// _CZmStampEngine through its slots and by name. The face keeps the engine's
// owner alive, so the engine outlives every reference to the face. An add-in
// object given to Setup through the face is held while the face lives; when
// the face goes, the engine works for its owner's add-in object again
// rather than for one that may be gone.
#pragma once

#include "addin/dispatched_object.h"

#include "stampbook/CZmStampEngine.h"
#include "stampbook/_CZmStampEngine.h"

class StampEngineFace final : public DispatchedObject<StampEngineFace, _CZmStampEngine> {
public:
    // ownerSite: the add-in object the engine works for (the owner's).
    StampEngineFace(ComModule* module, ComPtr<IUnknown> owner, CZmStampEngine& engine, IZmStampEngineSite& ownerSite);
    static const DispatchTable<StampEngineFace>& DispatchMembers();

    HRESULT Setup(IDispatch* objZmStamp) override;
    HRESULT InitProp() override;
    HRESULT get_Impresk(IImpreskCtl** ppCtl) override;
    HRESULT get_FontsNum(std::int16_t* pn) override;
    HRESULT put_StampType(std::int32_t n) override;
    HRESULT get_StampType(std::int32_t* pn) override;
    HRESULT put_StampCaptionText(const BSTR& s) override;
    HRESULT get_StampCaptionText(BSTR* ps) override;
    HRESULT get_StampCaptionView(BSTR* ps) override;
    HRESULT put_StampDateText(const BSTR& s) override;
    HRESULT get_StampDateText(BSTR* ps) override;
    HRESULT get_StampDateView(BSTR* ps) override;
    HRESULT put_StampNameText(const BSTR& s) override;
    HRESULT get_StampNameText(BSTR* ps) override;
    HRESULT get_StampNameView(BSTR* ps) override;
    HRESULT put_StampCaptionFontAutoSize(bool b) override;
    HRESULT get_StampCaptionFontAutoSize(bool* pb) override;
    HRESULT put_StampDateFontAutoScale(bool b) override;
    HRESULT get_StampDateFontAutoScale(bool* pb) override;
    HRESULT put_StampNameFontAutoScale(bool b) override;
    HRESULT get_StampNameFontAutoScale(bool* pb) override;
    HRESULT put_StampCaptionFonts(std::int16_t nIndex, IFont* fnt) override;
    HRESULT get_StampCaptionFonts(std::int16_t nIndex, IFont** pfnt) override;
    HRESULT get_StampCaptionFontsCool(std::int16_t nIndex, IDispatch** ppFont) override;
    HRESULT put_StampDateFont(IFont* fnt) override;
    HRESULT get_StampDateFont(IFont** pfnt) override;
    HRESULT get_StampDateFontObject(IDispatch** ppFont) override;
    HRESULT put_StampNameFonts(std::int16_t nIndex, IFont* fnt) override;
    HRESULT get_StampNameFonts(std::int16_t nIndex, IFont** pfnt) override;
    HRESULT get_StampNameFontsCool(std::int16_t nIndex, IDispatch** ppFont) override;
    HRESULT put_StampWidth(std::int16_t n) override;
    HRESULT get_StampWidth(std::int16_t* pn) override;
    HRESULT put_StampHeight(std::int16_t n) override;
    HRESULT get_StampHeight(std::int16_t* pn) override;
    HRESULT put_ForeColor(std::int32_t n) override;
    HRESULT get_ForeColor(std::int32_t* pn) override;
    HRESULT get_BackColor(std::int32_t* pn) override;
    HRESULT put_FrameShape(std::int32_t n) override;
    HRESULT get_FrameShape(std::int32_t* pn) override;
    HRESULT put_FrameWidth(std::int16_t n) override;
    HRESULT get_FrameWidth(std::int16_t* pn) override;
    HRESULT put_StampPicture(bool b) override;
    HRESULT get_StampPicture(bool* pb) override;
    HRESULT put_StampPictureFile(const BSTR& s) override;
    HRESULT get_StampPictureFile(BSTR* ps) override;
    HRESULT put_StampImageFormat(std::int32_t n) override;
    HRESULT get_StampImageFormat(std::int32_t* pn) override;
    HRESULT put_AttachNote(bool b) override;
    HRESULT get_AttachNote(bool* pb) override;
    HRESULT put_AttachNoteGroupName(const BSTR& s) override;
    HRESULT get_AttachNoteGroupName(BSTR* ps) override;
    HRESULT put_AttachNotePersonalName(const BSTR& s) override;
    HRESULT get_AttachNotePersonalName(BSTR* ps) override;
    HRESULT put_AttachNoteMemo(const BSTR& s) override;
    HRESULT get_AttachNoteMemo(BSTR* ps) override;
    HRESULT put_AttachNoteFont(IFont* fnt) override;
    HRESULT get_AttachNoteFont(IFont** pfnt) override;
    HRESULT get_AttachNoteFontObject(IDispatch** ppFont) override;
    HRESULT put_AttachNoteColor(std::int32_t n) override;
    HRESULT get_AttachNoteColor(std::int32_t* pn) override;
    HRESULT put_UserCertifyIcon(bool b) override;
    HRESULT get_UserCertifyIcon(bool* pb) override;
    HRESULT CreateStampImageFile(const BSTR& strStampImagePath) override;

private:
    ~StampEngineFace() override;
    // A wrapper face that keeps this face (and so the engine) alive.
    HRESULT MakeFontFace(CZm_Font& font, IDispatch** ppFont);

    ComPtr<IUnknown> m_owner;
    CZmStampEngine& m_engine;
    IZmStampEngineSite& m_ownerSite;
    ComPtr<IDispatch> m_objZmStamp;            // the add-in object Setup was given
    IZmStampEngineSite* m_setupSite = nullptr;  // and the engine's view of it
};
