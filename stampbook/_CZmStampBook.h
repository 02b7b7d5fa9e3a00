// The stamp book as other programs reach it: the creatable class
// "Ardelix.CZmStampBook" of the add-in module. Made by class, the book is
// set up as in a host: with an add-in object of its own that is never
// connected, the user's settings read, and the installed fonts listed from
// the seal control. Results are HRESULTs; a failure leaves its description
// in the thread's error object (ErrorInfo).
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

#include <cstdint>

class _CZmStampEngine;

// {5D1F7A20-4C83-4E9B-A6D2-0B3E8C7F1A40}
inline constexpr CLSID CLSID_CZmStampBook =
    MakeGuid(0x5D1F7A20, 0x4C83, 0x4E9B, {0xA6, 0xD2, 0x0B, 0x3E, 0x8C, 0x7F, 0x1A, 0x40});
inline constexpr char16_t kZmStampBookProgId[] = u"Ardelix.CZmStampBook";

class _CZmStampBook : public IDispatch {
public:
    // {5D1F7A21-4C83-4E9B-A6D2-0B3E8C7F1A40}
    static constexpr IID iid = MakeGuid(0x5D1F7A21, 0x4C83, 0x4E9B, {0xA6, 0xD2, 0x0B, 0x3E, 0x8C, 0x7F, 0x1A, 0x40});
    using base_type = IDispatch;

    // The book's files; each shows its own failures in the error box.
    virtual HRESULT LoadStampIndex() = 0;
    virtual HRESULT SaveStampIndex() = 0;
    virtual HRESULT LoadStampData(bool* pbLoaded) = 0;
    virtual HRESULT SaveStampData(bool* pbSaved) = 0;
    // The selected stamp's label; "*" is the base stamp.
    virtual HRESULT get_SelectStamp(BSTR* pbstrLabel) = 0;
    virtual HRESULT put_SelectStamp(const BSTR& bstrLabel) = 0;
    virtual HRESULT get_StampIndexModify(bool* pbModify) = 0;
    virtual HRESULT get_StampModify(bool* pbModify) = 0;
    virtual HRESULT put_StampModify(bool bModify) = 0;
    // The entries, the base stamp not among them, in their order (0-based).
    virtual HRESULT get_BaseStampName(BSTR* pbstrLabel) = 0;
    virtual HRESULT get_StampNamesCount(std::int16_t* pnCount) = 0;
    virtual HRESULT get_StampNames(std::int16_t nIndex, BSTR* pbstrLabel) = 0;
    // The base stamp's label or a listed one, whatever the letter case.
    virtual HRESULT IsStampLabel(const BSTR& bstrLabel, bool* pbIs) = 0;
    // The selected stamp's size in 0.01 mm.
    virtual HRESULT get_StampWidth(std::int16_t* pnWidth) = 0;
    virtual HRESULT get_StampHeight(std::int16_t* pnHeight) = 0;
    // ImpreskData: 0 BMP, 1 PNG, 2 enhanced metafile.
    virtual HRESULT get_StampImageFormat(std::int32_t* pnFormat) = 0;
    virtual HRESULT put_StampImageFormat(std::int32_t nFormat) = 0;
    // Writes the selected stamp's picture in its image format.
    virtual HRESULT CreateStampImageFile(const BSTR& bstrPath) = 0;
    // The user's settings file, written when a setting changed or it is missing.
    virtual HRESULT SaveUserData() = 0;
    // The engine that draws the selected stamp (stampbook/_CZmStampEngine.h).
    virtual HRESULT get_StampEngine(_CZmStampEngine** ppEngine) = 0;

protected:
    ~_CZmStampBook() = default;
};
