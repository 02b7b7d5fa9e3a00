/*
 * Turns calls by name on the host operation object into C++ calls. Each row of one table pairs an
 * identifier and a member name with code that unpacks the arguments, calls the operation object
 * and, where the member has a result, packs it for the caller. The rows reach that object through
 * the face, which looks it up in the add-in object at each call, so no pointer to it is kept here
 * between calls. The type information is built from the same table, so a changed row changes both
 * the dispatch and its description.
 */
#include "addin/stamp_ope_face.h"

#include "addin/CZmStamp.h"
#include "addin/dispatch_rows.h"
#include "addin/hosts/IZmStampOpe.h"


namespace {

using F = StampOpeFace;
using Text = std::u16string;
constexpr auto Method = DispatchAccess::Method;

constexpr char16_t kNotConnected[] =
    u"The add-in is not connected to a host: connect it before calling the host operation object.";

// The argument self.Ope() is pasted into the row as text, so it runs when a member is called and
// not when the table is built.
#define ZM_OPE_ASK(id, Name, Result) ZM_ROW_ASK(id, Name, Result, self.Ope())
#define ZM_OPE_ASK1(id, Name, Type, param, Result) ZM_ROW_ASK1(id, Name, Type, param, Result, self.Ope())
#define ZM_OPE_DO(id, Name) ZM_ROW_DO(id, Name, self.Ope())
#define ZM_OPE_DO1(id, Name, Type, param) ZM_ROW_DO1(id, Name, Type, param, self.Ope())
// Name serves both as the member's text and as the C++ method called, so the two must be spelled
// alike: DocumentObject gives u"DocumentObject" and f.Ope().DocumentObject().
#define ZM_OPE_OBJECT(id, Name) \
    {id, u## #Name, Method, [](F& f, DispatchCall& c) { c.Return(ObjectVariant(f.Ope().Name())); }, {}, VT_DISPATCH}
// Arguments are read by position, so the order of the parameter names must match the indexes: 0 is
// strImagePath, 1 is strStampKey.
#define ZM_OPE_STAMP(id, Name)                                                                                 \
    {id, u## #Name, Method,                                                                                    \
     [](F& f, DispatchCall& c) { c.Return(ObjectVariant(f.Ope().Name(c.Arg<Text>(0), c.Arg<Text>(1)))); },     \
     {u"strImagePath", u"strStampKey"}, VT_DISPATCH}

// Identifiers follow the member set's order.
const DispatchRow<F> kRows[] = {
    ZM_OPE_OBJECT(1, DocumentObject),
    ZM_OPE_ASK(2, DocumentPath, Text),
    ZM_OPE_ASK(3, DocumentName, Text),
    ZM_OPE_OBJECT(4, BuiltinDocumentProperties),
    ZM_OPE_OBJECT(5, CustomDocumentProperties),
    ZM_OPE_ASK(6, ActiveContentsName, Text),
    ZM_OPE_ASK(7, ActiveSheetName, Text),
    ZM_OPE_ASK(8, ActiveDocumentName, Text),
    ZM_OPE_ASK(9, ActiveLocation, Text),
    ZM_OPE_ASK(10, ActiveRow, std::int16_t),
    {11, u"Setup", Method,
     [](F& f, DispatchCall& c) {
         // The temporary made from argument 1 lives until the whole statement ends, so the add-in
         // object behind the plain pointer stays referenced while Setup runs.
         f.Ope().Setup(c.ObjectArg<zm::host::IHostApplication>(0),
                       &CZmStamp::FromDispatch(c.Arg<ComPtr<IDispatch>>(1).Get()));
     },
     {u"objHostApp", u"objZmStamp"}},
    ZM_OPE_DO(12, Wrapup),
    ZM_OPE_DO1(13, StampSelected, Text, u"strStampName"),
    ZM_OPE_DO(14, Stamped),
    ZM_OPE_DO(15, SaveFile),
    ZM_OPE_ASK(16, IsProtected, bool),
    ZM_OPE_ASK1(17, Unprotect, Text, u"strPassword", bool),
    ZM_OPE_DO1(18, Protect, Text, u"strPassword"),
    ZM_OPE_ASK1(19, UnlockRow, std::int16_t, u"nRow", bool),
    ZM_OPE_ASK(20, LockRow, std::int16_t),
    ZM_OPE_DO1(21, VersionUpProtect, Text, u"strPassword"),
    ZM_OPE_ASK1(22, VersionUpUnprotect, Text, u"strPassword", bool),
    ZM_OPE_DO1(23, VersionUpSave, Text, u"strComment"),
    ZM_OPE_STAMP(24, DoStamp),
    ZM_OPE_STAMP(25, DoStampNew),
    ZM_OPE_STAMP(26, DoStampOld),
    ZM_OPE_ASK1(27, DoEraseStampShape, Text, u"strStampKey", bool),
    ZM_OPE_ASK1(28, DoEraseStampImage, Text, u"strStampKey", bool),
    ZM_OPE_ASK(29, IsEnabledStampProtect, bool),
    ZM_OPE_ASK(30, IsEnabledStampProtectRowLock, bool),
    ZM_OPE_ASK(31, IsEnabledStampVersionUp, bool),
    ZM_OPE_ASK(32, IsEnabledStampVersionUpProtect, bool),
    ZM_OPE_ASK(33, IsEnabledStampInline, bool),
    ZM_OPE_ASK(34, IsEnabledStampBehindText, bool),
    ZM_OPE_ASK(35, IsEnabledStampPosition, bool),
    ZM_OPE_ASK(36, IsEnabledbSmartTagStampAction, bool),
    {37, u"SmartTagActionTargetSelect", Method,
     [](F& f, DispatchCall& c) {
         // A member without a result calls no c.Return and leaves the result type out of its row.
         f.Ope().SmartTagActionTargetSelect(c.ObjectArg<zm::host::IHostObject>(0), c.Arg<bool>(1));
     },
     {u"objTarget", u"bClearTarget"}},
    {38, u"StampActionTargetAfterClear", Method,
     [](F& f, DispatchCall& c) { f.Ope().StampActionTargetAfterClear(c.ObjectArg<zm::host::IHostObject>(0)); },
     {u"objTarget"}},
    {39, u"GetShapeIDs", Method, [](F& f, DispatchCall& c) { c.Return(ShapeIdsVariant(f.Ope().GetShapeIDs())); }, {},
     kShapeIdsType},
    ZM_OPE_OBJECT(40, GetSelectOneObject),
    {41, u"GetShapeID", Method,
     [](F& f, DispatchCall& c) { c.Return(Variant(f.Ope().GetShapeID(c.ObjectArg<zm::host::IShape>(0)))); },
     {u"objShape"}, VT_I4},
    ZM_OPE_ASK(42, IsReady, bool),
    ZM_OPE_ASK(43, ReadOnly, bool),
    ZM_OPE_ASK(44, HostApplicationName, Text),
    ZM_OPE_ASK(45, Visible, bool),
};

} // namespace

// objZmStamp must not be null. The base is initialised before the member, so ModuleOf is read
// before the pointer is moved away.
StampOpeFace::StampOpeFace(ComPtr<CZmStamp> objZmStamp)
    : DispatchedObject(objZmStamp->ModuleOf()), m_objZmStamp(std::move(objZmStamp))
{
}

// Defined here because the header only declares CZmStamp, while releasing the member needs the
// complete class.
StampOpeFace::~StampOpeFace() = default;

ComPtr<IDispatch> StampOpeFace::Make(ComPtr<CZmStamp> objZmStamp)
{
    // Attach takes over the reference the new object starts with; adding another would keep the
    // face alive for good.
    return ComPtr<IDispatch>::Attach(new StampOpeFace(std::move(objZmStamp)));
}

IZmStampOpe& StampOpeFace::Ope()
{
    // The pointer is borrowed, so the reference returned is for the current call only and must not
    // be stored.
    IZmStampOpe* ope = m_objZmStamp->HostOpe();
    if (!ope)
        throw ComError(kErrObjectVariableNotSet, kNotConnected, u"CZmStamp.HostOpe");
    return *ope;
}

const DispatchTable<StampOpeFace>& StampOpeFace::DispatchMembers()
{
    // Built on the first call and then shared by all faces; the initialisation of a local static
    // is thread-safe.
    static const DispatchTable<StampOpeFace> table{
        {IID__CZmStampOpe, u"_CZmStampOpe", u"The host operation object"}, kRows};
    return table;
}

ComPtr<ITypeInfo> StampOpeFace::DispatchTypeInfo()
{
    // Made once from the table's description; callers receive their own counted pointer to the
    // same object.
    static const ComPtr<ITypeInfo> info = PrivateTypeInfo(DispatchMembers().Describe());
    return info;
}
