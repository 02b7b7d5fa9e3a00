/*
 * Keeps a list of named stamps and edits the selected one through one engine object. The names
 * live in CZmStampNames, most settings in the engine, and the protection, version and approval
 * settings in the book itself. Changing the selection saves the old stamp's settings before the
 * name moves on, except on removal. m_bStampModify marks changed settings and m_bStampIndexModify
 * a changed list or selection. The helper objects are built on first use, so reach them through
 * StampEngine(), StampNames() and FileSystem(), not through the members, which may still be null.
 */
#include "stampbook/CZmStampBook.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/modZmStamp.h"

#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"

namespace {

constexpr char16_t kInitializeLocation[] = u"CZmStampBook.Class_Initialize";
constexpr char16_t kSource[] = u"CZmStampBook";
constexpr char16_t kDefaultVersionUpComment[] = u"*";
constexpr char16_t kViewSeparator[] = u", ";

// Engine lets compare first: only a real change marks the stamp.
template <typename T>
bool Differs(const T& present, const T& value)
{
    return !(present == value);
}

// Callers get a clone, so changing a font they were given does not alter the engine's font behind
// m_bStampModify. The font must not be null, as it is dereferenced unchecked.
ComPtr<IFont> CopyOf(const ComPtr<IFont>& font)
{
    ComPtr<IFont> copy;
    ThrowIfFailed(font->Clone(copy.Put()), kSource);
    return copy;
}

} // namespace

// Starts on the base stamp with default settings; LoadStampData is not called here.
// InitStampProperty leaves both flags alone, so a new book counts as unchanged.
CZmStampBook::CZmStampBook(EngineFactory makeEngine) : m_makeEngine(std::move(makeEngine))
{
    try {
        m_strSelectStamp = StampNames().BaseStampName();
        m_bStampIndexModify = false;
        m_bStampModify = false;
        InitStampProperty();
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kInitializeLocation);
    }
}

// Does not call SaveStampData: pending changes have to be saved before the book is destroyed.
CZmStampBook::~CZmStampBook() = default;

void CZmStampBook::Setup(IZmStampEngineSite* objZmStamp)
{
    m_objZmStamp = objZmStamp;
    StampEngine().Setup(objZmStamp);
}

std::u16string CZmStampBook::StampFolderPath()
{
    return pub_GetUserDataFolder();
}

CZm_FileSystem& CZmStampBook::FileSystem()
{
    if (!m_objFileSystem)
        m_objFileSystem = std::make_unique<CZm_FileSystem>();
    return *m_objFileSystem;
}

CZmStampEngine& CZmStampBook::StampEngine()
{
    // The factory given to the constructor decides which engine is used, and without one a plain
    // CZmStampEngine is made. The engine is kept for later calls, because it holds the selected
    // stamp's settings.
    if (!m_objStampEngine)
        m_objStampEngine = m_makeEngine ? m_makeEngine() : std::make_unique<CZmStampEngine>();
    return *m_objStampEngine;
}

CZmStampNames& CZmStampBook::StampNames()
{
    if (!m_objStampNames) {
        m_objStampNames = std::make_unique<CZmStampNames>();
        // A fresh entity name must not take over a data file left on disk.
        m_objStampNames->SetEntityFileTest([this](const std::u16string& strEntityName) {
            return FileSystem().IsThereFile(GetStampDataFilePath(strEntityName));
        });
    }
    return *m_objStampNames;
}

// Resets the engine's settings and the book's own together; resetting one half would mix two
// stamps. It does not raise m_bStampModify, so a caller that wants the defaults on disk must write
// them itself, as AddStamp does.
void CZmStampBook::InitStampProperty()
{
    StampEngine().InitProp();
    m_bStampProtect = false;
    m_strStampProtectPassword.clear();
    m_bStampProtectRowLock = false;
    m_bStampVersionUp = false;
    m_strStampVersionUpComment = kDefaultVersionUpComment;
    m_bStampVersionUpProtect = false;
    m_strStampVersionUpProtectPassword.clear();
    m_bStampApproval = true;
    m_strStampApprovalKey.clear();
    m_bStampApprovalProgram = false;
    m_strStampApprovalProgramName.clear();
    m_strStampApprovalProgramParameter.clear();
    m_nStampApprovalProgramWindowStyle = 1;
    m_nStampRotation = 0;
    m_strStampTrustID.clear();
    m_bStampTransparent = true;
    m_nStampTransparentColor = 0xFFFFFF;
}

