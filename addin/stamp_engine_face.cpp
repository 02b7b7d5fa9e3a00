/*
 * Passes calls from COM programs on to a stamp engine that belongs to someone else. Macros write
 * out most slot bodies, running the engine call inside GuardedCall or GuardedOut, and the rows for
 * calls by name lead back into those same slots, so both ways in behave alike. Fonts can also go
 * out as wrapper faces that keep this face alive. Setup may point the engine at another add-in
 * object, which the face then holds until its destructor has pointed the engine back.
 */
#include "addin/stamp_engine_face.h"

#include "addin/CZmStamp.h"
#include "addin/dispatch_slots.h"
#include "addin/font_face.h"

// The engine and the site are plain references, good only because m_owner holds the object they
// belong to. m_setupSite stays null until a Setup succeeds, which the destructor reads as nothing
// to undo.
StampEngineFace::StampEngineFace(ComModule* module, ComPtr<IUnknown> owner, CZmStampEngine& engine,
                                 IZmStampEngineSite& ownerSite)
    : DispatchedObject(module), m_owner(std::move(owner)), m_engine(engine), m_ownerSite(ownerSite)
{
}

StampEngineFace::~StampEngineFace()
{
    // Nothing needs undoing if no Setup succeeded here or the last one was given the owner's own
    // add-in object. Otherwise the members are still whole in this body: m_owner keeps the engine
    // and m_objZmStamp the other add-in object until the switch back is done.
    if (!m_setupSite || m_setupSite == &m_ownerSite)
        return;
    // An exception leaving a destructor would end the process, so a failing switch back stops
    // here.
    try {
        m_engine.Setup(&m_ownerSite);
    } catch (const std::exception&) {
        // Only the cached names stay those of the other object; the engine points at no object that is gone.
    }
}

// The new object's first reference goes straight to the caller, who releases it. The font belongs
// to the engine, so the chain that keeps it alive is font face, this face, owner. ppFont must not
// be null; the getters test it before they call.
HRESULT StampEngineFace::MakeFontFace(CZm_Font& font, IDispatch** ppFont)
{
    *ppFont = new FontFace(ModuleOf(), ComPtr<IUnknown>(static_cast<_CZmStampEngine*>(this)), font);
    // A failed allocation throws instead of returning a code, which is why the getters call this
    // inside GuardedCall and can ignore the result.
    return S_OK;
}

HRESULT StampEngineFace::Setup(IDispatch* objZmStamp)
{
    return GuardedCall([&] {
        // site is a plain reference and counts nothing. If this step or the next throws, the
        // members still describe the Setup before.
        CZmStamp& site = CZmStamp::FromDispatch(objZmStamp);
        m_engine.Setup(&site);
        // Done only after the engine has moved on: this assignment releases the add-in object of
        // an earlier Setup, which the engine was using until the line above.
        m_objZmStamp = ComPtr<IDispatch>(objZmStamp);
        m_setupSite = &site;
    });
}

HRESULT StampEngineFace::InitProp()
{
    return GuardedCall([&] { m_engine.InitProp(); });
}

HRESULT StampEngineFace::get_Impresk(IImpreskCtl** ppCtl)
{
    // The temporary ComPtr counts a reference and Detach gives it to the caller, who must release
    // it.
    return GuardedOut(ppCtl, [&] { return ComPtr<IImpreskCtl>(m_engine.Impresk()).Detach(); });
}

HRESULT StampEngineFace::get_FontsNum(std::int16_t* pn)
{
    return GuardedOut(pn, [&] { return m_engine.FontsNum(); });
}

// Plain values: the get reads the engine, the let stores into it.
#define ZM_ENGINE_VALUE(Name, Type)                                                  \
    HRESULT StampEngineFace::put_##Name(Type v)                                      \
    {                                                                                \
        return GuardedCall([&] { m_engine.Name(v); });                               \
    }                                                                                \
    HRESULT StampEngineFace::get_##Name(Type* p) { return GuardedOut(p, [&] { return m_engine.Name(); }); }
// The engine uses one name for both directions: with an argument it stores, without one it reads.
#define ZM_ENGINE_TEXT(Name)                                                         \
    HRESULT StampEngineFace::put_##Name(const BSTR& v)                               \
    {                                                                                \
        return GuardedCall([&] { m_engine.Name(v); });                               \
    }                                                                                \
    HRESULT StampEngineFace::get_##Name(BSTR* p) { return GuardedOut(p, [&] { return m_engine.Name(); }); }
// The slots carry the enumeration as a 32-bit integer and convert it by cast both ways, so the
// numbers programs see are the enumerators' own values.
#define ZM_ENGINE_ENUM(Name, Enum)                                                   \
    HRESULT StampEngineFace::put_##Name(std::int32_t v)                              \
    {                                                                                \
        return GuardedCall([&] { m_engine.Name(Enum(v)); });                         \
    }                                                                                \
    HRESULT StampEngineFace::get_##Name(std::int32_t* p)                             \
    {                                                                                \
        return GuardedOut(p, [&] { return std::int32_t(m_engine.Name()); });         \
    }
