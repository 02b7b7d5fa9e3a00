/*
 * Holds one user's stamping preferences and carries them between memory and a file of keys and
 * values in the user data folder. A single list of settings, each row pairing a key with a field,
 * is expanded twice: once to match lines while loading and once to write them while saving, so the
 * two cannot drift apart. Construction supplies the log defaults, and Load then overlays whatever
 * the file holds. Three flags link Load and Save: whether there are changes, whether a file has
 * been opened or written, and whether an existing one failed to open. The log file's path is built
 * from the settings on request.
 */
#include "stampbook/CZmStampBookUser.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/key_value_file.h"
#include "stampbook/modZmStamp.h"

#include "platform/com/com_error.h"
#include "platform/com/module_file.h"
#include "platform/com/variant.h"
#include "platform/fso/native_path.h"
#include "platform/ole/var_format.h"
#include "platform/system/clock.h"
#include "platform/text/utf.h"

#include <exception>
#include <string>

namespace {

constexpr char16_t kInitializeLocation[] = u"CZmStampBookUser.Class_Initialize";
constexpr char16_t kLoadLocation[] = u"CZmStampBookUser.Load";
constexpr char16_t kSaveLocation[] = u"CZmStampBookUser.Save";
constexpr char16_t kLogPathSource[] = u"CZmStampBookUser.StampLogFilePath";
constexpr char16_t kSettingsFileName[] = u"#ZmStamp.USR";
constexpr char16_t kDateFormatFileName[] = u"#ZmStamp.DF0";
constexpr char16_t kDefaultLogPrefix[] = u"#ZmStamp.Log";
constexpr char16_t kDefaultLogDateFormat[] = u"yyyy.mm";
constexpr char16_t kDefaultLogExt[] = u"txt";
constexpr char16_t kTrue[] = u"True";
constexpr char16_t kFalse[] = u"False";

// The folder of the add-in file, where the stamp log goes by default; the
// per-user data folder when the add-in's folder cannot take files.
std::u16string DefaultLogFolder()
{
    // The address of this function identifies the module that contains this code, so the path is
    // the add-in's own and not that of the program hosting it.
    const std::u16string file = ModuleFile::PathOfU16(reinterpret_cast<const void*>(&DefaultLogFolder));
    // The module path is split at "/" and only then turned into the form the file system class
    // takes. A path without any "/" has no folder to test and goes straight to the data folder.
    const std::size_t slash = file.find_last_of(u'/');
    if (slash != std::u16string::npos) {
        const std::u16string folder = zm::fso::SystemPath(zm::text::ToUtf8(file.substr(0, slash)));
        // Not writable here (an installed library): the data folder takes the log.
        if (zm::fso::FileSystemObject().CanCreateFilesIn(folder))
            return folder;
    }
    return pub_GetUserDataFolder();
}

} // namespace

CZmStampBookUser::CZmStampBookUser()
{
    try {
        m_strStampLogFilePrefix = kDefaultLogPrefix;
        m_strStampLogFileDateFormat = kDefaultLogDateFormat;
        m_strStampLogFileExt = kDefaultLogExt;
        // This step comes last because it has to look at the file system: if it throws, the three
        // parts of the log file name already have their defaults and only the folder is left
        // unset.
        m_strStampLogFolderPath = DefaultLogFolder();
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kInitializeLocation);
    }
}

// Nothing is saved on destruction; changes that were not passed to Save are lost.
CZmStampBookUser::~CZmStampBookUser() = default;

// Made on first use and then kept, so later calls share one object. The caller gets a reference
// and must not delete it.
CZm_FileSystem& CZmStampBookUser::FileSystem()
{
    if (!m_objFileSystem)
        m_objFileSystem = std::make_unique<CZm_FileSystem>();
    return *m_objFileSystem;
}

std::u16string CZmStampBookUser::DateFormatFilePath()
{
    // The separator is added here, so this counts on the folder coming back without a closing one.
    return pub_GetUserDataFolder() + u"\\" + kDateFormatFileName;
}

std::u16string CZmStampBookUser::SettingsFilePath()
{
    return pub_GetUserDataFolder() + u"\\" + kSettingsFileName;
}

CZmStampPictureFiles& CZmStampBookUser::StampPictureFiles()
{
    if (!m_objStampPictureFiles)
        m_objStampPictureFiles = std::make_unique<CZmStampPictureFiles>();
    return *m_objStampPictureFiles;
}

