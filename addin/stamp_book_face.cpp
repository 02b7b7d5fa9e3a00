/*
 * Offers a stamp book to COM callers by two routes: typed methods that return an HRESULT, and the
 * dispatch table at the end, which serves members by name and identifier. Both work on the book of
 * m_objZmStamp, which a face either creates for itself or shares with whoever passed it in. Book()
 * and Index() give the same book, but Book() first fetches the installed fonts if that is still
 * due, so Index() serves calls that need only the stamp list. SetupBy can point the book at
 * another CZmStamp, and the destructor points it back.
 */
#include "addin/stamp_book_face.h"

#include "addin/dispatch_rows.h"
#include "addin/dispatch_slots.h"
#include "addin/stamp_engine_face.h"
#include "addin/stamp_names_face.h"

#include "stampbook/CZmStampError.h"

#include "platform/com/com_error.h"


// The outer object is ignored and the base gets null, so a face made this way is never aggregated.
StampBookFace::StampBookFace(ComModule* module, IUnknown*) : DispatchedObject(module, nullptr)
{
    // As a connection does, without a host: the settings now, the installed fonts when
    // a stamp is first read or drawn.
    m_objZmStamp = ComPtr<CZmStamp>::Attach(new CZmStamp(module));
    // Set before the setup is tried, so the fonts are still fetched later if the setup fails.
    m_bFontsWanted = true;
    try {
        m_objZmStamp->SetUpWithoutHost();
    } catch (const ComError& e) {
        // A ComError is reported and not passed on, so the caller still gets an object.
        CZmStampError().ExceptionalMessage(e, u"CZmStampBook.Class_Initialize");
    }
}

CZmStampBook& StampBookFace::Book()
{
    if (m_bFontsWanted) {
        // Cleared before the attempt, so a failing fetch is reported once and not repeated at
        // every call, and a nested call of Book() would not start a second fetch.
        m_bFontsWanted = false;
        try {
            m_objZmStamp->FetchInstalledFonts();
        } catch (const ComError& e) {
            // The book works without the font list; its drawing reports a missing control itself.
            CZmStampError().ExceptionalMessage(e, u"CZmStampBook.Class_Initialize");
        }
    }
    return Index();
}

// The base is initialised before the members, so ModuleOf() is read while objZmStamp still holds
// the object that is then moved away. objZmStamp must not be null.
StampBookFace::StampBookFace(ComPtr<CZmStamp> objZmStamp)
    : DispatchedObject(objZmStamp->ModuleOf(), nullptr), m_objZmStamp(std::move(objZmStamp))
{
}

StampBookFace::~StampBookFace()
{
    // Nothing to restore if SetupBy never succeeded or was given this face's own CZmStamp.
    if (!m_site || m_site == m_objZmStamp.Get())
        return;
    // The CZmStamp may be shared and outlive this face, so its book must not stay set up for the
    // other object. m_objSite still holds that object here, as members are destroyed after this
    // body. An exception must not leave a destructor.
    try {
        Book().Setup(m_objZmStamp.Get());
    } catch (const std::exception&) {
        // Only the engine's cached names stay those of the other object.
    }
}

HRESULT StampBookFace::LoadStampIndex()
{
    // The index holds only the list of stamps, so it is loaded without waiting for the fonts.
    return GuardedCall([&] { Index().LoadStampIndex(); });
}

HRESULT StampBookFace::SaveStampIndex()
{
    return GuardedCall([&] { Index().SaveStampIndex(); });
}

HRESULT StampBookFace::LoadStampData(bool* pbLoaded)
{
    // There are two results to check: the HRESULT tells of a raised failure, and *pbLoaded carries
    // the book's own answer.
    return GuardedOut(pbLoaded, [&] { return Book().LoadStampData(); });
}

HRESULT StampBookFace::SaveStampData(bool* pbSaved)
{
    return GuardedOut(pbSaved, [&] { return Book().SaveStampData(); });
}

HRESULT StampBookFace::get_SelectStamp(BSTR* pbstrLabel)
{
    return GuardedOut(pbstrLabel, [&] { return Index().SelectStamp(); });
}

HRESULT StampBookFace::put_SelectStamp(const BSTR& bstrLabel)
{
    // Unlike the getter, this goes through Book(), because choosing a stamp can lead to reading
    // it, and the fonts are due by then.
    return GuardedCall([&] { Book().SelectStamp(bstrLabel); });
}

HRESULT StampBookFace::get_StampIndexModify(bool* pbModify)
{
    return GuardedOut(pbModify, [&] { return Index().StampIndexModify(); });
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
    return GuardedOut(pbstrLabel, [&] { return Index().StampNames().BaseStampName(); });
}