#define ZM_ENGINE_VIEW(Name) \
    HRESULT StampEngineFace::get_##Name(BSTR* p) { return GuardedOut(p, [&] { return m_engine.Name(); }); }

// One line here makes the slots the class declares for that member: ZM_ENGINE_ENUM(StampType,
// ImpreskType) becomes put_StampType and get_StampType. A name the class does not declare will not
// compile.
ZM_ENGINE_ENUM(StampType, ImpreskType)
ZM_ENGINE_TEXT(StampCaptionText)
ZM_ENGINE_VIEW(StampCaptionView)
ZM_ENGINE_TEXT(StampDateText)
ZM_ENGINE_VIEW(StampDateView)
ZM_ENGINE_TEXT(StampNameText)
ZM_ENGINE_VIEW(StampNameView)
ZM_ENGINE_VALUE(StampCaptionFontAutoSize, bool)
ZM_ENGINE_VALUE(StampDateFontAutoScale, bool)
ZM_ENGINE_VALUE(StampNameFontAutoScale, bool)
ZM_ENGINE_VALUE(StampWidth, std::int16_t)
ZM_ENGINE_VALUE(StampHeight, std::int16_t)
ZM_ENGINE_VALUE(ForeColor, std::int32_t)
ZM_ENGINE_ENUM(FrameShape, ImpreskFrame)
ZM_ENGINE_VALUE(FrameWidth, std::int16_t)
ZM_ENGINE_VALUE(StampPicture, bool)
ZM_ENGINE_TEXT(StampPictureFile)
ZM_ENGINE_ENUM(StampImageFormat, ImpreskData)
ZM_ENGINE_VALUE(AttachNote, bool)
ZM_ENGINE_TEXT(AttachNoteGroupName)
ZM_ENGINE_TEXT(AttachNotePersonalName)
ZM_ENGINE_TEXT(AttachNoteMemo)
ZM_ENGINE_VALUE(AttachNoteColor, std::int32_t)
ZM_ENGINE_VALUE(UserCertifyIcon, bool)

HRESULT StampEngineFace::get_BackColor(std::int32_t* pn)
{
    // Written out by hand because there is a get and no put, while the value macro makes both.
    return GuardedOut(pn, [&] { return m_engine.BackColor(); });
}

