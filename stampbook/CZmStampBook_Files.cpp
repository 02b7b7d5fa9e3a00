// The stamp book's files: the index "#ZmStamp.IDX" (the selection and one
// line per entry) and one data file per stamp (one setting a line), both
// key and value lines in the system's code page.
#include "stampbook/CZmStampBook.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/CZmStampPassword.h"
#include "stampbook/CZm_CommaStream.h"
#include "stampbook/key_value_file.h"

#include "platform/com/com_error.h"
#include "platform/com/variant.h"
#include "platform/fso/native_path.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Moves the stamp book between memory and its text files, with separate save and load paths for
// the index and for the selected stamp's data. The selected label leads through the stamp names to
// an entity name, and that name picks the data file, so a stamp other than the base one needs its
// index entry in memory before its data can be found. Modify flags tell a save whether there is
// work to do, and unreadable flags stop it from replacing a file that could not be opened; a
// completed write clears both. Loading stamp data first resets the properties and then applies the
// file line by line.
constexpr char16_t kSaveIndexLocation[] = u"CZmStampBook.SaveStampIndex";
constexpr char16_t kLoadIndexLocation[] = u"CZmStampBook.LoadStampIndex";
constexpr char16_t kSaveDataLocation[] = u"CZmStampBook.SaveStampData";
constexpr char16_t kLoadDataLocation[] = u"CZmStampBook.Load";

// These names and keys are the format on disk, shared by saving and loading. Changing one leaves
// existing files unfound or their lines ignored.
constexpr char16_t kIndexFileName[] = u"#ZmStamp.IDX";
constexpr char16_t kDataFilePrefix[] = u"@ZmStamp";
constexpr char16_t kDataFileExt[] = u"IMK";
// Stands in for the entity name when the selected stamp has none, which gives the file name
// "@ZmStamp.ERROR.IMK".
constexpr char16_t kNoEntityName[] = u"ERROR";
constexpr char16_t kKeySelectStamp[] = u"SelectStamp";
constexpr char16_t kKeyStamp[] = u"@Stamp";
constexpr char16_t kTrue[] = u"True";
constexpr char16_t kFalse[] = u"False";

// Plain decimal digits with a leading minus where needed and no grouping, so -5 becomes "-5". Enum
// values and colours are stored this way too.
std::u16string Number(long long value)
{
    return zm::text::FromUtf8(std::to_string(value));
}

// Writes one of two fixed words; loading turns them back through Variant::ToBool.
std::u16string BoolText(bool value)
{
    return value ? kTrue : kFalse;
}

// Turns plain text into the form kept in the data file: the text goes in through Password and
// comes out through PasswordCode. It serves both passwords and the trust ID, which are plain text
// in the book's fields.
std::u16string CodeOf(const std::u16string& strPlain)
{
    CZmStampPassword objPassword;
    objPassword.Password(strPlain);
    return objPassword.PasswordCode();
}

// The inverse of CodeOf, using the same two properties in the opposite direction. The two must
// change together, or codes in existing files no longer give back their text.
std::u16string PlainOf(const std::u16string& strCode)
{
    CZmStampPassword objPassword;
    objPassword.PasswordCode(strCode);
    return objPassword.Password();
}

// An entity name becomes part of a file name in the stamp folder, so one read
// from the index must be a plain name: no folder, no way up, no pattern
// character (a removal would widen to other files), no control character.
bool IsEntityToken(const std::u16string& strEntityName)
{
    // Refuses two dots in a row anywhere, so "a..b" fails as well as "..", while a single dot as
    // in "a.b" passes.
    if (strEntityName.find(u"..") != std::u16string::npos)
        return false;
    for (char16_t c : strEntityName) {
        if (c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u'*' || c == u'?' || c == u':')
            return false;
    }
    // An empty name also ends here and passes. LoadStampIndex relies on that: it takes an empty
    // name as a request for a new one, not as a bad name to report.
    return true;
}

// A stored font, read over a copy of the present one, so a value that cannot
// be read in full leaves the stamp's font as it was.
void ReadFont(const std::u16string& strValue, CZm_Font& target)
{
    CZm_Font objFont;
    objFont.Font(target.Font());
    objFont.Load(strValue);
    target.Font(objFont.Font());
}

} // namespace