void CZmStampBook::SelectStamp(const std::u16string& strStampName)
{
    CZmStampNames& names = StampNames();
    // An unknown name is ignored without a report, and the present selection stays.
    if (!names.IsBaseStampName(strStampName) && !names.IsKeyUsed(strStampName))
        return;
    // Must come before the name changes: the data file follows the selected stamp, so a later save
    // would put the old stamp's settings into the new stamp's file.
    SaveStampData();
    m_strSelectStamp = strStampName;
    m_bStampIndexModify = true;
    LoadStampData();
}

bool CZmStampBook::NewStamp(const std::u16string& strNewStamp)
{
    return AddStamp(strNewStamp, true);
}

// Without the reset, the engine and the book keep their values, so the new stamp starts with the
// selected stamp's present settings, recent edits included.
bool CZmStampBook::CopyStamp(const std::u16string& strCopyStamp)
{
    return AddStamp(strCopyStamp, false);
}

// Shared by NewStamp and CopyStamp. With A selected and edited, NewStamp(B) lists B, saves A, sets
// the defaults, selects B and writes B's file. An empty, base or used name returns false before
// anything has changed.
bool CZmStampBook::AddStamp(const std::u16string& strStampName, bool bReset)
{
    CZmStampNames& names = StampNames();
    if (strStampName.empty() || names.IsBaseStampName(strStampName) || names.IsKeyUsed(strStampName))
        return false;
    std::u16string strEntityName;
    if (!names.AddItem(strStampName, strEntityName))
        return false;
    m_bStampIndexModify = true;
    // Saves the old stamp while it is still selected; after the reset its pending edits would be
    // gone.
    SaveStampData();
    if (bReset)
        InitStampProperty();
    m_strSelectStamp = strStampName;
    // The new stamp's file is new: nothing unreadable stands in its place.
    m_bStampDataUnreadable = false;
    // Called directly, since neither the reset nor a copy raises m_bStampModify to show that there
    // is something to write.
    DoSaveStampData();
    return true;
}

// Works on the selected stamp, changing its list entry and the selection; its settings stay in the
// engine and are neither saved nor loaded here. The tests cover the new name, and whether the
// selected stamp may be renamed is left to names.Rename.
bool CZmStampBook::RenameStamp(const std::u16string& strRenameStamp)
{
    CZmStampNames& names = StampNames();
    if (strRenameStamp.empty() || names.IsBaseStampName(strRenameStamp) || names.IsKeyUsed(strRenameStamp) ||
        strRenameStamp == m_strSelectStamp)
        return false;
    if (!names.Rename(m_strSelectStamp, strRenameStamp))
        return false;
    m_bStampIndexModify = true;
    m_strSelectStamp = strRenameStamp;
    return true;
}

// Returns true once the entry is out of the list, even if deleting the file or loading the base
// stamp then fails. The steps after that have their own try blocks, so a ComError in one does not
// stop the next.
bool CZmStampBook::RemoveStamp(const std::u16string& strRemoveStamp)
{
    CZmStampNames& names = StampNames();
    // Removing deletes the selected stamp's data file, so any other label
    // would leave its own file behind and delete the wrong one.
    if (names.IsBaseStampName(strRemoveStamp) || !zm::text::EqualsIgnoreCase(strRemoveStamp, m_strSelectStamp))
        return false;
    std::u16string strDataFile;
    try {
        // Taken while the stamp is still listed and selected; once the selection moves, the same
        // call would speak of another stamp.
        strDataFile = GetStampDataFilePath();
    } catch (const ComError&) {
        // Without its path the file cannot be deleted; the entry still goes.
    }
    // Comes before the deletion, so a refused removal leaves the data file in place.
    if (!names.Remove(strRemoveStamp))
        return false;
    m_bStampIndexModify = true;
    try {
        // An exact file name: the deletion is never widened to a pattern.
        if (!strDataFile.empty() && FileSystem().IsThereFile(strDataFile))
            FileSystem().FS().DeleteFile(strDataFile);
    } catch (const ComError&) {
        // A file that cannot be deleted stays; the stamp is gone from the list.
    }
    try {
        // Unlike SelectStamp, this does not save first: the settings belong to the removed stamp,
        // and its pending edits are dropped with it. The unreadable mark was about that stamp's
        // file, so it is cleared before the base stamp is loaded.
        m_strSelectStamp = names.BaseStampName();
        m_bStampDataUnreadable = false;
        LoadStampData();
    } catch (const ComError&) {
        // The base stamp is selected with the settings it could be given.
    }
    return true;
}

// The getters hand out clones, so a font that is read and set back unchanged arrives as a
// different object. CZm_Font::IsEqual therefore decides whether it counts as a change. The target
// is the engine's own object, altered in place.
void CZmStampBook::LetFont(CZm_Font& target, const ComPtr<IFont>& fntFont)
{
    if (target.IsEqual(fntFont))
        return;
    target.Font(fntFont);
    m_bStampModify = true;
}