// Works the path out anew on each call, so the name follows the current date. With the default
// parts, a day in March 2024 gives "#ZmStamp.Log.2024.03.txt", and April starts another file.
// Errors are thrown to the caller, unlike in Load and Save, which show them.
std::u16string CZmStampBookUser::StampLogFilePath()
{
    std::u16string folder = m_strStampLogFolderPath;
    // The empty test must stay first, because back() on an empty string is undefined.
    if (folder.empty() || folder.back() != u'\\')
        folder += u'\\';
    std::u16string date;
    // The two week settings are fixed here; they matter only to patterns that ask for a weekday or
    // week number. A pattern that cannot be formatted throws, so no name is made without its date.
    ThrowIfFailed(VarFormatDate(zm::system::Clock::Current()->NowDate(), m_strStampLogFileDateFormat,
                                VARFORMAT_FIRST_DAY_SUNDAY, VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST, date),
                  kLogPathSource);
    const std::u16string name = m_strStampLogFilePrefix + u"." + date + u"." + m_strStampLogFileExt;
    // The name comes from settings the user types; it must not reach into
    // another folder, nor make the log write where the folder does not say.
    if (!pub_IsPlainFileName(name))
        throw ComError(E_INVALIDARG,
                       u"The stamp log file name made from the prefix, the date pattern and the extension "
                       u"is not a plain file name (it holds a folder separator or a way up). "
                       u"Change them in the user settings.",
                       kLogPathSource);
    return folder + name;
}

void CZmStampBookUser::Load()
{
    std::unique_ptr<zm::fso::TextStream> stream;
    try {
        const std::u16string path = SettingsFilePath();
        // A missing file is no error: the fields keep their values, and m_bFileTouched is not set,
        // which lets Save create the file even if nothing was changed.
        if (FileSystem().IsThereFile(path)) {
            try {
                stream = FileSystem().FS().OpenTextFile(path);
            } catch (const ComError&) {
                // Set only when a file that exists fails to open. Save reads this flag before
                // replacing anything; the rethrow lets the outer handler show the error.
                m_bFileUnreadable = true;
                throw;
            }
            m_bFileTouched = true;
            m_bFileUnreadable = false;
        }
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kLoadLocation);
    }
    // Without a stream, after a missing file or a failed open, the fields stay as they were. A key
    // absent from the file likewise leaves its field alone.
    if (stream)
        KeyValueFile::Read(*stream, [this](const std::u16string& key, const std::u16string& value) {
            ReadLine(key, value);
        });
    // The fields now count as unchanged. This also drops the mark of changes made before Load,
    // even if no file was read.
    m_bModify = false;
}

// The settings in the order of the file.
#define ZM_USER_SETTINGS(X)                                                                                          \
    X(u"StampProtectConfirm", Boolean, m_bStampProtectConfirm)                                                       \
    X(u"StampVersionUpConfirm", Boolean, m_bStampVersionUpConfirm)                                                   \
    X(u"StampVersionUpProtectConfirm", Boolean, m_bStampVersionUpProtectConfirm)                                     \
    X(u"StampInline", Boolean, m_bStampInline)                                                                       \
    X(u"BehindText", Boolean, m_bBehindText)                                                                         \
    X(u"StampHorzPosition", Position, m_nStampHorzPosition)                                                          \
    X(u"StampVertPosition", Position, m_nStampVertPosition)                                                          \
    X(u"StampLog", Boolean, m_bStampLog)                                                                             \
    X(u"StampLogFolderPath", Text, m_strStampLogFolderPath)                                                          \
    X(u"StampLogFilePrefix", Text, m_strStampLogFilePrefix)                                                          \
    X(u"StampLogFileDateFormat", Text, m_strStampLogFileDateFormat)                                                  \
    X(u"StampLogFileExt", Text, m_strStampLogFileExt)                                                                \
    X(u"StampActionTargetClear", Boolean, m_bStampActionTargetClear)                                                 \
    X(u"StampActionPropertyConfirm", Boolean, m_bStampActionPropertyConfirm)                                         \
    X(u"IgnoreErrorBuildToolbar", Boolean, m_bIgnoreErrorBuildToolbar)                                               \
    X(u"SkipBuildToolbar", Boolean, m_bSkipBuildToolbar)                                                             \
    X(u"ReadOnlyCheck", Boolean, m_bReadOnlyCheck)                                                                   \
    X(u"StampOutOfPos01", Boolean, m_bStampOutOfPos01)                                                               \
    X(u"EditFlagUserOption", Boolean, m_bEditFlags[0])                                                               \
    X(u"EditFlagUserOptionAddInfo", Boolean, m_bEditFlags[1])                                                        \
    X(u"EditFlagSmartTag", Boolean, m_bEditFlags[2])                                                                 \
    X(u"EditFlagDesign", Boolean, m_bEditFlags[3])                                                                   \
    X(u"EditFlagDesignSlider", Boolean, m_bEditFlags[4])                                                             \
    X(u"EditFlagDesignStampPicture", Boolean, m_bEditFlags[5])                                                       \
    X(u"EditFlagSecurety", Boolean, m_bEditFlags[6])                                                                 \
    X(u"EditFlagStampOption", Boolean, m_bEditFlags[7])                                                              \
    X(u"EditFlagStampName", Boolean, m_bEditFlags[8])                                                                \
    X(u"EditFlagStampNameSelector", Boolean, m_bEditFlags[9])                                                        \
    X(u"EditFlagTBStampButton", Boolean, m_bEditFlags[10])                                                           \
    X(u"EditFlagTBDocPropButton", Boolean, m_bEditFlags[11])                                                         \
    X(u"EditFlagTBStampInfoButton", Boolean, m_bEditFlags[12])                                                       \
    X(u"EditFlagTBProtectButton", Boolean, m_bEditFlags[13])                                                         \
    X(u"DocPropAddInfoTypes", Text, m_strDocPropAddInfoTypes)                                                        \
    X(u"NetworkAdapterName", Text, m_strNetworkAdapterName)                                                          \
    X(u"NetworkAdapterMAC", Text, m_strNetworkAdapterMAC)