std::u16string CZmStampBook::GetStampIndexFilePath()
{
    return StampFolderPath() + u"\\" + kIndexFileName;
}

// The entity name sits between prefix and extension: "A1" gives "@ZmStamp.A1.IMK" in the stamp
// folder. The name is joined in unchecked, so names read from the index go through IsEntityToken
// first.
std::u16string CZmStampBook::GetStampDataFilePath(const std::u16string& strEntityName)
{
    return StampFolderPath() + u"\\" + kDataFilePrefix + u"." + strEntityName + u"." + kDataFileExt;
}

// The data file of the selected stamp. Both saving and loading take their path from here, so the
// result follows m_strSelectStamp at the moment of the call.
std::u16string CZmStampBook::GetStampDataFilePath()
{
    CZmStampNames& names = StampNames();
    // The base stamp's file has no middle part, "@ZmStamp.IMK", and needs no entity name.
    if (names.IsBaseStampName(m_strSelectStamp))
        return StampFolderPath() + u"\\" + kDataFilePrefix + u"." + kDataFileExt;
    std::u16string strEntityName;
    if (const ComPtr<_CZmStampName> objName = names.GetItem(m_strSelectStamp))
        strEntityName = objName->EntityName();
    // Covers both a label that is not among the names and an entry with an empty entity name.
    // Without it the path would end in "@ZmStamp..IMK".
    if (strEntityName.empty())
        strEntityName = kNoEntityName;
    return GetStampDataFilePath(strEntityName);
}

// Writes the selection first, then one line per stamp, then the entries that loading had to set
// aside. Does nothing while the index is unmodified. A ComError ends in the error box, so the
// caller gets no sign of failure.
void CZmStampBook::SaveStampIndex()
{
    try {
        const std::u16string path = GetStampIndexFilePath();
        if (!m_bStampIndexModify)
            return;
        // Both conditions count: once the user has moved the unreadable file away, nothing can be
        // lost and the write goes ahead even though the flag is still set.
        if (m_bStampIndexUnreadable && FileSystem().IsThereFile(path))
            throw ComError(E_ACCESSDENIED,
                           u"The stamp index " + zm::fso::DisplayPath(path) +
                               u" could not be read, so it is not replaced (the stamps it lists would be lost). "
                               u"Make the file readable, or move it away, and start again.",
                           kSaveIndexLocation);
        std::unique_ptr<zm::fso::TextStream> stream = FileSystem().FS().CreateTextFile(path, true);
        KeyValueFile::Write(*stream, kKeySelectStamp, m_strSelectStamp);
        CZmStampNames& names = StampNames();
        CZm_CommaStream objStream;
        for (long i = 0; i < names.Count(); ++i) {
            const ComPtr<_CZmStampName> objName = names.Item(i);
            // One stream object serves all stamps, so it has to be emptied before each line, or
            // the items of earlier stamps would be repeated. Label first, entity name second is
            // the order in which LoadStampIndex picks them.
            objStream.ClearItem();
            objStream.PutItem(objName->LabelName());
            objStream.PutItem(objName->EntityName());
            KeyValueFile::Write(*stream, kKeyStamp, objStream.Stream());
        }
        // Entries that were not taken into the book go back exactly as they were read. They follow
        // the listed stamps because loading lets the first of two equal labels win; placed
        // earlier, a set-aside duplicate would take over the label at the next start.
        for (const std::u16string& entry : m_unlistedIndexEntries)
            KeyValueFile::Write(*stream, kKeyStamp, entry);
        // The file replaces the old one only here; a failure before leaves it.
        stream->Close();
        // Reached after a successful close. If anything above fails, the index still counts as
        // modified and a later save tries again.
        m_bStampIndexModify = false;
        m_bStampIndexUnreadable = false;
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kSaveIndexLocation);
    }
}

