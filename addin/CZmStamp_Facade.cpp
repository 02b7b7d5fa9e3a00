// The settings facade: the user's settings and every setting of the selected
// stamp as properties of the add-in object, each forwarding to the user
// settings or the stamp book. No member traps: failures go to the caller.
#include "addin/CZmStamp.h"

#include "addin/hosts/IZmStampOpe.h"

#include "host/object_model/host_errors.h"
#include "platform/com/com_error.h"

#include <limits>

namespace {

constexpr char16_t kSource[] = u"CZmStamp";

// The lets of the enumerations hold 16-bit values.
std::int16_t Narrow(std::int32_t n)
{
    // Values from -32768 to 32767 pass. Without the test, 40000 would be stored as -25536; with it
    // the caller gets an overflow error, and since narrowing happens before the let is called, the
    // old setting stays.
    if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
        throw ComError(zm::host::kErrOverflow, u"Overflow", kSource);
    return static_cast<std::int16_t>(n);
}

} // namespace

// A property of the user settings or the stamp book, let and get.
#define ZM_FORWARD(target, Arg, Result, Name)                   \
    void CZmStamp::Name(Arg value) { target.Name(value); } \
    Result CZmStamp::Name() { return target.Name(); }

// The target is written as a call, so the settings object is looked up anew each time a generated
// member runs and no reference to it is kept.
#define ZM_USER(Type, Name) ZM_FORWARD(UserBook(), Type, Type, Name)
#define ZM_BOOK(Type, Name) ZM_FORWARD(StampBook(), Type, Type, Name)
// Texts need two types: the let takes a constant reference, while the get returns a string of its
// own.
#define ZM_USER_TEXT(Name) ZM_FORWARD(UserBook(), const std::u16string&, std::u16string, Name)
#define ZM_BOOK_TEXT(Name) ZM_FORWARD(StampBook(), const std::u16string&, std::u16string, Name)
#define ZM_BOOK_FONT(Name) ZM_FORWARD(StampBook(), const ComPtr<IFont>&, ComPtr<IFont>, Name)

// Each line defines two members: ZM_USER(bool, StampInline) gives a let that calls
// UserBook().StampInline(value) and a get that returns UserBook().StampInline(). Only plain
// pass-through pairs belong here; members that narrow, refresh, take an index or have no let are
// written out further down.
ZM_USER(bool, StampProtectConfirm)
ZM_USER(bool, StampVersionUpConfirm)
ZM_USER(bool, StampVersionUpProtectConfirm)
ZM_USER(bool, StampInline)
ZM_USER(bool, StampBehindText)
ZM_USER(bool, StampLog)
ZM_USER_TEXT(StampLogFolderPath)
ZM_USER_TEXT(StampLogFilePrefix)
ZM_USER_TEXT(StampLogFileDateFormat)
ZM_USER_TEXT(StampLogFileExt)
ZM_USER(bool, StampActionTargetClear)
ZM_USER(bool, StampActionPropertyConfirm)

ZM_BOOK(std::int16_t, StampWidth)
ZM_BOOK(std::int16_t, StampHeight)
ZM_BOOK(std::int32_t, StampColor)
ZM_BOOK(bool, UserCertifyIcon)
ZM_BOOK_TEXT(StampCaptionText)
ZM_BOOK_TEXT(StampDateText)
ZM_BOOK_TEXT(StampNameText)
ZM_BOOK(bool, StampCaptionFontAutoSize)
ZM_BOOK(bool, StampDateFontAutoSize)
ZM_BOOK(bool, StampNameFontAutoSize)
ZM_BOOK_FONT(StampDateFont)
ZM_BOOK(std::int16_t, FrameShape)
ZM_BOOK(std::int16_t, FrameWidth)
ZM_BOOK(bool, StampPicture)
ZM_BOOK_TEXT(StampPictureFile)
ZM_BOOK_TEXT(StampProtectPassword)
ZM_BOOK_TEXT(StampVersionUpComment)
ZM_BOOK_TEXT(StampVersionUpProtectPassword)
ZM_BOOK_TEXT(StampApprovalKey)
ZM_BOOK(bool, StampApprovalProgram)
ZM_BOOK_TEXT(StampApprovalProgramName)
ZM_BOOK_TEXT(StampApprovalProgramParameter)
ZM_BOOK(std::int16_t, StampApprovalProgramWindowStyle)
ZM_BOOK(std::int32_t, StampImageFormat)
ZM_BOOK(bool, AttachNote)
ZM_BOOK_TEXT(AttachNoteGroupName)
ZM_BOOK_TEXT(AttachNotePersonalName)
ZM_BOOK_TEXT(AttachNoteMemo)
ZM_BOOK_FONT(AttachNoteFont)
ZM_BOOK(std::int32_t, AttachNoteColor)
ZM_BOOK(std::int16_t, StampRotation)

#undef ZM_BOOK_FONT
#undef ZM_BOOK_TEXT
#undef ZM_USER_TEXT
#undef ZM_BOOK
#undef ZM_USER
#undef ZM_FORWARD

