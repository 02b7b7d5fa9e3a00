// _CZmStamp by name: every member of the add-in object's dual interface in
// one table, its dispatch identifier the member's first slot. The getters
// of the owned objects hand out their COM faces, each keeping this object
// alive. Members raise as they do when called directly; the table turns a
// raised error into the member's automation error.
#include "addin/CZmStamp.h"

#include "addin/dispatch_rows.h"
#include "addin/shared_components_face.h"
#include "addin/stamp_book_face.h"
#include "addin/stamp_book_user_face.h"
#include "addin/stamp_log_face.h"
#include "addin/stamp_ope_face.h"


namespace {

using S = CZmStamp;
using Text = std::u16string;
using I2 = std::int16_t;
using I4 = std::int32_t;
// The access kind is part of a row's identity: two rows may share one identifier, as 7 does for
// the Get and the Set of m_objHostApp, and this value tells them apart.
constexpr auto Get = DispatchAccess::Get;
// Let assigns a plain value, as in the rows ZM_ENUM writes.
constexpr auto Let = DispatchAccess::Let;
// Set assigns an object reference; the rows of m_objHostApp and m_objAddIn use it and read their
// argument with ObjectArg.
constexpr auto Set = DispatchAccess::Set;
constexpr auto Method = DispatchAccess::Method;

// A new face, its one reference handed to the caller.
Variant Handed(IDispatch* face)
{
    // Attach takes over the reference the new face already has and adds none. A counted copy of
    // the raw pointer would leave one reference too many, and the face would never be freed.
    return Variant(ComPtr<IDispatch>::Attach(face));
}

// Used for faces that take their owner as a plain IUnknown. While such a face lives, it keeps the
// add-in object, and so the part it fronts, from being destroyed.
ComPtr<IUnknown> Owner(S& s)
{
    // The cast through _CZmStamp fixes which base the IUnknown pointer is taken from.
    return ComPtr<IUnknown>(static_cast<_CZmStamp*>(&s));
}

#define ZM_GET(id, Name, Type) ZM_ROW_GET(id, Name, Type, self)
// One Type serves both the let's argument and the get's result. A property with both takes two
// slot numbers but is known by the first only, so the identifier after ZM_PROP(57, ...) is 59.
#define ZM_PROP(id, Name, Type) ZM_ROW_PROP(id, Name, Type, self)
// The enumeration lets take 32 bits and narrow them themselves.
#define ZM_ENUM(id, Name)                                                    \
    {id, u## #Name, Let, [](S& s, DispatchCall& c) { s.Name(c.Arg<I4>(0)); }}, ZM_GET(id, Name, I2)
#define ZM_FONT(id, Name) ZM_ROW_FONT(id, Name, self)
// For the font properties that take an index ahead of the font; ZM_FONT is for those without one.
#define ZM_FONTS(id, Name) ZM_ROW_FONTS(id, Name, self)
#define ZM_DO(id, Name) ZM_ROW_DO(id, Name, self)
// The param text is the argument's published name, matching the name lists of the rows written out
// by hand.
#define ZM_DO1(id, Name, Type, param) ZM_ROW_DO1(id, Name, Type, param, self)
#define ZM_ASK(id, Name, Result) ZM_ROW_ASK(id, Name, Result, self)
#define ZM_ASK1(id, Name, Type, param, Result) ZM_ROW_ASK1(id, Name, Type, param, Result, self)
// Wraps the number in Variant::Date and declares VT_DATE, so that a caller receives a date and not
// a plain floating-point number.
#define ZM_DATE_ASK(id, Name) \
    {id, u## #Name, Method, [](S& s, DispatchCall& c) { c.Return(Variant::Date(s.Name())); }, {}, VT_DATE}

// Identifiers are slot numbers and must follow the interface's member order. They start at 7
// because IUnknown and IDispatch fill slots 0 to 6. Each public object variable takes three
// numbers (7, then 10, then 13), a property with let and get two, and a get alone or a method one.
// A member inserted in the middle would shift every later number and break callers that hold the
// old ones.
const DispatchRow<S> kRows[] = {
    // The public variables.
    {7, u"m_objHostApp", Get, [](S& s, DispatchCall& c) { c.Return(ObjectVariant(s.m_objHostApp)); }, {}, VT_DISPATCH},
    {7, u"m_objHostApp", Set,
     [](S& s, DispatchCall& c) { s.m_objHostApp = c.ObjectArg<zm::host::IHostApplication>(0); }},
    {10, u"m_objAddIn", Get, [](S& s, DispatchCall& c) { c.Return(ObjectVariant(s.m_objAddIn)); }, {}, VT_DISPATCH},
    {10, u"m_objAddIn", Set, [](S& s, DispatchCall& c) { s.m_objAddIn = c.ObjectArg<zm::host::ICOMAddIn>(0); }},

    // Protection and row locks.
    {13, u"DocUnprotect", Method, [](S& s, DispatchCall& c) { c.Return(s.DocUnprotect(c.Arg<Text>(0))); },
     {u"strUnprotectPassword"}},
    ZM_DO1(14, DocProtect, Text, u"strStampProtectPassword"),
    {15, u"PowerUnprotect", Method,
     [](S& s, DispatchCall& c) {
         // The second argument is passed in and out: it is copied to a local that the member can
         // work on. Argument numbers follow the name list, so 0 is strStampProtectPassword and 1
         // is strUnprotectPassword.
         std::u16string tried = c.Arg<Text>(1);
         const bool opened = s.PowerUnprotect(c.Arg<Text>(0), tried);
         // Written back after the call and whether or not it opened, so the caller sees the text
         // as the member left it. If the member raises, this line is not reached and the caller's
         // argument stays as it was.
         c.Write(1, Variant(tried));
         c.Return(Variant(opened));
     },
     {u"strStampProtectPassword", u"strUnprotectPassword"}, VT_BOOL},
    ZM_ASK1(16, DocUnlockRow, I2, u"nRow", bool),
    {17, u"DocLockRow", Method, [](S& s, DispatchCall& c) { c.Return(s.DocLockRow()); }},
    ZM_GET(18, StampProtectPassword_RowLock, Text),
    ZM_GET(19, RowLockPassword, Text),
    ZM_DO(20, ClearDocProps_RowLockDate),
    {21, u"SetDocProps_RowLockDate", Method, [](S& s, DispatchCall& c) { s.SetDocProps_RowLockDate(c.Arg<double>(0)); },
     {u"dateRowLockDate"}},
    ZM_DATE_ASK(22, GetDocProps_RowLockDate),
    ZM_ASK(23, IsRowLockDoc, Text),
    ZM_DO1(24, ClearDocProps_RowLockPassword, I2, u"nRow"),
    {25, u"SetDocProps_RowLockPassword", Method,
     [](S& s, DispatchCall& c) { s.SetDocProps_RowLockPassword(c.Arg<I2>(0), c.Arg<Text>(1)); },
     {u"nRow", u"strRowLockPassword"}},
    ZM_ASK1(26, GetDocProps_RowLockPassword, I2, u"nRow", Text),

    // Approval-stamp records.
    ZM_ASK(27, GetDocProps_ApprovalStampCount, I2),
    ZM_ASK1(28, GetDocProps_ApprovalStampDocument, I2, u"nSeq", Text),
    ZM_ASK1(29, GetDocProps_ApprovalStampDate, I2, u"nSeq", Text),
    ZM_ASK1(30, GetDocProps_ApprovalStampName, I2, u"nSeq", Text),
    ZM_ASK1(31, GetDocProps_ApprovalStampIconIndex, I2, u"nSeq", I2),
    ZM_ASK1(32, GetDocProps_ApprovalStampUser, I2, u"nSeq", Text),
    ZM_ASK1(33, GetDocProps_ApprovalStampDomain, I2, u"nSeq", Text),
    ZM_ASK1(34, GetDocProps_ApprovalStampComputerName, I2, u"nSeq", Text),
    ZM_ASK1(35, GetDocProps_ApprovalStampTrustID, I2, u"nSeq", Text),
    ZM_ASK1(36, GetDocProps_ApprovalStampShapeID, I2, u"nSeq", Text),
    ZM_ASK1(37, GetDocProps_ApprovalStampAddInfo, I2, u"nSeq", Text),

    // Button face, name check, identity.
    ZM_ASK(38, StampPictureID, I2),
    ZM_ASK1(39, IsStampName, Text, u"strStampName", bool),
    ZM_GET(40, ComputerName, Text),
    ZM_GET(41, UserName, Text),
    ZM_GET(42, DomainName, Text),
    ZM_GET(43, UserFullName, Text),
    ZM_GET(44, MacAddress, Text),

    // The owned objects, as their faces.
    {45, u"HostApp", Get, [](S& s, DispatchCall& c) { c.Return(ObjectVariant(s.HostApp())); }, {}, VT_DISPATCH},
    {46, u"hostAddIn", Get, [](S& s, DispatchCall& c) { c.Return(ObjectVariant(s.hostAddIn())); }, {}, VT_DISPATCH},
    {47, u"HostOpe", Get,
     [](S& s, DispatchCall& c) {
         // With no host object set, the caller gets an object variant holding null, not an error.
         // Both branches are wrapped in Variant because the conditional needs one common type.
         c.Return(s.HostOpe() ? Variant(StampOpeFace::Make(ComPtr<CZmStamp>(&s))) : Variant(ComPtr<IDispatch>()));
     },
     {}, VT_DISPATCH},
    {48, u"StampBook", Get,
     [](S& s, DispatchCall& c) {
         // The face is given the add-in object alone, not the book. The cast picks the interface
         // whose IDispatch is handed out. Every read makes a new face, so two reads give two
         // different COM objects in front of the same add-in object.
         c.Return(Handed(static_cast<_CZmStampBook*>(new StampBookFace(ComPtr<CZmStamp>(&s)))));
     },
     {}, VT_DISPATCH},
    {49, u"UserBook", Get,
     [](S& s, DispatchCall& c) {
         // This face takes the settings object itself as well as the owner; the owner reference is
         // what keeps those settings valid after the caller drops the add-in object.
         c.Return(Handed(new StampBookUserFace(s.ModuleOf(), Owner(s), s.UserBook())));
     },
     {}, VT_DISPATCH},
    {50, u"Log", Get,
     [](S& s, DispatchCall& c) {
         c.Return(Handed(new StampLogFace(s.ModuleOf(), Owner(s), s.Log())));
     },
     {}, VT_DISPATCH},
    {51, u"SharedComponents", Get,
     [](S& s, DispatchCall& c) {
         // Unlike the user settings and log faces, this one holds the add-in object by its class
         // type, not as a bare IUnknown.
         c.Return(Handed(new SharedComponentsFace(s.ModuleOf(), ComPtr<CZmStamp>(&s), s.SharedComponents())));
     },
     {}, VT_DISPATCH},

    // Lifecycle and saves.
    {52, u"Connection", Method,
     [](S& s, DispatchCall& c) {
         // The local pointers hold the host application and the add-in entry for the length of the
         // call. All three arguments are converted before Connection runs, so a wrong argument
         // raises before any connecting is done.
         const auto app = c.ObjectArg<zm::host::IHostApplication>(0);
         const auto addIn = c.ObjectArg<zm::host::ICOMAddIn>(1);
         // The third argument has to be a StampOpeFace. Connection receives the address of the
         // object behind that face, not the face.
         s.Connection(app, addIn, &FaceArg<StampOpeFace>(c, 2).Ope());
     },
     {u"objHostApp", u"objAddIn", u"objOpe"}},
    ZM_DO1(53, Disconnection, I4, u"RemoveMode"),
    ZM_DO(54, SaveUserData),
    ZM_DO(55, SaveStampIndex),
    ZM_DO(56, SaveStampData),

    // The settings facade.
    ZM_PROP(57, StampProtectConfirm, bool),
    ZM_PROP(59, StampVersionUpConfirm, bool),
    ZM_PROP(61, StampVersionUpProtectConfirm, bool),
    ZM_PROP(63, StampInline, bool),
    ZM_PROP(65, StampBehindText, bool),
    ZM_ENUM(67, StampHorzPosition),
    ZM_ENUM(69, StampVertPosition),
    ZM_PROP(71, StampLog, bool),
    ZM_PROP(73, StampLogFolderPath, Text),
    ZM_PROP(75, StampLogFilePrefix, Text),
    ZM_PROP(77, StampLogFileDateFormat, Text),
    ZM_PROP(79, StampLogFileExt, Text),
    ZM_PROP(81, StampActionTargetClear, bool),
    ZM_PROP(83, StampActionPropertyConfirm, bool),
    ZM_GET(85, StampNamesCount, I2),
    {86, u"StampNames", Get, [](S& s, DispatchCall& c) { c.Return(Variant(s.StampNames(c.Arg<I2>(0)))); }, {u"nIndex"},
     VT_BSTR},
    ZM_GET(87, StampName, Text),
    ZM_PROP(88, StampWidth, I2),
    ZM_PROP(90, StampHeight, I2),
    ZM_PROP(92, StampColor, I4),
    ZM_PROP(94, UserCertifyIcon, bool),
    ZM_PROP(96, StampCaptionText, Text),
    ZM_GET(98, StampCaptionView, Text),
    ZM_PROP(99, StampDateText, Text),
    ZM_GET(101, StampDateView, Text),
    ZM_PROP(102, StampNameText, Text),
    ZM_GET(104, StampNameView, Text),
    ZM_PROP(105, StampCaptionFontAutoSize, bool),
    ZM_PROP(107, StampDateFontAutoSize, bool),
    ZM_PROP(109, StampNameFontAutoSize, bool),
    ZM_FONTS(111, StampCaptionFonts),
    ZM_FONT(113, StampDateFont),
    ZM_FONTS(115, StampNameFonts),
    ZM_ENUM(117, StampType),
    ZM_PROP(119, FrameShape, I2),
    ZM_PROP(121, FrameWidth, I2),
    ZM_PROP(123, StampPicture, bool),
    ZM_PROP(125, StampPictureFile, Text),
    ZM_PROP(127, StampProtect, bool),
    ZM_GET(129, StampProtectOpe, bool),
    ZM_PROP(130, StampProtectPassword, Text),
    ZM_PROP(132, StampProtectRowLock, bool),
    ZM_PROP(134, StampVersionUp, bool),
    ZM_GET(136, StampVersionUpOpe, bool),
    ZM_PROP(137, StampVersionUpComment, Text),
    ZM_PROP(139, StampVersionUpProtect, bool),
    ZM_GET(141, StampVersionUpProtectOpe, bool),
    ZM_PROP(142, StampVersionUpProtectPassword, Text),
    ZM_PROP(144, StampApproval, bool),
    ZM_PROP(146, StampApprovalKey, Text),
    ZM_PROP(148, StampApprovalProgram, bool),
    ZM_PROP(150, StampApprovalProgramName, Text),
    ZM_PROP(152, StampApprovalProgramParameter, Text),
    ZM_PROP(154, StampApprovalProgramWindowStyle, I2),
    ZM_PROP(156, StampImageFormat, I4),
    ZM_PROP(158, AttachNote, bool),
    ZM_PROP(160, AttachNoteGroupName, Text),
    ZM_PROP(162, AttachNotePersonalName, Text),
    ZM_PROP(164, AttachNoteMemo, Text),
    ZM_FONT(166, AttachNoteFont),
    ZM_PROP(168, AttachNoteColor, I4),
    ZM_PROP(170, StampRotation, I2),

    // The stamp action and the commands.
    ZM_ASK(172, Stamp, bool),
    ZM_ASK1(173, EraseStampShape, Text, u"strStampName", bool),
    {174, u"SelectStamp", Method, [](S& s, DispatchCall& c) { s.SelectStamp(c.Arg<Text>(0)); }, {u"strSelectStamp"}},
    ZM_DO1(175, NewStamp, Text, u"strNewStamp"),
    ZM_DO1(176, CopyStamp, Text, u"strCopyStamp"),
    ZM_DO1(177, RemoveStamp, Text, u"strRemoveStamp"),
    ZM_DO1(178, RenameStamp, Text, u"strRenameStamp"),
    ZM_DO(179, ShowStampProp),
    ZM_DO(180, ShowProp),
    ZM_DO(181, ShowUserProp),
    ZM_DO(182, ShowDocumentProp),
    ZM_DO(183, ShowStampInfo),
    ZM_DO(184, Unprotect),
    ZM_DO(185, Protect),
    ZM_DO(186, ShowHelp),
    ZM_DO(187, ShowAbout),
    {188, u"GetShapeIDs", Method, [](S& s, DispatchCall& c) { c.Return(ShapeIdsVariant(s.GetShapeIDs())); }, {},
     kShapeIdsType},
    ZM_ASK(189, IsDocumentNotExists, bool),
    ZM_ASK1(190, IsStampDateItem, Text, u"testStr", bool),
    ZM_DO(191, RebuildToolBar),
    ZM_DO(192, RemoveMenuAndToolBar),
    ZM_DO1(193, SetStampOutOfPos01, bool, u"value"),
};

} // namespace

const DispatchTable<CZmStamp>& CZmStamp::DispatchMembers()
{
    // Built on the first call and shared by all add-in objects afterwards; the language makes this
    // one-time construction thread-safe. The rows take the object as a parameter, so the table
    // holds nothing that belongs to a single instance.
    static const DispatchTable<CZmStamp> table{{_CZmStamp::iid, u"_CZmStamp", u"The Perlinde add-in object"}, kRows};
    return table;
}

// Gets from a COM pointer back to the C++ object. The result is a bare reference: the interface
// pointer obtained here is released on return, so the caller must keep objZmStamp alive for as
// long as it uses the object.
CZmStamp& CZmStamp::FromDispatch(IUnknown* objZmStamp)
{
    ComPtr<_CZmStamp> face;
    // The null test comes first, so QueryInterface is never called on a null pointer. A query that
    // reports success but yields no pointer counts as a mismatch too.
    if (!objZmStamp || FAILED(objZmStamp->QueryInterface(_CZmStamp::iid, face.PutVoid())) || !face)
        throw ComError(kErrTypeMismatch, u"The object given is no Perlinde add-in object (_CZmStamp).", u"CZmStamp");
    // _CZmStamp has no implementation but this class.
    return static_cast<CZmStamp&>(*face);
}