// Adds the stamps listed in the index to those already in the book, then restores the selection. A
// missing index is a normal start and leaves names and selection alone.
void CZmStampBook::LoadStampIndex()
{
    std::unique_ptr<zm::fso::TextStream> stream;
    std::u16string strSelectStamp;
    try {
        const std::u16string path = GetStampIndexFilePath();
        if (!FileSystem().IsThereFile(path)) {
            m_bStampIndexModify = false;
            return;
        }
        // The present selection is the fallback for an index that has no SelectStamp line.
        strSelectStamp = m_strSelectStamp;
        try {
            stream = FileSystem().FS().OpenTextFile(path);
        } catch (const ComError&) {
            // Remembered for SaveStampIndex, which then refuses to write over this file. The error
            // is passed on to the outer handler, which shows it.
            m_bStampIndexUnreadable = true;
            throw;
        }
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kLoadIndexLocation);
        // Nothing has been taken from the file, so no save is due. A later change sets the flag
        // again, and the unreadable flag then guards the file.
        m_bStampIndexModify = false;
        return;
    }
    m_bStampIndexUnreadable = false;

    // The entries are taken in the file's order (the first of two labels wins,
    // a later entry never takes an earlier one's data file), then added in
    // label order, so a long index is read in O(n log n).
    struct Entry {
        std::u16string label;
        std::u16string entityName;
    };
    std::vector<Entry> entries;
    std::vector<Entry> freshEntries;
    // Case-folded labels, so "Draft" and "DRAFT" count as the same stamp.
    std::unordered_set<std::u16string> labels;
    // Case-folded entity names, because Windows file names normally ignore case: "a1" and "A1"
    // would lead two stamps to one data file.
    std::unordered_set<std::u16string> entityNames;
    // Messages are collected while reading and shown after the stamps have been added, so no error
    // box interrupts the reading.
    std::vector<std::u16string> reports;
    CZmStampNames& names = StampNames();
    // Stamps already in the book count as listed before the file's first entry, so the file can
    // take over neither their labels nor their data files.
    for (long i = 0; i < names.Count(); ++i) {
        const ComPtr<_CZmStampName> objName = names.Item(i);
        labels.insert(zm::text::FoldCase(objName->LabelName()));
        entityNames.insert(zm::text::FoldCase(objName->EntityName()));
    }
    // Emptied before reading, or loading the index again would keep the set-aside entries twice
    // and the next save would write them twice.
    m_unlistedIndexEntries.clear();
    long nOverLimit = 0;
    KeyValueFile::Read(*stream, KeyValueFile::BlankLines::Skip, [&](const std::u16string& key, const std::u16string& value) {
        if (key == kKeySelectStamp) {
            strSelectStamp = value;
            return;
        }
        if (key != kKeyStamp)
            return;
        // The value holds two comma-separated items, label and entity name, picked in the order in
        // which SaveStampIndex put them.
        CZm_CommaStream objStream;
        objStream.Stream(value);
        const std::u16string strLabel = objStream.PickItem();
        std::u16string strEntityName = objStream.PickItem();
        // The insert tests and records the label in one step. A base stamp label is caught before
        // it and is not recorded. Either way the raw value is kept for the next save, without a
        // report.
        if (names.IsBaseStampName(strLabel) || !labels.insert(zm::text::FoldCase(strLabel)).second) {
            m_unlistedIndexEntries.push_back(value);
            return;
        }
        // Stamps are added after the whole file has been read, so names.Count() stays fixed here
        // and the collected entries must be added to it: 2 stamps in the book and 3 collected
        // count as 5. Every entry found once the limit is reached is kept as raw text and counted
        // for the report.
        if (static_cast<long>(entries.size() + freshEntries.size()) + names.Count() >= CZmStampNames::kMaxCount) {
            m_unlistedIndexEntries.push_back(value);
            ++nOverLimit;
            return;
        }
        if (!IsEntityToken(strEntityName)) {
            reports.push_back(u"The stamp index names a data file for the stamp \"" + strLabel +
                              u"\" that is not a plain file name. The stamp starts from the default "
                              u"settings under a new data file name.");
            // Clearing the name keeps the stamp but sends it to freshEntries below, where it gets
            // a new data file name.
            strEntityName.clear();
        } else if (!strEntityName.empty() && !entityNames.insert(zm::text::FoldCase(strEntityName)).second) {
            reports.push_back(u"The stamp index gives the stamp \"" + strLabel +
                              u"\" the data file of a stamp listed before it. The stamp starts from the "
                              u"default settings under a new data file name; the other stamp keeps its settings.");
            // The earlier stamp keeps the file. Sharing it would let a save of either stamp
            // overwrite the settings of the other.
            strEntityName.clear();
        }
        (strEntityName.empty() ? freshEntries : entries).push_back({strLabel, strEntityName});
    });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.label < b.label; });
    // Entries with a stored entity name go in before the fresh ones, so their names are already in
    // the book when new ones are drawn.
    for (const Entry& entry : entries) {
        std::u16string strEntityName = entry.entityName;
        names.AddItem(entry.label, strEntityName);
    }
    // A drawn entity name is written back, so the stamp finds the same data
    // file at the next start.
    const bool bWriteBack = !freshEntries.empty();
    for (const Entry& entry : freshEntries) {
        std::u16string strEntityName;
        // Caught for each entry, so a stamp that cannot be added is reported and the remaining
        // ones still get their turn.
        try {
            names.AddItem(entry.label, strEntityName);
        } catch (const ComError& e) {
            CZmStampError().ExceptionalMessage(e, kLoadIndexLocation);
        }
    }
    if (nOverLimit > 0)
        reports.push_back(u"The stamp index lists more stamps than a book holds (" +
                          zm::text::FromUtf8(std::to_string(CZmStampNames::kMaxCount)) + u"). The " +
                          zm::text::FromUtf8(std::to_string(nOverLimit)) +
                          u" stamps after them stay in the index but are not shown; remove stamps you no "
                          u"longer use to bring them back.");
    for (const std::u16string& report : reports)
        CZmStampError().ExceptionalMessage(ComError(E_INVALIDARG, report, kLoadIndexLocation), kLoadIndexLocation);
    // Comes after the additions, since the stored selection may be one of the stamps just read.
    try {
        SelectStamp(strSelectStamp);
    } catch (const std::exception&) {
        // The selection stays as it was.
    }
    // Set last, so it overrides whatever adding and selecting did to the flag. A load that drew no
    // new names leaves nothing to save.
    m_bStampIndexModify = bWriteBack;
}