// Fonts: the engine's own font objects, and faces of its font wrappers.
#define ZM_ENGINE_FONTS(Name)                                                                      \
    HRESULT StampEngineFace::put_##Name(std::int16_t i, IFont* f)                                  \
    {                                                                                              \
        return GuardedCall([&] { m_engine.Name(i, ComPtr<IFont>(f)); });                           \
    }                                                                                              \
    HRESULT StampEngineFace::get_##Name(std::int16_t i, IFont** p)                                 \
    {                                                                                              \
        return GuardedOut(p, [&] { return m_engine.Name(i).Detach(); });                           \
    }                                                                                              \
    HRESULT StampEngineFace::get_##Name##Cool(std::int16_t i, IDispatch** p)                       \
    {                                                                                              \
        if (!p)                                                                                    \
            return E_POINTER;                                                                      \
        *p = nullptr;                                                                              \
        return GuardedCall([&] { MakeFontFace(m_engine.Name##Cool(i), p); });                          \
    }
// The wrapper getter checks and clears p itself, because MakeFontFace writes straight through the
// pointer; after a failure the caller finds null instead of a stray value. The plain font getter
// hands over a reference with Detach, for the caller to release.
#define ZM_ENGINE_FONT(Name)                                                                       \
    HRESULT StampEngineFace::put_##Name(IFont* f)                                                  \
    {                                                                                              \
        return GuardedCall([&] { m_engine.Name(ComPtr<IFont>(f)); });                              \
    }                                                                                              \
    HRESULT StampEngineFace::get_##Name(IFont** p) { return GuardedOut(p, [&] { return m_engine.Name().Detach(); }); } \
    HRESULT StampEngineFace::get_##Name##Object(IDispatch** p)                                     \
    {                                                                                              \
        if (!p)                                                                                    \
            return E_POINTER;                                                                      \
        *p = nullptr;                                                                              \
        return GuardedCall([&] { MakeFontFace(m_engine.Name##Object(), p); });                         \
    }

// The FONTS members take an index and get a Cool wrapper getter, the FONT members take none and
// get an Object one: StampNameFonts gives get_StampNameFontsCool(i, p), StampDateFont gives
// get_StampDateFontObject(p).
ZM_ENGINE_FONTS(StampCaptionFonts)
ZM_ENGINE_FONT(StampDateFont)
ZM_ENGINE_FONTS(StampNameFonts)
ZM_ENGINE_FONT(AttachNoteFont)

HRESULT StampEngineFace::CreateStampImageFile(const BSTR& strStampImagePath)
{
    return GuardedCall([&] { m_engine.CreateStampImageFile(strStampImagePath); });
}

namespace {

using F = StampEngineFace;
using E = _CZmStampEngine;
using dispatch_slots::Getter;
using dispatch_slots::IndexedGetter;
using dispatch_slots::IndexedSetter;
using dispatch_slots::Setter;
constexpr auto Get = DispatchAccess::Get;
constexpr auto Let = DispatchAccess::Let;
constexpr auto Method = DispatchAccess::Method;

// Identifiers: the member's first slot.
#define ZM_PROP(id, Name, vt)                                                    \
    {id, u## #Name, Let, Setter<F, &E::put_##Name>},                             \
    {id, u## #Name, Get, Getter<F, &E::get_##Name>, {}, vt}
#define ZM_READ(id, Name, vt) {id, u## #Name, Get, Getter<F, &E::get_##Name>, {}, vt}
#define ZM_INDEXED(id, Name)                                                     \
    {id, u## #Name, Let, IndexedSetter<F, &E::put_##Name>, {u"nIndex"}},         \
    {id, u## #Name, Get, IndexedGetter<F, &E::get_##Name>, {u"nIndex"}, VT_DISPATCH}

// IUnknown and IDispatch fill slots 0 to 6, so Setup is 7. A member with put and get takes two
// slots but one identifier, that of its put: StampType has slots 11 and 12, both its rows say 11,
// and StampCaptionText follows at 13. A member inserted in the middle would shift the numbers
// after it, which programs may have bound to.
const DispatchRow<F> kRows[] = {
    {7, u"Setup", Method, [](F& f, DispatchCall& c) {
         // The slot reports failure as an HRESULT and the row returns nothing, so the result goes
         // through Check or it would be lost. The temporary ComPtr holds the argument until the
         // call is over; Setup takes a reference of its own.
         dispatch_slots::Check(f.Setup(c.Arg<ComPtr<IDispatch>>(0).Get()));
     }, {u"objZmStamp"}},
    {8, u"InitProp", Method, [](F& f, DispatchCall&) { dispatch_slots::Check(f.InitProp()); }},
    ZM_READ(9, Impresk, VT_DISPATCH),
    ZM_READ(10, FontsNum, VT_I2),
    ZM_PROP(11, StampType, VT_I4),
    ZM_PROP(13, StampCaptionText, VT_BSTR),
    ZM_READ(15, StampCaptionView, VT_BSTR),
    ZM_PROP(16, StampDateText, VT_BSTR),
    ZM_READ(18, StampDateView, VT_BSTR),
    ZM_PROP(19, StampNameText, VT_BSTR),
    ZM_READ(21, StampNameView, VT_BSTR),
    ZM_PROP(22, StampCaptionFontAutoSize, VT_BOOL),
    ZM_PROP(24, StampDateFontAutoScale, VT_BOOL),
    ZM_PROP(26, StampNameFontAutoScale, VT_BOOL),
    ZM_INDEXED(28, StampCaptionFonts),
    {30, u"StampCaptionFontsCool", Get, IndexedGetter<F, &E::get_StampCaptionFontsCool>, {u"nIndex"}, VT_DISPATCH},
    ZM_PROP(31, StampDateFont, VT_DISPATCH),
    ZM_READ(33, StampDateFontObject, VT_DISPATCH),
    ZM_INDEXED(34, StampNameFonts),
    {36, u"StampNameFontsCool", Get, IndexedGetter<F, &E::get_StampNameFontsCool>, {u"nIndex"}, VT_DISPATCH},
    ZM_PROP(37, StampWidth, VT_I2),
    ZM_PROP(39, StampHeight, VT_I2),
    ZM_PROP(41, ForeColor, VT_I4),
    ZM_READ(43, BackColor, VT_I4),
    ZM_PROP(44, FrameShape, VT_I4),
    ZM_PROP(46, FrameWidth, VT_I2),
    ZM_PROP(48, StampPicture, VT_BOOL),
    ZM_PROP(50, StampPictureFile, VT_BSTR),
    ZM_PROP(52, StampImageFormat, VT_I4),
    ZM_PROP(54, AttachNote, VT_BOOL),
    ZM_PROP(56, AttachNoteGroupName, VT_BSTR),
    ZM_PROP(58, AttachNotePersonalName, VT_BSTR),
    ZM_PROP(60, AttachNoteMemo, VT_BSTR),
    ZM_PROP(62, AttachNoteFont, VT_DISPATCH),
    ZM_READ(64, AttachNoteFontObject, VT_DISPATCH),
    ZM_PROP(65, AttachNoteColor, VT_I4),
    ZM_PROP(67, UserCertifyIcon, VT_BOOL),
    {69, u"CreateStampImageFile", Method, [](F& f, DispatchCall& c) {
         dispatch_slots::Check(f.CreateStampImageFile(c.Arg<std::u16string>(0)));
     }, {u"strStampImagePath"}},
};

} // namespace

const DispatchTable<StampEngineFace>& StampEngineFace::DispatchMembers()
{
    static const DispatchTable<StampEngineFace> table{
        {IID__CZmStampEngine, u"_CZmStampEngine", u"The drawing settings of one stamp"}, kRows};
    return table;
}