HRESULT StampBookFace::get_StampNamesCount(std::int16_t* pnCount)
{
    // Count and names are both asked of m_objZmStamp, not of the name list that get_BaseStampName
    // and IsStampLabel use.
    return GuardedOut(pnCount, [&] { return m_objZmStamp->StampNamesCount(); });
}

HRESULT StampBookFace::get_StampNames(std::int16_t nIndex, BSTR* pbstrLabel)
{
    return GuardedOut(pbstrLabel, [&] { return m_objZmStamp->StampNames(nIndex); });
}

HRESULT StampBookFace::IsStampLabel(const BSTR& bstrLabel, bool* pbIs)
{
    // The base stamp's label counts as a stamp label too and is tested apart from the list's keys.
    return GuardedOut(pbIs, [&] {
        return Index().StampNames().IsBaseStampName(bstrLabel) || Index().StampNames().IsKeyUsed(bstrLabel);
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
    // Drawing the picture needs the fonts, hence Book().
    return GuardedCall([&] { Book().CreateStampImageFile(bstrPath); });
}

HRESULT StampBookFace::SaveUserData()
{
    return GuardedCall([&] { m_objZmStamp->SaveUserData(); });
}

HRESULT StampBookFace::get_StampEngine(_CZmStampEngine** ppEngine)
{
    return GuardedOut(ppEngine, [&]() -> _CZmStampEngine* {
        // The leading :: is needed because the member function StampEngineFace hides the class of
        // that name here. The new face also gets a ComPtr to this book, which the engine belongs
        // to. Its first reference goes to the caller.
        return new ::StampEngineFace(ModuleOf(), ComPtr<IUnknown>(static_cast<_CZmStampBook*>(this)), Book().StampEngine(),
                                     *m_objZmStamp);
    });
}

ComPtr<IDispatch> StampBookFace::StampEngineFace()
{
    _CZmStampEngine* engine = nullptr;
    // Going through the typed getter keeps the creation of the engine face in one place. The
    // result is checked before the pointer is used.
    dispatch_slots::Check(get_StampEngine(&engine));
    // Attach takes over the reference that came with the new object; adding another would leak it.
    return ComPtr<IDispatch>::Attach(engine);
}

ComPtr<IDispatch> StampBookFace::StampNamesFace()
{
    // Built like the engine face: :: reaches the class behind the member function's name, and
    // Attach takes the first reference.
    return ComPtr<IDispatch>::Attach(
        new ::StampNamesFace(ModuleOf(), ComPtr<IUnknown>(static_cast<_CZmStampBook*>(this)), Book().StampNames()));
}

void StampBookFace::SetupBy(IDispatch* objZmStamp)
{
    CZmStamp& site = CZmStamp::FromDispatch(objZmStamp);
    // The members below change only after this has succeeded, so if it throws, the destructor
    // still sees the previous site.
    Book().Setup(&site);
    // Keeps the other object alive for as long as the plain pointer m_site refers to it.
    m_objSite = ComPtr<IDispatch>(objZmStamp);
    m_site = &site;
}

namespace {

using F = StampBookFace;
using Text = std::u16string;
using I2 = std::int16_t;
using I4 = std::int32_t;
constexpr auto Get = DispatchAccess::Get;
constexpr auto Method = DispatchAccess::Method;

// Rows made with these two reach the book through Book(), so reading SelectStamp by name fetches
// the fonts first if they are due, while get_SelectStamp does not.
#define ZM_BOOK_PROP(id, Name, Type) ZM_ROW_PROP(id, Name, Type, self.Book())
#define ZM_BOOK_GET(id, Name, Type) ZM_ROW_GET(id, Name, Type, self.Book())

// The book's member set, identifiers in its order.
const DispatchRow<F> kRows[] = {
    {1, u"Setup", Method, [](F& f, DispatchCall& c) { f.SetupBy(c.Arg<ComPtr<IDispatch>>(0).Get()); }, {u"objZmStamp"}},
    ZM_ROW_ASK(2, StampFolderPath, Text, self.Book()),
    ZM_ROW_ASK1(3, NewStamp, Text, u"strNewStamp", bool, self.Book()),
    ZM_ROW_ASK1(4, CopyStamp, Text, u"strCopyStamp", bool, self.Book()),
    ZM_ROW_ASK1(5, RemoveStamp, Text, u"strRemoveStamp", bool, self.Book()),
    ZM_ROW_ASK1(6, RenameStamp, Text, u"strRenameStamp", bool, self.Book()),
    {7, u"StampEngine", Get, [](F& f, DispatchCall& c) { c.Return(Variant(f.StampEngineFace())); }, {}, VT_DISPATCH},
    ZM_BOOK_PROP(8, SelectStamp, Text),
    {9, u"StampNames", Get, [](F& f, DispatchCall& c) { c.Return(Variant(f.StampNamesFace())); }, {}, VT_DISPATCH},
    ZM_BOOK_PROP(10, StampIndexModify, bool),
    ZM_BOOK_PROP(11, StampModify, bool),
    ZM_BOOK_PROP(12, StampType, I2),
    ZM_BOOK_PROP(13, StampCaptionText, Text),
    ZM_BOOK_GET(14, StampCaptionView, Text),
    ZM_BOOK_PROP(15, StampDateText, Text),
    ZM_BOOK_GET(16, StampDateView, Text),
    ZM_BOOK_PROP(17, StampNameText, Text),
    ZM_BOOK_GET(18, StampNameView, Text),
    ZM_BOOK_PROP(19, StampCaptionFontAutoSize, bool),
    ZM_BOOK_PROP(20, StampDateFontAutoSize, bool),
    ZM_BOOK_PROP(21, StampNameFontAutoSize, bool),
    ZM_ROW_FONTS(22, StampCaptionFonts, self.Book()),
    ZM_ROW_FONT(23, StampDateFont, self.Book()),
    ZM_ROW_FONTS(24, StampNameFonts, self.Book()),
    ZM_BOOK_PROP(25, StampWidth, I2),
    ZM_BOOK_PROP(26, StampHeight, I2),
    ZM_BOOK_PROP(27, StampColor, I4),
    ZM_BOOK_PROP(28, UserCertifyIcon, bool),
    ZM_BOOK_PROP(29, FrameShape, I2),
    ZM_BOOK_PROP(30, FrameWidth, I2),
    ZM_BOOK_PROP(31, StampPicture, bool),
    ZM_BOOK_PROP(32, StampPictureFile, Text),
    ZM_BOOK_PROP(33, StampProtect, bool),
    ZM_BOOK_PROP(34, StampProtectPassword, Text),
    ZM_BOOK_PROP(35, StampProtectRowLock, bool),
    ZM_BOOK_PROP(36, StampVersionUp, bool),
    ZM_BOOK_PROP(37, StampVersionUpComment, Text),
    ZM_BOOK_GET(38, StampVersionUpCommentView, Text),
    ZM_BOOK_PROP(39, StampVersionUpProtect, bool),
    ZM_BOOK_PROP(40, StampVersionUpProtectPassword, Text),
    ZM_BOOK_PROP(41, StampApproval, bool),
    ZM_BOOK_PROP(42, StampApprovalKey, Text),
    ZM_BOOK_PROP(43, StampApprovalProgram, bool),
    ZM_BOOK_PROP(44, StampApprovalProgramName, Text),
    ZM_BOOK_PROP(45, StampApprovalProgramParameter, Text),
    ZM_BOOK_PROP(46, StampApprovalProgramWindowStyle, I2),
    ZM_BOOK_PROP(47, StampImageFormat, I4),
    ZM_BOOK_PROP(48, AttachNote, bool),
    ZM_BOOK_PROP(49, AttachNoteGroupName, Text),
    ZM_BOOK_PROP(50, AttachNotePersonalName, Text),
    ZM_BOOK_PROP(51, AttachNoteMemo, Text),
    ZM_ROW_FONT(52, AttachNoteFont, self.Book()),
    ZM_BOOK_PROP(53, AttachNoteColor, I4),
    ZM_BOOK_PROP(54, StampRotation, I2),
    ZM_BOOK_PROP(55, StampTrustID, Text),
    ZM_BOOK_PROP(56, StampTransparent, bool),
    ZM_BOOK_PROP(57, StampTransparentColor, I4),
    ZM_ROW_DO1(58, CreateStampImageFile, Text, u"strStampImageFile", self.Book()),
    ZM_ROW_DO(59, SaveStampIndex, self.Book()),
    ZM_ROW_DO(60, LoadStampIndex, self.Book()),
    ZM_ROW_ASK(61, SaveStampData, bool, self.Book()),
    ZM_ROW_DO(62, DoSaveStampData, self.Book()),
    ZM_ROW_ASK(63, LoadStampData, bool, self.Book()),
};

} // namespace

// Callers may keep the identifiers they have looked up, so existing rows must keep their numbers
// and new members need new ones.
const DispatchTable<StampBookFace>& StampBookFace::DispatchMembers()
{
    // Built at the first call and then shared by all faces; the language makes this initialisation
    // happen once even if threads race for it.
    static const DispatchTable<StampBookFace> table{{_CZmStampBook::iid, u"_CZmStampBook", u"The stamp book"}, kRows};
    return table;
}
