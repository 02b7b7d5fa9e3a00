#include "addin/stamp_book_face.h"

#include "addin/dispatch_slots.h"
#include "addin/stamp_engine_face.h"

#include "stampbook/CZmStampError.h"

#include "platform/com/com_error.h"


StampBookFace::StampBookFace(ComModule* module, IUnknown*) : DispatchedObject(module, nullptr)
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

StampBookFace::StampBookFace(ComPtr<CZmStamp> objZmStamp)
    : DispatchedObject(objZmStamp->ModuleOf(), nullptr), m_objZmStamp(std::move(objZmStamp))
{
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
    return GuardedOut(pbLoaded, [&] { return Book().LoadStampData(); });
}

HRESULT StampBookFace::SaveStampData(bool* pbSaved)
{
    return GuardedOut(pbSaved, [&] { return Book().SaveStampData(); });
}

HRESULT StampBookFace::get_SelectStamp(BSTR* pbstrLabel)
{
    return GuardedOut(pbstrLabel, [&] { return Book().SelectStamp(); });
}

HRESULT StampBookFace::put_SelectStamp(const BSTR& bstrLabel)
{
    return GuardedCall([&] { Book().SelectStamp(bstrLabel); });
}

HRESULT StampBookFace::get_StampIndexModify(bool* pbModify)
{
    return GuardedOut(pbModify, [&] { return Book().StampIndexModify(); });
}

HRESULT StampBookFace::get_StampModify(bool* pbModify)
{
    return GuardedOut(pbModify, [&] { return Book().StampModify(); });
}

HRESULT StampBookFace::put_StampModify(bool bModify)
{
    return GuardedCall([&] { Book().StampModify(bModify); });
}

HRESULT StampBookFace::get_BaseStampName(BSTR* pbstrLabel)
{
    return GuardedOut(pbstrLabel, [&] { return Book().StampNames().BaseStampName(); });
}

HRESULT StampBookFace::get_StampNamesCount(std::int16_t* pnCount)
{
    return GuardedOut(pnCount, [&] { return m_objZmStamp->StampNamesCount(); });
}

HRESULT StampBookFace::get_StampNames(std::int16_t nIndex, BSTR* pbstrLabel)
{
    return GuardedOut(pbstrLabel, [&] { return m_objZmStamp->StampNames(nIndex); });
}

HRESULT StampBookFace::IsStampLabel(const BSTR& bstrLabel, bool* pbIs)
{
    return GuardedOut(pbIs, [&] {
        return Book().StampNames().IsBaseStampName(bstrLabel) || Book().StampNames().IsKeyUsed(bstrLabel);
    });
}

HRESULT StampBookFace::get_StampWidth(std::int16_t* pnWidth)
{
    return GuardedOut(pnWidth, [&] { return Book().StampWidth(); });
}

HRESULT StampBookFace::get_StampHeight(std::int16_t* pnHeight)
{
    return GuardedOut(pnHeight, [&] { return Book().StampHeight(); });
}

HRESULT StampBookFace::get_StampImageFormat(std::int32_t* pnFormat)
{
    return GuardedOut(pnFormat, [&] { return Book().StampImageFormat(); });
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

HRESULT StampBookFace::get_StampEngine(_CZmStampEngine** ppEngine)
{
    return GuardedOut(ppEngine, [&]() -> _CZmStampEngine* {
        return new StampEngineFace(ModuleOf(), ComPtr<IUnknown>(static_cast<_CZmStampBook*>(this)), Book().StampEngine());
    });
}

namespace {

using F = StampBookFace;
using B = _CZmStampBook;
using dispatch_slots::Check;
using dispatch_slots::Getter;
using dispatch_slots::IndexedGetter;
using dispatch_slots::Setter;
constexpr auto Get = DispatchAccess::Get;
constexpr auto Let = DispatchAccess::Let;
constexpr auto Method = DispatchAccess::Method;

// A method whose one out-value is its answer.
template <auto Slot>
void Answer(F& f, DispatchCall& c)
{
    bool value = false;
    Check((f.*Slot)(&value));
    c.Return(Variant(value));
}

// Identifiers follow the interface's member order.
const DispatchRow<F> kRows[] = {
    {1, u"LoadStampIndex", Method, [](F& f, DispatchCall&) { Check(f.LoadStampIndex()); }},
    {2, u"SaveStampIndex", Method, [](F& f, DispatchCall&) { Check(f.SaveStampIndex()); }},
    {3, u"LoadStampData", Method, Answer<&B::LoadStampData>, {}, VT_BOOL},
    {4, u"SaveStampData", Method, Answer<&B::SaveStampData>, {}, VT_BOOL},
    {5, u"SelectStamp", Let, Setter<F, &B::put_SelectStamp>},
    {5, u"SelectStamp", Get, Getter<F, &B::get_SelectStamp>, {}, VT_BSTR},
    {6, u"StampIndexModify", Get, Getter<F, &B::get_StampIndexModify>, {}, VT_BOOL},
    {7, u"StampModify", Let, Setter<F, &B::put_StampModify>},
    {7, u"StampModify", Get, Getter<F, &B::get_StampModify>, {}, VT_BOOL},
    {8, u"BaseStampName", Get, Getter<F, &B::get_BaseStampName>, {}, VT_BSTR},
    {9, u"StampNamesCount", Get, Getter<F, &B::get_StampNamesCount>, {}, VT_I2},
    {10, u"StampNames", Get, IndexedGetter<F, &B::get_StampNames>, {u"nIndex"}, VT_BSTR},
    {11, u"IsStampLabel", Method,
     [](F& f, DispatchCall& c) {
         bool is = false;
         Check(f.IsStampLabel(c.Arg<std::u16string>(0), &is));
         c.Return(Variant(is));
     },
     {u"bstrLabel"}, VT_BOOL},
    {12, u"StampWidth", Get, Getter<F, &B::get_StampWidth>, {}, VT_I2},
    {13, u"StampHeight", Get, Getter<F, &B::get_StampHeight>, {}, VT_I2},
    {14, u"StampImageFormat", Let, Setter<F, &B::put_StampImageFormat>},
    {14, u"StampImageFormat", Get, Getter<F, &B::get_StampImageFormat>, {}, VT_I4},
    {15, u"CreateStampImageFile", Method,
     [](F& f, DispatchCall& c) { Check(f.CreateStampImageFile(c.Arg<std::u16string>(0))); }, {u"bstrPath"}},
    {16, u"SaveUserData", Method, [](F& f, DispatchCall&) { Check(f.SaveUserData()); }},
    {17, u"StampEngine", Get, Getter<F, &B::get_StampEngine>, {}, VT_DISPATCH},
};

} // namespace

const DispatchTable<StampBookFace>& StampBookFace::DispatchMembers()
{
    static const DispatchTable<StampBookFace> table{{_CZmStampBook::iid, u"_CZmStampBook", u"The stamp book"}, kRows};
    return table;
}