// Writes all settings of the selected stamp and returns true when the file was written. False
// means either that there was nothing to do or that the write failed; a failure has also been
// shown in the error box.
bool CZmStampBook::SaveStampData()
{
    try {
        const std::u16string path = GetStampDataFilePath();
        const bool bThere = FileSystem().IsThereFile(path);
        // A file that does not exist yet is written even when nothing was changed, so a new stamp
        // gets its data file on the first save.
        if (bThere && !m_bStampModify)
            return false;
        // Concerns a file that is still there. Once it has been moved away, a new one is written.
        if (bThere && m_bStampDataUnreadable)
            throw ComError(E_ACCESSDENIED,
                           u"The stamp data file " + zm::fso::DisplayPath(path) +
                               u" could not be read, so it is not replaced (its settings would be lost). "
                               u"Make the file readable, or move it away, and change the stamp again.",
                           kSaveDataLocation);
        CZmStampEngine& engine = StampEngine();
        std::unique_ptr<zm::fso::TextStream> stream = FileSystem().FS().CreateTextFile(path, true);
        auto line = [&](const char16_t* key, const std::u16string& value) { KeyValueFile::Write(*stream, key, value); };
        // Stores a whole font as one text value, the form that ReadFont loads again.
        auto font = [&](const char16_t* key, const ComPtr<IFont>& fntFont) {
            CZm_Font objFont;
            objFont.Font(fntFont);
            line(key, objFont.SaveStream());
        };
        line(u"StampType", Number(engine.StampType()));
        line(u"StampCaptionText", engine.StampCaptionText());
        line(u"StampDateText", engine.StampDateText());
        line(u"StampNameText", engine.StampNameText());
        line(u"StampCaptionFontAutoSize", BoolText(engine.StampCaptionFontAutoSize()));
        line(u"StampDateFontAutoSize", BoolText(engine.StampDateFontAutoScale()));
        line(u"StampNameFontAutoSize", BoolText(engine.StampNameFontAutoScale()));
        // Keys count the fonts from 1, the engine from 0: "StampCaptionFont1" is font 0. The
        // reader table uses the same offset.
        font(u"StampCaptionFont1", engine.StampCaptionFonts(0));
        font(u"StampCaptionFont2", engine.StampCaptionFonts(1));
        font(u"StampCaptionFont3", engine.StampCaptionFonts(2));
        font(u"StampDateFont", engine.StampDateFont());
        font(u"StampNameFont1", engine.StampNameFonts(0));
        font(u"StampNameFont2", engine.StampNameFonts(1));
        font(u"StampNameFont3", engine.StampNameFonts(2));
        line(u"StampWidth", Number(engine.StampWidth()));
        line(u"StampHeight", Number(engine.StampHeight()));
        line(u"StampColor", Number(engine.ForeColor()));
        line(u"UserCertifyIcon", BoolText(engine.UserCertifyIcon()));
        line(u"FrameShape", Number(engine.FrameShape()));
        line(u"FrameWidth", Number(engine.FrameWidth()));
        line(u"StampPicture", BoolText(engine.StampPicture()));
        line(u"StampPictureFile", engine.StampPictureFile());
        line(u"StampProtect", BoolText(m_bStampProtect));
        // An empty password gets no line at all. When the file is read, a missing line leaves the
        // value set by InitStampProperty.
        if (!m_strStampProtectPassword.empty())
            line(u"StampProtectPassword", CodeOf(m_strStampProtectPassword));
        line(u"StampProtectRowLock", BoolText(m_bStampProtectRowLock));
        line(u"StampVersionUp", BoolText(m_bStampVersionUp));
        line(u"StampVersionUpComment", m_strStampVersionUpComment);
        line(u"StampVersionUpProtect", BoolText(m_bStampVersionUpProtect));
        if (!m_strStampVersionUpProtectPassword.empty())
            line(u"StampVersionUpProtectPassword", CodeOf(m_strStampVersionUpProtectPassword));
        line(u"StampApproval", BoolText(m_bStampApproval));
        line(u"StampApprovalKey", m_strStampApprovalKey);
        line(u"StampApprovalProgram", BoolText(m_bStampApprovalProgram));
        line(u"StampApprovalProgramName", m_strStampApprovalProgramName);
        line(u"StampApprovalProgramParameter", m_strStampApprovalProgramParameter);
        line(u"StampApprovalProgramWindowStyle", Number(m_nStampApprovalProgramWindowStyle));
        line(u"StampImageFormat", Number(engine.StampImageFormat()));
        line(u"AttachNote", BoolText(engine.AttachNote()));
        line(u"AttachNoteGroupName", engine.AttachNoteGroupName());
        line(u"AttachNotePersonalName", engine.AttachNotePersonalName());
        line(u"AttachNoteMemo", engine.AttachNoteMemo());
        font(u"AttachNoteFont", engine.AttachNoteFont());
        line(u"AttachNoteColor", Number(engine.AttachNoteColor()));
        line(u"StampRotation", Number(m_nStampRotation));
        if (!m_strStampTrustID.empty())
            line(u"StampTrust", CodeOf(m_strStampTrustID));
        line(u"StampTransparent", BoolText(m_bStampTransparent));
        line(u"StampTransparentColor", Number(m_nStampTransparentColor));
        // The file replaces the old one only here; a failure before leaves it.
        stream->Close();
        // Cleared after the close, so a failed write leaves the stamp marked as modified for the
        // next attempt.
        m_bStampModify = false;
        m_bStampDataUnreadable = false;
        return true;
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kSaveDataLocation);
        return false;
    }
}