namespace {

void Read(bool& field, const std::u16string& value)
{
    // Which overload runs depends on the type of the field in the settings list, so a setting of a
    // new type needs both a Read and a Write for it.
    field = Variant(value).ToBool();
}
void Read(std::int16_t& field, const std::u16string& value)
{
    field = Variant(value).ToInt16();
}
void Read(std::u16string& field, const std::u16string& value)
{
    field = value;
}
std::u16string Write(bool field)
{
    return field ? kTrue : kFalse;
}
std::u16string Write(std::int16_t field)
{
    // std::to_string gives narrow text, which holds only digits and perhaps a minus sign, so the
    // conversion loses nothing.
    return zm::text::FromUtf8(std::to_string(field));
}
// Hands back the field itself without a copy; the result is good only while the field lives and is
// unchanged.
const std::u16string& Write(const std::u16string& field)
{
    return field;
}

} // namespace

void CZmStampBookUser::ReadLine(const std::u16string& strKey, const std::u16string& strValue)
{
#define ZM_READ(key, kind, field)                                                                                    \
    if (strKey == key) {                                                                                             \
        Read(field, strValue);                                                                                       \
        return;                                                                                                      \
    }
    // Becomes one comparison per row, tried in list order with an exact, case-sensitive match. An
    // unknown key falls through and changes nothing. If a key is handed over twice, the later
    // value wins.
    ZM_USER_SETTINGS(ZM_READ)
#undef ZM_READ
}

void CZmStampBookUser::Save()
{
    try {
        // Skips the write only if nothing changed and a file has already been opened or written.
        // On a first run m_bFileTouched is still false, so the defaults are written out.
        if (!m_bModify && m_bFileTouched)
            return;
        const std::u16string path = SettingsFilePath();
        // The file is looked for again because the user may have moved it away since Load; then
        // there is nothing to lose and saving goes ahead.
        if (m_bFileUnreadable && FileSystem().IsThereFile(path))
            throw ComError(E_ACCESSDENIED,
                           u"The user settings file " + zm::fso::DisplayPath(path) +
                               u" could not be read, so it is not replaced (its settings would be lost). "
                               u"Make the file readable, or move it away, and start again.",
                           kSaveLocation);
        std::unique_ptr<zm::fso::TextStream> stream = FileSystem().FS().CreateTextFile(path, true);
#define ZM_WRITE(key, kind, field) KeyValueFile::Write(*stream, key, Write(field));
        // Writes the whole list each time, unchanged settings included, since the new file takes
        // the place of the old one entirely.
        ZM_USER_SETTINGS(ZM_WRITE)
#undef ZM_WRITE
        // The file replaces the old one only here; a failure before leaves it.
        stream->Close();
        // The flags change only after Close has succeeded. If an earlier step throws, m_bModify
        // stays set and the next Save tries again.
        m_bFileTouched = true;
        m_bFileUnreadable = false;
        m_bModify = false;
    } catch (const ComError& e) {
        // The failure is shown and goes no further, so a caller learns of it only from m_bModify
        // still being set.
        CZmStampError().ExceptionalMessage(e, kSaveLocation);
    }
}

#undef ZM_USER_SETTINGS
