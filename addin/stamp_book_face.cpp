#include "addin/stamp_book_face.h"

#include "stampbook/CZmStampError.h"

#include "platform/com/com_error.h"

#include <functional>

namespace {

template <typename T>
HRESULT Out(T* p, const std::function<T()>& get)
{
    if (!p)
        return E_POINTER;
    return GuardedCall([&] { *p = get(); });
}

} // namespace

StampBookFace::StampBookFace(ComModule* module, IUnknown*) : AddinObject<_CZmStampBook>(module, nullptr)
{
    // As a connection does, without a host: the settings, then the installed fonts.
    m_objZmStamp = ComPtr<CZmStamp>::Attach(new CZmStamp(module));
    try {
        m_objZmStamp->SetUpWithoutHost();
    } catch (const ComError& e) {
        // The book works without the font list; its drawing reports a missing control itself.
        CZmStampError().ExceptionalMessage(e, u"CZmStampBook.Class_Initialize");
    }
}

StampBookFace::~StampBookFace() = default;

HRESULT StampBookFace::LoadStampIndex()
{
    return GuardedCall([&] { Book().LoadStampIndex(); });
}

HRESULT StampBookFace::SaveStampIndex()
{
    return GuardedCall([&] { Book().SaveStampIndex(); });
}

HRESULT StampBookFace::LoadStampData(bool* pbLoaded)
{
    return Out<bool>(pbLoaded, [&] { return Book().LoadStampData(); });
}

HRESULT StampBookFace::SaveStampData(bool* pbSaved)
{
    return Out<bool>(pbSaved, [&] { return Book().SaveStampData(); });
}

HRESULT StampBookFace::get_SelectStamp(BSTR* pbstrLabel)
{
    return Out<BSTR>(pbstrLabel, [&] { return Book().SelectStamp(); });
}

HRESULT StampBookFace::put_SelectStamp(const BSTR& bstrLabel)
{
    return GuardedCall([&] { Book().SelectStamp(bstrLabel); });
}

HRESULT StampBookFace::get_StampIndexModify(bool* pbModify)
{
    return Out<bool>(pbModify, [&] { return Book().StampIndexModify(); });
}

HRESULT StampBookFace::get_StampModify(bool* pbModify)
{
    return Out<bool>(pbModify, [&] { return Book().StampModify(); });
}

HRESULT StampBookFace::put_StampModify(bool bModify)
{
    return GuardedCall([&] { Book().StampModify(bModify); });
}

HRESULT StampBookFace::get_BaseStampName(BSTR* pbstrLabel)
{
    return Out<BSTR>(pbstrLabel, [&] { return Book().StampNames().BaseStampName(); });
}

HRESULT StampBookFace::get_StampNamesCount(std::int16_t* pnCount)
{
    return Out<std::int16_t>(pnCount, [&] { return m_objZmStamp->StampNamesCount(); });
}

HRESULT StampBookFace::get_StampNames(std::int16_t nIndex, BSTR* pbstrLabel)
{
    return Out<BSTR>(pbstrLabel, [&] { return m_objZmStamp->StampNames(nIndex); });
}

HRESULT StampBookFace::IsStampLabel(const BSTR& bstrLabel, bool* pbIs)
{
    return Out<bool>(pbIs, [&] {
        return Book().StampNames().IsBaseStampName(bstrLabel) || Book().StampNames().IsKeyUsed(bstrLabel);
    });
}

HRESULT StampBookFace::get_StampWidth(std::int16_t* pnWidth)
{
    return Out<std::int16_t>(pnWidth, [&] { return Book().StampWidth(); });
}

HRESULT StampBookFace::get_StampHeight(std::int16_t* pnHeight)
{
    return Out<std::int16_t>(pnHeight, [&] { return Book().StampHeight(); });
}

HRESULT StampBookFace::get_StampImageFormat(std::int32_t* pnFormat)
{
    return Out<std::int32_t>(pnFormat, [&] { return Book().StampImageFormat(); });
}

HRESULT StampBookFace::put_StampImageFormat(std::int32_t nFormat)
{
    return GuardedCall([&] { Book().StampImageFormat(nFormat); });
}

HRESULT StampBookFace::CreateStampImageFile(const BSTR& bstrPath)
{
    return GuardedCall([&] { Book().CreateStampImageFile(bstrPath); });
}

HRESULT StampBookFace::SaveUserData()
{
    return GuardedCall([&] { m_objZmStamp->SaveUserData(); });
}