void CZmStamp::StampHorzPosition(std::int32_t n) { UserBook().StampHorzPosition(Narrow(n)); }
std::int16_t CZmStamp::StampHorzPosition() { return UserBook().StampHorzPosition(); }
void CZmStamp::StampVertPosition(std::int32_t n) { UserBook().StampVertPosition(Narrow(n)); }
std::int16_t CZmStamp::StampVertPosition() { return UserBook().StampVertPosition(); }
// The type belongs to the selected stamp and goes to the stamp book, whereas the two positions
// above are user settings.
void CZmStamp::StampType(std::int32_t n) { StampBook().StampType(Narrow(n)); }
std::int16_t CZmStamp::StampType() { return StampBook().StampType(); }

std::int16_t CZmStamp::StampNamesCount() { return StampBook().StampNames().Count(); }
// The index goes to the collection unchanged, and the answer is the item's label name.
std::u16string CZmStamp::StampNames(std::int16_t nIndex) { return StampBook().StampNames().Item(nIndex)->LabelName(); }
// Reads the book's current selection. There is no let: the selection is changed through the
// SelectStamp method.
std::u16string CZmStamp::StampName() { return StampBook().SelectStamp(); }

std::u16string CZmStamp::StampCaptionView() { return StampBook().StampCaptionView(); }
std::u16string CZmStamp::StampDateView() { return StampBook().StampDateView(); }
std::u16string CZmStamp::StampNameView() { return StampBook().StampNameView(); }

// Written out by hand because the forwarding macro has room for one argument only.
void CZmStamp::StampCaptionFonts(std::int16_t nIndex, const ComPtr<IFont>& fnt) { StampBook().StampCaptionFonts(nIndex, fnt); }
ComPtr<IFont> CZmStamp::StampCaptionFonts(std::int16_t nIndex) { return StampBook().StampCaptionFonts(nIndex); }
void CZmStamp::StampNameFonts(std::int16_t nIndex, const ComPtr<IFont>& fnt) { StampBook().StampNameFonts(nIndex, fnt); }
ComPtr<IFont> CZmStamp::StampNameFonts(std::int16_t nIndex) { return StampBook().StampNameFonts(nIndex); }

// The shared let of the five switches that affect the stamp icon. Getter and setter come as member
// pointers, so the comparison and the refreshes are kept in one place.
void CZmStamp::LetWithRefresh(bool (CZmStampBook::*get)() const, void (CZmStampBook::*let)(bool), bool value)
{
    // Setting a switch to the value it already has ends here: with StampApproval already true,
    // setting true neither writes nor redraws.
    if ((StampBook().*get)() == value)
        return;
    (StampBook().*let)(value);
    // The refreshes follow the let, so they run with the new value in place; if the let raises,
    // neither is reached.
    ToolBar_RefreshStampIcon();
    // Does nothing until the property dialog has been built, so the switches can be set before
    // that.
    PropertyStamp_RefreshStampIcon();
}

// Both arguments name the same overloaded member; the parameter types of LetWithRefresh select the
// constant getter for the first and the bool setter for the second.
void CZmStamp::StampProtect(bool b) { LetWithRefresh(&CZmStampBook::StampProtect, &CZmStampBook::StampProtect, b); }
bool CZmStamp::StampProtect() { return StampBook().StampProtect(); }
void CZmStamp::StampProtectRowLock(bool b)
{
    LetWithRefresh(&CZmStampBook::StampProtectRowLock, &CZmStampBook::StampProtectRowLock, b);
}
bool CZmStamp::StampProtectRowLock() { return StampBook().StampProtectRowLock(); }
void CZmStamp::StampVersionUp(bool b) { LetWithRefresh(&CZmStampBook::StampVersionUp, &CZmStampBook::StampVersionUp, b); }
bool CZmStamp::StampVersionUp() { return StampBook().StampVersionUp(); }
void CZmStamp::StampVersionUpProtect(bool b)
{
    LetWithRefresh(&CZmStampBook::StampVersionUpProtect, &CZmStampBook::StampVersionUpProtect, b);
}
bool CZmStamp::StampVersionUpProtect() { return StampBook().StampVersionUpProtect(); }
void CZmStamp::StampApproval(bool b) { LetWithRefresh(&CZmStampBook::StampApproval, &CZmStampBook::StampApproval, b); }
bool CZmStamp::StampApproval() { return StampBook().StampApproval(); }

// Both are read, the stamp's switch first.
bool CZmStamp::StampProtectOpe()
{
    const bool bStamp = StampBook().StampProtect();
    // Kept in a local so that the host is asked even when the stamp's switch is off. Folding it
    // into the && would skip the call, and with it any error it raises.
    const bool bHost = ConnectedOpe(u"StampProtectOpe").IsEnabledStampProtect();
    return bStamp && bHost;
}

bool CZmStamp::StampVersionUpOpe()
{
    const bool bStamp = StampBook().StampVersionUp();
    // With the switch on and the host answering false, the result is false: both must agree.
    const bool bHost = ConnectedOpe(u"StampVersionUpOpe").IsEnabledStampVersionUp();
    return bStamp && bHost;
}

bool CZmStamp::StampVersionUpProtectOpe()
{
    const bool bStamp = StampBook().StampVersionUpProtect();
    // Same order as in the two members above, so a failure reading the stamp book is raised before
    // the host is asked.
    const bool bHost = ConnectedOpe(u"StampVersionUpProtectOpe").IsEnabledStampVersionUpProtect();
    return bStamp && bHost;
}