// Forces a write: with the flag set, an existing file no longer makes SaveStampData return early.
// The guard for unreadable files still applies, and the result is dropped.
void CZmStampBook::DoSaveStampData()
{
    m_bStampModify = true;
    SaveStampData();
}

// Replaces the stamp's properties with those of the selected stamp's file, so m_strSelectStamp
// must be set before the call. Returns true when a file was read; false covers both a missing file
// and one that could not be opened, the latter with a message.
bool CZmStampBook::LoadStampData()
{
    std::unique_ptr<zm::fso::TextStream> stream;
    try {
        const std::u16string path = GetStampDataFilePath();
        // The flag describes the file of the selected stamp, so a failure with the stamp selected
        // before must not block saving this one.
        m_bStampDataUnreadable = false;
        // Comes before the file is read, because a file need not hold every key; settings without
        // a line keep these defaults.
        InitStampProperty();
        if (!FileSystem().IsThereFile(path)) {
            // A stamp without its file starts from the defaults: the settings
            // of the stamp selected before (its passwords and trust ID among
            // them) never pass to another stamp.
            m_bStampModify = false;
            return false;
        }
        try {
            stream = FileSystem().FS().OpenTextFile(path);
        } catch (const ComError&) {
            // Makes SaveStampData refuse to replace this file with the defaults now in memory.
            m_bStampDataUnreadable = true;
            throw;
        }
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kLoadDataLocation);
        return false;
    }
    KeyValueFile::Read(*stream, [this](const std::u16string& key, const std::u16string& value) {
        ReadStampDataLine(key, value);
    });
    // Values that came from the file are not changes by the user, so the stamp counts as
    // unmodified after the last line.
    m_bStampModify = false;
    return true;
}

