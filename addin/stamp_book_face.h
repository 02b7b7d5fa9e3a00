// The COM face of a stamp book. The add-in module's creatable stamp book
// ("Ardelix.CZmStampBook") is the book of an add-in object of its own, set
// up as a connection sets it up but without a host, for programs that draw
// or list stamps; an add-in object's StampBook getter hands out the face of
// its own book. Through the interface's slots and by name.
#pragma once

#include "addin/CZmStamp.h"
#include "addin/dispatched_object.h"

#include "stampbook/_CZmStampBook.h"

class StampBookFace final : public DispatchedObject<StampBookFace, _CZmStampBook> {
public:
    // The creatable class.
    StampBookFace(ComModule* module, IUnknown* outer);
    // The book of an add-in object, kept alive by the face.
    explicit StampBookFace(ComPtr<CZmStamp> objZmStamp);
    // By name the book's own member set; the slots are those perlinde needs.
    static const DispatchTable<StampBookFace>& DispatchMembers();
    // The book for anything that reads or draws a stamp: the creatable class lists the
    // installed fonts first (once), as a connection does. Index() for what only the stamp
    // index holds (labels, the selection), which needs no font.
    CZmStampBook& Book();
    CZmStampBook& Index() { return m_objZmStamp->StampBook(); }
    // Setup by name: the add-in object the book and its engine work for from now on.
    void SetupBy(IDispatch* objZmStamp);
    ComPtr<IDispatch> StampEngineFace();
    ComPtr<IDispatch> StampNamesFace();

    HRESULT LoadStampIndex() override;
    HRESULT SaveStampIndex() override;
    HRESULT LoadStampData(bool* pbLoaded) override;
    HRESULT SaveStampData(bool* pbSaved) override;
    HRESULT get_SelectStamp(BSTR* pbstrLabel) override;
    HRESULT put_SelectStamp(const BSTR& bstrLabel) override;
    HRESULT get_StampIndexModify(bool* pbModify) override;
    HRESULT get_StampModify(bool* pbModify) override;
    HRESULT put_StampModify(bool bModify) override;
    HRESULT get_BaseStampName(BSTR* pbstrLabel) override;
    HRESULT get_StampNamesCount(std::int16_t* pnCount) override;
    HRESULT get_StampNames(std::int16_t nIndex, BSTR* pbstrLabel) override;
    HRESULT IsStampLabel(const BSTR& bstrLabel, bool* pbIs) override;
    HRESULT get_StampWidth(std::int16_t* pnWidth) override;
    HRESULT get_StampHeight(std::int16_t* pnHeight) override;
    HRESULT get_StampImageFormat(std::int32_t* pnFormat) override;
    HRESULT put_StampImageFormat(std::int32_t nFormat) override;
    HRESULT CreateStampImageFile(const BSTR& bstrPath) override;
    HRESULT SaveUserData() override;
    HRESULT get_StampEngine(_CZmStampEngine** ppEngine) override;

private:
    ~StampBookFace() override;

    ComPtr<CZmStamp> m_objZmStamp;
    bool m_bFontsWanted = false;
    // The add-in object of a Setup by name, kept while the face lives; when
    // the face goes, the book works for its own add-in object again.
    ComPtr<IDispatch> m_objSite;
    CZmStamp* m_site = nullptr;
};