// Relies on the engine's getter and setter sharing one name. Setting a width of 30 over 30 does
// nothing, while 31 is stored and marks the stamp. The flag follows the setter, so a setter that
// throws does not raise it. The value is evaluated twice, so pass an expression without side
// effects.
#define ZM_ENGINE_LET(member, value)                                                                                 \
    do {                                                                                                             \
        CZmStampEngine& engine = StampEngine();                                                                      \
        if (Differs(engine.member(), value)) {                                                                       \
            engine.member(value);                                                                                    \
            m_bStampModify = true;                                                                                   \
        }                                                                                                            \
    } while (false)

void CZmStampBook::StampType(std::int16_t nValue)
{
    // Differs takes two values of one type, so the number is cast to the engine's enumeration
    // before the comparison.
    ZM_ENGINE_LET(StampType, static_cast<ImpreskType>(nValue));
}
std::int16_t CZmStampBook::StampType()
{
    return static_cast<std::int16_t>(StampEngine().StampType());
}
void CZmStampBook::StampCaptionText(const std::u16string& strValue)
{
    ZM_ENGINE_LET(StampCaptionText, strValue);
}
std::u16string CZmStampBook::StampCaptionText()
{
    return StampEngine().StampCaptionText();
}
// The views have no setters here; StampVersionUpCommentView joins the three of them.
std::u16string CZmStampBook::StampCaptionView()
{
    return StampEngine().StampCaptionView();
}
void CZmStampBook::StampDateText(const std::u16string& strValue)
{
    ZM_ENGINE_LET(StampDateText, strValue);
}
std::u16string CZmStampBook::StampDateText()
{
    return StampEngine().StampDateText();
}
std::u16string CZmStampBook::StampDateView()
{
    return StampEngine().StampDateView();
}
void CZmStampBook::StampNameText(const std::u16string& strValue)
{
    ZM_ENGINE_LET(StampNameText, strValue);
}
std::u16string CZmStampBook::StampNameText()
{
    return StampEngine().StampNameText();
}
std::u16string CZmStampBook::StampNameView()
{
    return StampEngine().StampNameView();
}
void CZmStampBook::StampCaptionFontAutoSize(bool bValue)
{
    ZM_ENGINE_LET(StampCaptionFontAutoSize, bValue);
}
bool CZmStampBook::StampCaptionFontAutoSize()
{
    return StampEngine().StampCaptionFontAutoSize();
}
void CZmStampBook::StampDateFontAutoSize(bool bValue)
{
    // The engine names this setting AutoScale for the date and the name, but AutoSize for the
    // caption.
    ZM_ENGINE_LET(StampDateFontAutoScale, bValue);
}
bool CZmStampBook::StampDateFontAutoSize()
{
    return StampEngine().StampDateFontAutoScale();
}
void CZmStampBook::StampNameFontAutoSize(bool bValue)
{
    ZM_ENGINE_LET(StampNameFontAutoScale, bValue);
}
bool CZmStampBook::StampNameFontAutoSize()
{
    return StampEngine().StampNameFontAutoScale();
}
void CZmStampBook::StampCaptionFonts(std::int16_t nIndex, const ComPtr<IFont>& fntFont)
{
    // The index goes to the engine unchecked, so its valid range is the engine's to decide.
    LetFont(StampEngine().StampCaptionFontsCool(nIndex), fntFont);
}
ComPtr<IFont> CZmStampBook::StampCaptionFonts(std::int16_t nIndex)
{
    return CopyOf(StampEngine().StampCaptionFonts(nIndex));
}
void CZmStampBook::StampDateFont(const ComPtr<IFont>& fntFont)
{
    LetFont(StampEngine().StampDateFontObject(), fntFont);
}
ComPtr<IFont> CZmStampBook::StampDateFont()
{
    return CopyOf(StampEngine().StampDateFont());
}
void CZmStampBook::StampNameFonts(std::int16_t nIndex, const ComPtr<IFont>& fntFont)
{
    LetFont(StampEngine().StampNameFontsCool(nIndex), fntFont);
}
ComPtr<IFont> CZmStampBook::StampNameFonts(std::int16_t nIndex)
{
    return CopyOf(StampEngine().StampNameFonts(nIndex));
}
void CZmStampBook::StampWidth(std::int16_t nValue)
{
    ZM_ENGINE_LET(StampWidth, nValue);
}
std::int16_t CZmStampBook::StampWidth()
{
    return StampEngine().StampWidth();
}
void CZmStampBook::StampHeight(std::int16_t nValue)
{
    ZM_ENGINE_LET(StampHeight, nValue);
}
std::int16_t CZmStampBook::StampHeight()
{
    return StampEngine().StampHeight();
}
void CZmStampBook::StampColor(std::int32_t nValue)
{
    // The stamp's colour is the engine's ForeColor; the note has a separate colour.
    ZM_ENGINE_LET(ForeColor, nValue);
}
std::int32_t CZmStampBook::StampColor()
{
    return StampEngine().ForeColor();
}
void CZmStampBook::UserCertifyIcon(bool bValue)
{
    ZM_ENGINE_LET(UserCertifyIcon, bValue);
}
bool CZmStampBook::UserCertifyIcon()
{
    return StampEngine().UserCertifyIcon();
}
void CZmStampBook::FrameShape(std::int16_t nValue)
{
    ZM_ENGINE_LET(FrameShape, static_cast<ImpreskFrame>(nValue));
}
std::int16_t CZmStampBook::FrameShape()
{
    return static_cast<std::int16_t>(StampEngine().FrameShape());
}
void CZmStampBook::FrameWidth(std::int16_t nValue)
{
    ZM_ENGINE_LET(FrameWidth, nValue);
}
std::int16_t CZmStampBook::FrameWidth()
{
    return StampEngine().FrameWidth();
}
void CZmStampBook::StampPicture(bool bValue)
{
    ZM_ENGINE_LET(StampPicture, bValue);
}
bool CZmStampBook::StampPicture()
{
    return StampEngine().StampPicture();
}
void CZmStampBook::StampPictureFile(const std::u16string& strValue)
{
    ZM_ENGINE_LET(StampPictureFile, strValue);
}
std::u16string CZmStampBook::StampPictureFile()
{
    return StampEngine().StampPictureFile();
}
void CZmStampBook::StampImageFormat(std::int32_t nValue)
{
    ZM_ENGINE_LET(StampImageFormat, static_cast<ImpreskData>(nValue));
}
std::int32_t CZmStampBook::StampImageFormat()
{
    return StampEngine().StampImageFormat();
}
void CZmStampBook::AttachNote(bool bValue)
{
    ZM_ENGINE_LET(AttachNote, bValue);
}
bool CZmStampBook::AttachNote()
{
    return StampEngine().AttachNote();
}
void CZmStampBook::AttachNoteGroupName(const std::u16string& strValue)
{
    ZM_ENGINE_LET(AttachNoteGroupName, strValue);
}
std::u16string CZmStampBook::AttachNoteGroupName()
{
    return StampEngine().AttachNoteGroupName();
}
void CZmStampBook::AttachNotePersonalName(const std::u16string& strValue)
{
    ZM_ENGINE_LET(AttachNotePersonalName, strValue);
}
std::u16string CZmStampBook::AttachNotePersonalName()
{
    return StampEngine().AttachNotePersonalName();
}
void CZmStampBook::AttachNoteMemo(const std::u16string& strValue)
{
    ZM_ENGINE_LET(AttachNoteMemo, strValue);
}
std::u16string CZmStampBook::AttachNoteMemo()
{
    return StampEngine().AttachNoteMemo();
}
void CZmStampBook::AttachNoteFont(const ComPtr<IFont>& fntFont)
{
    LetFont(StampEngine().AttachNoteFontObject(), fntFont);
}
ComPtr<IFont> CZmStampBook::AttachNoteFont()
{
    return CopyOf(StampEngine().AttachNoteFont());
}
void CZmStampBook::AttachNoteColor(std::int32_t nValue)
{
    ZM_ENGINE_LET(AttachNoteColor, nValue);
}
std::int32_t CZmStampBook::AttachNoteColor()
{
    return StampEngine().AttachNoteColor();
}

#undef ZM_ENGINE_LET

std::u16string CZmStampBook::StampVersionUpCommentView()
{
    // The default comment * stands for a composed line: the views A, B and C give "A, B, C". An
    // empty view keeps its separators, as in "A, , C". Any other comment is returned as it is, an
    // empty one too.
    if (m_strStampVersionUpComment != kDefaultVersionUpComment)
        return m_strStampVersionUpComment;
    return StampCaptionView() + kViewSeparator + StampDateView() + kViewSeparator + StampNameView();
}

// The engine works from the settings it holds now, so edits that have not been saved count as
// well.
void CZmStampBook::CreateStampImageFile(const std::u16string& strStampImageFile)
{
    StampEngine().CreateStampImageFile(strStampImageFile);
}