// Applies one line of a data file. The key is first looked up as a whole, then tried as a font
// group prefix plus attribute; a key that fits neither is ignored.
void CZmStampBook::ReadStampDataLine(const std::u16string& strKey, const std::u16string& strValue)
{
    CZmStampEngine& engine = StampEngine();
    const Variant value(strValue);
    // Runs one change over all caption fonts or all name fonts, as many as FontsNum gives.
    auto eachFont = [&](bool caption, const std::function<void(IFont&)>& set) {
        for (std::int16_t i = 0; i < engine.FontsNum(); ++i)
            set(*(caption ? engine.StampCaptionFonts(i) : engine.StampNameFonts(i)).Get());
    };
    // Built once: a stamp switch reads some fifty lines.
    struct DataLine {
        // The references are valid for a single reader call and point at the caller's objects;
        // text and value are the same line, as a string and as a Variant for conversion.
        CZmStampBook& book;
        CZmStampEngine& engine;
        const std::u16string& text;
        const Variant& value;
    };
    using Reader = void (*)(const DataLine& l);
    // The readers capture nothing and get the book and engine through DataLine; since the table is
    // static and shared by all books, a captured reference would outlive its call. StampCaption,
    // StampDate, StampName, ForeColor and StampPictureFilePath are further spellings that are
    // accepted here but that SaveStampData does not write. A new setting needs an entry here and a
    // line there.
    static const std::map<std::u16string, Reader> readers = {
        {u"StampType", [](const DataLine& l) { l.engine.StampType(static_cast<ImpreskType>(l.value.ToInt32())); }},
        {u"StampCaptionText", [](const DataLine& l) { l.engine.StampCaptionText(l.text); }},
        {u"StampCaption", [](const DataLine& l) { l.engine.StampCaptionText(l.text); }},
        {u"StampDateText", [](const DataLine& l) { l.engine.StampDateText(l.text); }},
        {u"StampDate", [](const DataLine& l) { l.engine.StampDateText(l.text); }},
        {u"StampNameText", [](const DataLine& l) { l.engine.StampNameText(l.text); }},
        {u"StampName", [](const DataLine& l) { l.engine.StampNameText(l.text); }},
        {u"StampCaptionFontAutoSize", [](const DataLine& l) { l.engine.StampCaptionFontAutoSize(l.value.ToBool()); }},
        {u"StampDateFontAutoSize", [](const DataLine& l) { l.engine.StampDateFontAutoScale(l.value.ToBool()); }},
        {u"StampNameFontAutoSize", [](const DataLine& l) { l.engine.StampNameFontAutoScale(l.value.ToBool()); }},
        {u"StampCaptionFont1", [](const DataLine& l) { ReadFont(l.text, l.engine.StampCaptionFontsCool(0)); }},
        {u"StampCaptionFont2", [](const DataLine& l) { ReadFont(l.text, l.engine.StampCaptionFontsCool(1)); }},
        {u"StampCaptionFont3", [](const DataLine& l) { ReadFont(l.text, l.engine.StampCaptionFontsCool(2)); }},
        {u"StampDateFont", [](const DataLine& l) { ReadFont(l.text, l.engine.StampDateFontObject()); }},
        {u"StampNameFont1", [](const DataLine& l) { ReadFont(l.text, l.engine.StampNameFontsCool(0)); }},
        {u"StampNameFont2", [](const DataLine& l) { ReadFont(l.text, l.engine.StampNameFontsCool(1)); }},
        {u"StampNameFont3", [](const DataLine& l) { ReadFont(l.text, l.engine.StampNameFontsCool(2)); }},
        {u"StampWidth", [](const DataLine& l) { l.engine.StampWidth(l.value.ToInt16()); }},
        {u"StampHeight", [](const DataLine& l) { l.engine.StampHeight(l.value.ToInt16()); }},
        {u"StampColor", [](const DataLine& l) { l.engine.ForeColor(l.value.ToInt32()); }},
        {u"ForeColor", [](const DataLine& l) { l.engine.ForeColor(l.value.ToInt32()); }},
        {u"UserCertifyIcon", [](const DataLine& l) { l.engine.UserCertifyIcon(l.value.ToBool()); }},
        {u"FrameShape", [](const DataLine& l) { l.engine.FrameShape(static_cast<ImpreskFrame>(l.value.ToInt32())); }},
        {u"FrameWidth", [](const DataLine& l) { l.engine.FrameWidth(l.value.ToInt16()); }},
        {u"StampPicture", [](const DataLine& l) { l.engine.StampPicture(l.value.ToBool()); }},
        {u"StampPictureFile", [](const DataLine& l) { l.engine.StampPictureFile(l.text); }},
        {u"StampPictureFilePath", [](const DataLine& l) { l.engine.StampPictureFile(l.text); }},
        {u"StampProtect", [](const DataLine& l) { l.book.m_bStampProtect = l.value.ToBool(); }},
        {u"StampProtectPassword", [](const DataLine& l) { l.book.m_strStampProtectPassword = PlainOf(l.text); }},
        {u"StampProtectRowLock", [](const DataLine& l) { l.book.m_bStampProtectRowLock = l.value.ToBool(); }},
        {u"StampVersionUp", [](const DataLine& l) { l.book.m_bStampVersionUp = l.value.ToBool(); }},
        {u"StampVersionUpComment", [](const DataLine& l) { l.book.m_strStampVersionUpComment = l.text; }},
        {u"StampVersionUpProtect", [](const DataLine& l) { l.book.m_bStampVersionUpProtect = l.value.ToBool(); }},
        {u"StampVersionUpProtectPassword", [](const DataLine& l) { l.book.m_strStampVersionUpProtectPassword = PlainOf(l.text); }},
        {u"StampApproval", [](const DataLine& l) { l.book.m_bStampApproval = l.value.ToBool(); }},
        {u"StampApprovalKey", [](const DataLine& l) { l.book.m_strStampApprovalKey = l.text; }},
        {u"StampApprovalProgram", [](const DataLine& l) { l.book.m_bStampApprovalProgram = l.value.ToBool(); }},
        {u"StampApprovalProgramName", [](const DataLine& l) { l.book.m_strStampApprovalProgramName = l.text; }},
        {u"StampApprovalProgramParameter", [](const DataLine& l) { l.book.m_strStampApprovalProgramParameter = l.text; }},
        {u"StampApprovalProgramWindowStyle", [](const DataLine& l) { l.book.m_nStampApprovalProgramWindowStyle = l.value.ToInt16(); }},
        {u"StampImageFormat", [](const DataLine& l) { l.engine.StampImageFormat(static_cast<ImpreskData>(l.value.ToInt32())); }},
        {u"AttachNote", [](const DataLine& l) { l.engine.AttachNote(l.value.ToBool()); }},
        {u"AttachNoteGroupName", [](const DataLine& l) { l.engine.AttachNoteGroupName(l.text); }},
        {u"AttachNotePersonalName", [](const DataLine& l) { l.engine.AttachNotePersonalName(l.text); }},
        {u"AttachNoteMemo", [](const DataLine& l) { l.engine.AttachNoteMemo(l.text); }},
        {u"AttachNoteFont", [](const DataLine& l) { ReadFont(l.text, l.engine.AttachNoteFontObject()); }},
        {u"AttachNoteColor", [](const DataLine& l) { l.engine.AttachNoteColor(l.value.ToInt32()); }},
        {u"StampRotation", [](const DataLine& l) { l.book.m_nStampRotation = l.value.ToInt16(); }},
        {u"StampTrust", [](const DataLine& l) { l.book.m_strStampTrustID = PlainOf(l.text); }},
        {u"StampTransparent", [](const DataLine& l) { l.book.m_bStampTransparent = l.value.ToBool(); }},
        {u"StampTransparentColor", [](const DataLine& l) { l.book.m_nStampTransparentColor = l.value.ToInt32(); }},
    };
    // The whole key has to be tried first: "StampCaptionFont1" and "StampCaptionFontAutoSize" also
    // begin with a group prefix and would otherwise be taken for attributes "1" and "AutoSize".
    if (const auto it = readers.find(strKey); it != readers.end()) {
        it->second(DataLine{*this, engine, strValue, value});
        return;
    }

    // Older files stored one attribute of a font group a line.
    struct Group {
        const char16_t* prefix;
        // Applies a given change to every font of the group. Caption and name groups hold several
        // fonts, the date and note groups one each.
        std::function<void(const std::function<void(IFont&)>&)> each;
    };
    const Group groups[] = {
        {u"StampCaptionFont", [&](const std::function<void(IFont&)>& set) { eachFont(true, set); }},
        {u"StampDateFont", [&](const std::function<void(IFont&)>& set) { set(*engine.StampDateFont().Get()); }},
        {u"StampNameFont", [&](const std::function<void(IFont&)>& set) { eachFont(false, set); }},
        {u"AttachNoteFont", [&](const std::function<void(IFont&)>& set) { set(*engine.AttachNoteFont().Get()); }},
    };
    for (const Group& group : groups) {
        const std::u16string prefix = group.prefix;
        // The key must be longer than the prefix, so that an attribute is left over. No prefix
        // here begins another, so the first match is the right one.
        if (strKey.size() <= prefix.size() || strKey.compare(0, prefix.size(), prefix) != 0)
            continue;
        // For "StampCaptionFontBold" the prefix has 16 characters and "Bold" remains, which
        // switches bold for all caption fonts.
        const std::u16string attribute = strKey.substr(prefix.size());
        std::function<void(IFont&)> set;
        if (attribute == u"Name") {
            set = [&](IFont& f) { ThrowIfFailed(f.put_Name(strValue)); };
        } else if (attribute == u"Size") {
            // Converted once, before the first font is touched; IFont takes its size as a CY,
            // which keeps fractions such as 10.5.
            const CY size = value.ToCurrency();
            set = [size](IFont& f) { ThrowIfFailed(f.put_Size(size)); };
        } else if (attribute == u"Bold" || attribute == u"Italic" || attribute == u"Underline" ||
                   attribute == u"Strikethrough") {
            const bool on = value.ToBool();
            if (attribute == u"Bold")
                set = [on](IFont& f) { ThrowIfFailed(f.put_Bold(on)); };
            else if (attribute == u"Italic")
                set = [on](IFont& f) { ThrowIfFailed(f.put_Italic(on)); };
            else if (attribute == u"Underline")
                set = [on](IFont& f) { ThrowIfFailed(f.put_Underline(on)); };
            else
                set = [on](IFont& f) { ThrowIfFailed(f.put_Strikethrough(on)); };
        } else {
            // An unknown attribute leaves the fonts alone and the line is skipped.
            return;
        }
        // A single old line thus sets the attribute on every font of its group, whereas the
        // numbered keys address one font each.
        group.each(set);
        return;
    }
}
