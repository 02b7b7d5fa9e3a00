/*
 * Runs a stamp book against real index and data files and checks what it reads, writes, refuses
 * and reports. The index pairs a stamp's label with an entity name, and the entity name gives the
 * data file; the base stamp, selected as "*", has a file of its own. A test typically writes files
 * by hand, makes a book with NewBook and loads the index, which also selects a stamp and reads its
 * settings. It then looks at the settings, the message boxes or the bytes saved. Where saved data
 * is read back, a second book does it, so that nothing can come from the first one's memory.
 */
#include "stampbook/CZmStampBook.h"
#include "stampbook/CZmStampPassword.h"

#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include "tests/stampbook/case_name.h"
#include "tests/stampbook/fake_engine_site.h"
#include "tests/stampbook/recording_impresk_ctl.h"
#include "tests/stampbook/user_data_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The book is given this function, not an engine, and gets its engine by calling it. The recording
// control takes the place of the real seal control, so these tests draw nothing.
std::unique_ptr<CZmStampEngine> RecordingEngine()
{
    return std::make_unique<CZmStampEngine>(RecordingImpreskCtl::Create());
}

class BookFiles : public UserDataFolder {
protected:
    std::unique_ptr<CZmStampBook> NewBook()
    {
        auto book = std::make_unique<CZmStampBook>(RecordingEngine);
        // The book is given the address of the site, so the site has to live longer. It does as a
        // member of the fixture, since the books are local to the tests.
        book->Setup(&m_site);
        return book;
    }
    fs::path Index() { return Data() / "#ZmStamp.IDX"; }
    fs::path BaseFile() { return Data() / "@ZmStamp.IMK"; }
    // EntityFile("e1") is "@ZmStamp.e1.IMK": the entity name goes straight into the file name,
    // which is why the book has to be strict about what it accepts there.
    fs::path EntityFile(const std::string& entity) { return Data() / ("@ZmStamp." + entity + ".IMK"); }

    FakeEngineSite m_site;
};

TEST_F(BookFiles, TheIndexListsTheSelectionThenTheEntriesInLabelOrder)
{
    // B stands before A here, so the order checked after saving can't simply be the order of
    // reading.
    Write(Index(), "SelectStamp=*\r\n@Stamp=B,e2\r\n@Stamp=A,e1\r\n");
    auto book = NewBook();
    book->LoadStampIndex();
    book->SelectStamp(u"B");
    // Nothing sets the changed flag by hand: choosing another stamp is enough to have the index
    // written.
    book->SaveStampIndex();
    EXPECT_EQ(Read(Index()), "SelectStamp=B\r\n@Stamp=A,e1\r\n@Stamp=B,e2\r\n");
    EXPECT_FALSE(book->StampIndexModify());
    // The data goes to the file of the selected stamp, B, whose entity is e2.
    book->DoSaveStampData();
    EXPECT_TRUE(fs::exists(EntityFile("e2")));
}

TEST_F(BookFiles, ReadingTheIndexGoesPastEmptyLinesAndRefusesDuplicates)
{
    // Just "a" and "C" get listed. "A" is the same label as "a" when case is ignored, "@stamp" is
    // not the exact key, and "noise" has no "=". The entry for C stands behind two empty lines, so
    // these must not end the reading.
    Write(Index(), "@Stamp=a,e3\r\n@Stamp=A,e1,dropped\r\n@stamp=L,e5\r\nnoise\r\nSelectStamp=Z\r\n\r\n\r\n"
                   "@Stamp=C,e4\r\n");
    auto book = NewBook();
    book->StampWidth(2222);
    book->LoadStampIndex();
    ASSERT_EQ(book->StampNames().Count(), 2);
    // "C" (0x43) sorts before "a" (0x61): the order goes by code unit although duplicates are
    // found without regard to case.
    EXPECT_EQ(book->StampNames().Item(0)->LabelName(), u"C");
    EXPECT_EQ(book->StampNames().Item(1)->LabelName(), u"a");
    EXPECT_EQ(book->StampNames().Item(1)->EntityName(), u"e3");
    // Z is not listed: the stamp selected before stays, neither saved nor read again.
    EXPECT_EQ(book->SelectStamp(), u"*");
    EXPECT_EQ(book->StampWidth(), 2222);
    // The width set before loading is still unsaved, and the missing base file confirms that
    // nothing was written on the way.
    EXPECT_TRUE(book->StampModify());
    EXPECT_FALSE(fs::exists(BaseFile()));
    EXPECT_FALSE(book->StampIndexModify());
}

// What is read but not listed is written back as it was: saving the index
// never drops a stamp the user did not remove.
TEST_F(BookFiles, SavingTheIndexKeepsTheEntriesItDidNotList)
{
    Write(Index(), "SelectStamp=*\r\n@Stamp=A,e1\r\n\r\n@Stamp=a,e2\r\n@Stamp=*,e3\r\n@Stamp=B,e4\r\n");
    auto book = NewBook();
    book->LoadStampIndex();
    // A and B are listed. "a" repeats A in another case, and "*" is the base stamp's own label.
    EXPECT_EQ(book->StampNames().Count(), 2);
    // Loading left nothing to save, so the flag is set by hand to force a write. The listed
    // entries then come first, in label order, followed by the unlisted ones in the order of the
    // file.
    book->StampIndexModify(true);
    book->SaveStampIndex();
    EXPECT_EQ(Read(Index()), "SelectStamp=*\r\n@Stamp=A,e1\r\n@Stamp=B,e4\r\n@Stamp=a,e2\r\n@Stamp=*,e3\r\n");
    // A removal is the user's: that entry goes.
    book->SelectStamp(u"B");
    book->RemoveStamp(u"B");
    book->SaveStampIndex();
    EXPECT_EQ(Lines(Index()), (std::vector<std::string>{"SelectStamp=*", "@Stamp=A,e1", "@Stamp=a,e2", "@Stamp=*,e3"}));
}

// Two entries naming one data file would share its settings, and removing
// one would delete the other's: the later one starts afresh, with a word.
TEST_F(BookFiles, ALaterEntryWithAnEarlierOnesDataFileGetsItsOwn)
{
    // "e1" and "E1" count as one data file. B stands first in the index and keeps it, although A
    // sorts earlier and is the selected stamp.
    Write(Index(), "SelectStamp=A\r\n@Stamp=B,e1\r\n@Stamp=A,E1\r\n");
    Write(EntityFile("e1"), "StampWidth=2500\r\n");
    auto book = NewBook();
    book->LoadStampIndex();
    EXPECT_EQ(book->StampNames().GetItem(u"B")->EntityName(), u"e1");
    const std::u16string fresh = book->StampNames().GetItem(u"A")->EntityName();
    EXPECT_FALSE(zm::text::EqualsIgnoreCase(fresh, u"e1"));
    EXPECT_FALSE(fresh.empty());
    EXPECT_NE(book->StampWidth(), 2500);   // its own defaults, not B's file
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find(u"\"A\""), std::u16string::npos);
    // The new entity name exists only in memory so far; the flag has the index written, so that A
    // finds its own file next time.
    EXPECT_TRUE(book->StampIndexModify());
    book->SaveStampIndex();
    // The lines are the selection, then A, then B.
    EXPECT_EQ(Lines(Index())[2], "@Stamp=B,e1");
    // A was the selected stamp throughout, and none of its settings may have reached B's file.
    EXPECT_EQ(Read(EntityFile("e1")), "StampWidth=2500\r\n");
}

// Past the limit an entry is refused with a message, never dropped: the
// index keeps it, and the counts never wrap.
TEST_F(BookFiles, AFullBookRefusesMoreAndKeepsTheRestInTheIndex)
{
    constexpr long kMax = CZmStampNames::kMaxCount;
    std::string index = "SelectStamp=*\r\n";
    std::vector<std::string> labels;
    // Three entries more than the book can hold.
    for (long i = 0; i < kMax + 3; ++i) {
        char label[16];
        // The zeros make label order the same as number order: s000009 comes before s000010, while
        // "s10" would sort before "s9". The comparison of the whole index at the end relies on
        // this.
        std::snprintf(label, sizeof label, "s%06ld", i);
        labels.emplace_back(label);
        index += "@Stamp=" + labels.back() + ",e" + std::to_string(i) + "\r\n";
    }
    Write(Index(), index);
    auto book = NewBook();
    book->LoadStampIndex();
    EXPECT_EQ(book->StampNames().Count(), kMax);
    EXPECT_EQ(book->StampNames().Item(kMax - 1)->LabelName(), zm::text::FromUtf8(labels[kMax - 1]));
    // One message for all three refused entries, not one for each.
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find(u"32767"), std::u16string::npos);
    try {
        book->NewStamp(u"new");
        ADD_FAILURE() << "a full book took another stamp";
    } catch (const ComError& e) {
        EXPECT_NE(e.Description().find(u"32767"), std::u16string::npos);
    }
    // The refused stamp must not have been added halfway.
    EXPECT_EQ(book->StampNames().Count(), kMax);
    book->StampIndexModify(true);
    book->SaveStampIndex();
    // The refused entries are written behind the listed ones, which is where they stood, so the
    // file comes out byte for byte as it was.
    EXPECT_EQ(Read(Index()), index);
}

TEST_F(BookFiles, AnEntryWithoutEntityNameGetsOneThatIsWrittenBack)
{
    // No comma, so the entry has a label and no entity name.
    Write(Index(), "@Stamp=K\r\n");
    auto book = NewBook();
    book->LoadStampIndex();
    const std::u16string entity = book->StampNames().GetItem(u"K")->EntityName();
    EXPECT_FALSE(entity.empty());
    // The made-up name has to reach the index. If it did not, the next book would make up another
    // one and lose track of the stamp's data file.
    EXPECT_TRUE(book->StampIndexModify());
    book->SaveStampIndex();
    auto again = NewBook();
    again->LoadStampIndex();
    EXPECT_EQ(again->StampNames().GetItem(u"K")->EntityName(), entity);
}

struct EntityCase {
    const char* what;
    std::string entity;
};

class RefusedEntities : public BookFiles, public ::testing::WithParamInterface<EntityCase> {};

TEST_P(RefusedEntities, AnEntityNameThatIsNoPlainFileNameIsRefusedAndReported)
{
    // Selecting K in the index makes the load go on to K's data file, the point at which a bad
    // name would turn into a path.
    Write(Index(), "@Stamp=K," + GetParam().entity + "\r\nSelectStamp=K\r\n");
    // The folder has to exist: a write that strayed into it would then succeed and show up in the
    // check at the end.
    fs::create_directories(m_root / "outside");
    auto book = NewBook();
    book->LoadStampIndex();
    const std::u16string entity = book->StampNames().GetItem(u"K")->EntityName();
    EXPECT_NE(zm::text::ToUtf8(entity), GetParam().entity);
    // The replacement may hold no separator, dot or wildcard, so that it stays one plain part of a
    // file name.
    EXPECT_EQ(entity.find_first_of(u"/\\.*?"), std::u16string::npos);
    EXPECT_TRUE(book->StampIndexModify());
    // The refusal is reported once, and the text names the label so that the user knows which
    // stamp is meant.
    ASSERT_EQ(m_boxes->Shown().size(), 1u);
    EXPECT_NE(m_boxes->Shown()[0].text.find(u"\"K\""), std::u16string::npos);
    // The stamp's file is in the stamp folder, under the new name.
    EXPECT_TRUE(fs::exists(EntityFile(zm::text::ToUtf8(entity))) || !book->StampModify());
    EXPECT_TRUE(fs::is_empty(m_root / "outside"));
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedEntities,
                         ::testing::Values(EntityCase{"way up", "../../outside/x"},
                                           EntityCase{"folder", "sub/x"},
                                           EntityCase{"backslash", "..\\outside\\x"},
                                           EntityCase{"pattern", "*"},
                                           EntityCase{"control character", "a\tb"}),
                         CaseName{});

TEST_F(BookFiles, RemovingAStampNeverWidensToOtherFiles)
{
    Write(Index(), "@Stamp=A,e1\r\n@Stamp=B,e2\r\nSelectStamp=A\r\n");
    Write(EntityFile("e1"), "StampWidth=2000\r\n");
    Write(EntityFile("e2"), "StampWidth=2100\r\n");
    auto book = NewBook();
    book->LoadStampIndex();
    // The name of e2's file differs only in its entity part, so a removal by a pattern such as
    // "@ZmStamp.*.IMK" would take it as well.
    ASSERT_TRUE(book->RemoveStamp(u"A"));
    EXPECT_FALSE(fs::exists(EntityFile("e1")));
    EXPECT_TRUE(fs::exists(EntityFile("e2")));
}

TEST_F(BookFiles, LoadingANewBookWritesTheBaseStampBeforeTheSwitch)
{
    Write(Index(), "SelectStamp=A\r\n@Stamp=A,e1\r\n");
    Write(EntityFile("e1"), "StampWidth=2500\r\n");
    auto book = NewBook();
    book->LoadStampIndex();
    // A new book starts on the base stamp. Its file is missing, so it is written before the index
    // switches the book to A.
    EXPECT_TRUE(fs::exists(BaseFile()));
    // 3000 is the base stamp's default width; finding A's 2500 here would mean that the switch
    // came before the save.
    EXPECT_NE(Read(BaseFile()).find("StampWidth=3000\r\n"), std::string::npos);
    EXPECT_EQ(book->SelectStamp(), u"A");
    EXPECT_EQ(book->StampWidth(), 2500);
    EXPECT_FALSE(book->StampIndexModify());
}

TEST_F(BookFiles, EverySettingSurvivesARoundTrip)
{
    {
        // This book ends with its block, before the second one is made, so what the second one
        // knows comes from the files alone.
        auto book = NewBook();
        ASSERT_TRUE(book->NewStamp(u"承認"));
        book->StampType(5);
        book->StampCaptionText(u"営業部;:#now(yyyy/m/d)");
        book->StampDateText(u"yyyy/mm/dd");
        // The "=" in the value must survive, so the reader may split a line only at its first one.
        book->StampNameText(u"#name=x");
        book->StampDateFontAutoSize(false);
        ComPtr<IFont> font = book->StampNameFonts(2);
        font->put_Name(u"IPAMincho");
        font->put_Italic(true);
        // Put back through the setter, so the test does not rely on StampNameFonts handing out the
        // book's own font.
        book->StampNameFonts(2, font);
        // Negative numbers have to come back with their sign, as does the rotation below.
        book->StampWidth(-12);
        book->StampColor(0x123456);
        book->FrameShape(3);
        book->StampProtect(true);
        book->StampProtectPassword(u"pass=word,1");
        book->StampVersionUpProtectPassword(u"版");
        book->StampApprovalKey(u"KEY");
        book->StampApprovalProgramWindowStyle(6);
        book->StampImageFormat(2);
        book->AttachNoteMemo(u"一行目;二行目");
        book->AttachNoteColor(0x00FF00);
        book->StampRotation(-90);
        book->StampTrustID(u"T-42");
        book->StampTransparent(false);
        book->StampTransparentColor(0x0000FF);
        book->SaveStampData();
        // Settings and index are saved separately. Without this second step the next book would
        // find the data file on disk but no entry leading to it.
        book->SaveStampIndex();
    }
    auto book = NewBook();
    book->LoadStampIndex();
    // An assertion, not an expectation: the checks below mean nothing if another stamp is
    // selected.
    ASSERT_EQ(book->SelectStamp(), u"承認");
    EXPECT_EQ(book->StampType(), 5);
    EXPECT_EQ(book->StampCaptionText(), u"営業部;:#now(yyyy/m/d)");
    EXPECT_EQ(book->StampDateText(), u"yyyy/mm/dd");
    EXPECT_EQ(book->StampNameText(), u"#name=x");
    EXPECT_FALSE(book->StampDateFontAutoSize());
    BSTR name;
    bool italic = false;
    book->StampNameFonts(2)->get_Name(&name);
    book->StampNameFonts(2)->get_Italic(&italic);
    EXPECT_EQ(name, u"IPAMincho");
    EXPECT_TRUE(italic);
    EXPECT_EQ(book->StampWidth(), -12);
    EXPECT_EQ(book->StampColor(), 0x123456);
    EXPECT_EQ(book->FrameShape(), 3);
    EXPECT_TRUE(book->StampProtect());
    EXPECT_EQ(book->StampProtectPassword(), u"pass=word,1");
    EXPECT_EQ(book->StampVersionUpProtectPassword(), u"版");
    EXPECT_EQ(book->StampApprovalKey(), u"KEY");
    EXPECT_EQ(book->StampApprovalProgramWindowStyle(), 6);
    EXPECT_EQ(book->StampImageFormat(), 2);
    EXPECT_EQ(book->AttachNoteMemo(), u"一行目;二行目");
    EXPECT_EQ(book->AttachNoteColor(), 0x00FF00);
    EXPECT_EQ(book->StampRotation(), -90);
    EXPECT_EQ(book->StampTrustID(), u"T-42");
    EXPECT_FALSE(book->StampTransparent());
    EXPECT_EQ(book->StampTransparentColor(), 0x0000FF);
    EXPECT_FALSE(book->StampModify());
}

// The data file of a fresh stamp, byte for byte: every key in its place, the
// value forms, CR LF line ends, and no line for an empty password or trust ID.
constexpr char kDefaultDataFile[] =
    "StampType=7\r\n"
    "StampCaptionText=Zelmarc/Office;:Perlinde\r\n"
    "StampDateText=yy/mm/dd\r\n"
    "StampNameText=#user;:(#pc)\r\n"
    "StampCaptionFontAutoSize=True\r\n"
    "StampDateFontAutoSize=True\r\n"
    "StampNameFontAutoSize=True\r\n"
    "StampCaptionFont1=ＭＳ Ｐゴシック,8,False,False,False,False\r\n"
    "StampCaptionFont2=ＭＳ Ｐゴシック,16,False,False,False,False\r\n"
    "StampCaptionFont3=ＭＳ Ｐゴシック,16,False,False,False,False\r\n"
    "StampDateFont=ＭＳ Ｐゴシック,16,False,False,False,False\r\n"
    "StampNameFont1=ＭＳ Ｐゴシック,16,False,False,False,False\r\n"
    "StampNameFont2=ＭＳ Ｐゴシック,8,False,False,False,False\r\n"
    "StampNameFont3=ＭＳ Ｐゴシック,16,False,False,False,False\r\n"
    "StampWidth=3000\r\n"
    "StampHeight=3000\r\n"
    "StampColor=255\r\n"
    "UserCertifyIcon=True\r\n"
    "FrameShape=1\r\n"
    "FrameWidth=50\r\n"
    "StampPicture=False\r\n"
    "StampPictureFile=\r\n"
    "StampProtect=False\r\n"
    "StampProtectRowLock=False\r\n"
    "StampVersionUp=False\r\n"
    "StampVersionUpComment=*\r\n"
    "StampVersionUpProtect=False\r\n"
    "StampApproval=True\r\n"
    "StampApprovalKey=\r\n"
    "StampApprovalProgram=False\r\n"
    "StampApprovalProgramName=\r\n"
    "StampApprovalProgramParameter=\r\n"
    "StampApprovalProgramWindowStyle=1\r\n"
    "StampImageFormat=0\r\n"
    "AttachNote=False\r\n"
    "AttachNoteGroupName=\r\n"
    "AttachNotePersonalName=\r\n"
    "AttachNoteMemo=\r\n"
    "AttachNoteFont=ＭＳ Ｐゴシック,8,False,False,False,False\r\n"
    "AttachNoteColor=16744576\r\n"
    "StampRotation=0\r\n"
    "StampTransparent=True\r\n"
    "StampTransparentColor=16777215\r\n";

TEST_F(BookFiles, TheDataFileHoldsItsLinesInOrderWithPasswordsOnlyWhenSet)
{
    auto book = NewBook();
    book->DoSaveStampData();
    EXPECT_EQ(Read(BaseFile()), kDefaultDataFile);
    book->StampProtectPassword(u"pw");
    // Setting the password marked the stamp as changed; otherwise this call would leave the
    // existing file alone.
    book->SaveStampData();
    const std::vector<std::string> withPassword = Lines(BaseFile());
    // The default file has 43 lines and the password adds one. It stands at index 23, right behind
    // StampProtect at 22.
    ASSERT_EQ(withPassword.size(), 44u);
    EXPECT_EQ(withPassword[23].rfind("StampProtectPassword=", 0), 0u);
    EXPECT_EQ(withPassword[23].find("pw"), std::string::npos);   // never in clear
}

std::string KeyOf(const std::string& line)
{
    // A line without "=" comes back whole, because find then gives npos.
    return line.substr(0, line.find('='));
}

// Undoes the coding with CZmStampPassword directly, without a book: the coded text goes in as
// PasswordCode and the plain text comes out of Password. Everything behind the first "=" counts as
// the code.
std::u16string Decoded(const std::string& line)
{
    CZmStampPassword objPassword;
    objPassword.PasswordCode(zm::text::FromUtf8(line.substr(line.find('=') + 1)));
    return objPassword.Password();
}

TEST_F(BookFiles, TheCodedLinesStandInTheirPlacesUnderTheirOwnKeys)
{
    auto book = NewBook();
    book->StampProtectPassword(u"保護");
    book->StampVersionUpProtectPassword(u"ver=1");
    // The property is StampTrustID, but its line in the file has the key StampTrust.
    book->StampTrustID(u"T-42");
    book->DoSaveStampData();
    // With all three coded values set the file has 46 lines, which places them at 23, 28 and 43.
    const std::vector<std::string> lines = Lines(BaseFile());
    std::vector<std::string> keys;
    for (const std::string& line : lines)
        keys.push_back(KeyOf(line));
    const std::vector<std::string> expected = {
        "StampType", "StampCaptionText", "StampDateText", "StampNameText", "StampCaptionFontAutoSize",
        "StampDateFontAutoSize", "StampNameFontAutoSize", "StampCaptionFont1", "StampCaptionFont2",
        "StampCaptionFont3", "StampDateFont", "StampNameFont1", "StampNameFont2", "StampNameFont3", "StampWidth",
        "StampHeight", "StampColor", "UserCertifyIcon", "FrameShape", "FrameWidth", "StampPicture",
        "StampPictureFile", "StampProtect", "StampProtectPassword", "StampProtectRowLock", "StampVersionUp",
        "StampVersionUpComment", "StampVersionUpProtect", "StampVersionUpProtectPassword", "StampApproval",
        "StampApprovalKey", "StampApprovalProgram", "StampApprovalProgramName", "StampApprovalProgramParameter",
        "StampApprovalProgramWindowStyle", "StampImageFormat", "AttachNote", "AttachNoteGroupName",
        "AttachNotePersonalName", "AttachNoteMemo", "AttachNoteFont", "AttachNoteColor", "StampRotation",
        "StampTrust", "StampTransparent", "StampTransparentColor"};
    // Stops the test if a line is missing or misplaced, since the lines below are reached by
    // index.
    ASSERT_EQ(keys, expected);
    // The values are PasswordCode forms: twelve code units longer, not the
    // plain text, and decoded by any reader of the form.
    EXPECT_EQ(Decoded(lines[23]), u"保護");
    EXPECT_EQ(Decoded(lines[28]), u"ver=1");
    EXPECT_EQ(Decoded(lines[43]), u"T-42");
    // The four code units of "T-42" become sixteen.
    EXPECT_EQ(zm::text::FromUtf8(lines[43].substr(lines[43].find('=') + 1)).size(), 4u + 12u);
    EXPECT_EQ(lines[43].find("T-42"), std::string::npos);
}

// A case gives the whole text of the base stamp's data file and a check to run on the book that
// has read it.
struct LineCase {
    const char* what;
    std::string file;
    std::function<void(CZmStampBook&)> check;
};

class DataLines : public BookFiles, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DataLines, LinesSetTheirSettingOrLeaveTheDefault)
{
    Write(BaseFile(), GetParam().file);
    auto book = NewBook();
    book->StampWidth(999);   // replaced by the defaults on reading
    EXPECT_TRUE(book->LoadStampData());
    GetParam().check(*book);
    // Reading never counts as a change, even when lines were refused or defaults filled in;
    // otherwise merely opening a book would rewrite its file.
    EXPECT_FALSE(book->StampModify());
}

bool Bold(const ComPtr<IFont>& font)
{
    bool bold = false;
    font->get_Bold(&bold);
    return bold;
}

// The data file has reading rules of its own. An empty line ends the reading, unlike in the index,
// so an empty first line leaves the width at 3000. A line is split at its first "=", so
// "StampCaptionText=a=b" gives "a=b". A bare LF ends a line too, a line without "=" is passed
// over, and a later line for the same key wins.
INSTANTIATE_TEST_SUITE_P(
    Files, DataLines,
    ::testing::Values(
        LineCase{"width only", "StampWidth=2500\r\n",
                 [](CZmStampBook& b) {
                     EXPECT_EQ(b.StampWidth(), 2500);
                     // Settings without a line in the file take their defaults.
                     EXPECT_EQ(b.StampHeight(), 3000);
                     EXPECT_EQ(b.StampVersionUpComment(), u"*");
                 }},
        LineCase{"bad numbers and key case", "StampWidth=abc\r\nStampHeight=40000\r\nstampwidth=2500\r\n",
                 [](CZmStampBook& b) {
                     // "abc" is no number and "stampwidth" is not the key as spelled in the file
                     // format, so neither changes the width.
                     EXPECT_EQ(b.StampWidth(), 3000);
                     // 40000 is refused and the default stays; it is not cut down to some largest
                     // height.
                     EXPECT_EQ(b.StampHeight(), 3000);
                 }},
        LineCase{"split at first equals", "StampCaptionText=a=b\nnoequals\r\n",
                 [](CZmStampBook& b) { EXPECT_EQ(b.StampCaptionText(), u"a=b"); }},
        LineCase{"first line empty", "\r\nStampWidth=2500\r\n",
                 [](CZmStampBook& b) { EXPECT_EQ(b.StampWidth(), 3000); }},
        LineCase{"later line wins", "StampWidth=1000\r\nStampWidth=1200\r\n",
                 [](CZmStampBook& b) { EXPECT_EQ(b.StampWidth(), 1200); }},
        LineCase{"legacy colour and texts",
                 "ForeColor=255\r\nStampCaption=c\r\nStampDate=d\r\nStampName=n\r\nStampPictureFilePath=p.png\r\n",
                 [](CZmStampBook& b) {
                     EXPECT_EQ(b.StampColor(), 255);
                     // The shorter keys StampCaption, StampDate and StampName are still read, each
                     // into the setting that is now saved with "Text" at the end of its key.
                     EXPECT_EQ(b.StampCaptionText(), u"c");
                     EXPECT_EQ(b.StampDateText(), u"d");
                     EXPECT_EQ(b.StampNameText(), u"n");
                     EXPECT_EQ(b.StampPictureFile(), u"p.png");
                 }},
        LineCase{"legacy font attribute", "StampCaptionFontBold=True\r\nStampDateFontSize=20\r\n",
                 [](CZmStampBook& b) {
                     // The key has no font number, so it applies to all three caption fonts; the
                     // name fonts stay as they were.
                     for (std::int16_t i = 0; i < 3; ++i)
                         EXPECT_TRUE(Bold(b.StampCaptionFonts(i)));
                     EXPECT_FALSE(Bold(b.StampNameFonts(0)));
                     CY size{};
                     b.StampDateFont()->get_Size(&size);
                     // Size 20 in CY's ten-thousandths. The line names the date font alone, so the
                     // caption font keeps its default of 8, held as 80000.
                     EXPECT_EQ(size.int64, 200000);
                     b.StampCaptionFonts(0)->get_Size(&size);
                     EXPECT_EQ(size.int64, 80000);
                 }},
        LineCase{"font that does not read in full", "StampNameFont1=Other,abc,True\r\n",
                 [](CZmStampBook& b) {
                     BSTR name;
                     b.StampNameFonts(0)->get_Name(&name);
                     // A font line counts as a whole or not at all: "abc" is no size, so the face
                     // "Other" is not taken either.
                     EXPECT_EQ(name, u"ＭＳ Ｐゴシック");
                 }},
        LineCase{"boolean in other forms",
                 "StampProtect=true\r\nStampApproval=0\r\nStampVersionUp=-1\r\nStampPicture=yes\r\n",
                 [](CZmStampBook& b) {
                     // Besides True and False as the book writes them, lower case and numbers are
                     // read: 0 is false and -1 is true.
                     EXPECT_TRUE(b.StampProtect());
                     EXPECT_FALSE(b.StampApproval());
                     EXPECT_TRUE(b.StampVersionUp());
                     EXPECT_FALSE(b.StampPicture());   // no Boolean: the default stays
                 }},
        LineCase{"codes too short to decode", "StampProtectPassword=abc\r\nStampTrust=\r\nStampWidth=2500\r\n",
                 [](CZmStampBook& b) {
                     // A code that can't be decoded gives an empty value and raises nothing.
                     EXPECT_EQ(b.StampProtectPassword(), u"");
                     EXPECT_EQ(b.StampTrustID(), u"");
                     EXPECT_EQ(b.StampWidth(), 2500);   // reading goes on
                 }},
        LineCase{"no password line", "StampProtect=True\r\n",
                 [](CZmStampBook& b) { EXPECT_EQ(b.StampProtectPassword(), u""); }}),
    CaseName{});

TEST_F(BookFiles, AnUnchangedStampWithItsFileIsNotWrittenAgain)
{
    auto book = NewBook();
    EXPECT_TRUE(book->SaveStampData());   // the file is missing
    // The book still holds a width of 3000, so a write would show at once in this file.
    Write(BaseFile(), "StampWidth=1\r\n");
    EXPECT_FALSE(book->SaveStampData());
    EXPECT_EQ(Read(BaseFile()), "StampWidth=1\r\n");
    // DoSaveStampData writes without asking whether anything changed, unlike SaveStampData.
    book->DoSaveStampData();
    EXPECT_NE(Read(BaseFile()), "StampWidth=1\r\n");
}

TEST_F(BookFiles, ALineBreakInAValueNeverCutsTheFileShort)
{
    // Text boxes hand over bare LF, CR or CR LF; written raw, an empty line would end the
    // next reading and every setting after it would be lost.
    auto book = NewBook();
    book->StampNameText(u"one\ntwo");
    book->AttachNoteMemo(u"a\r\n\r\nb\rc");
    book->StampWidth(2468);
    book->DoSaveStampData();
    auto again = NewBook();
    again->LoadStampData();
    EXPECT_EQ(again->StampNameText(), u"one;two");
    // Each break becomes one ";", and CR LF counts as a single break: the two pairs after "a" give
    // ";;" and the lone CR gives the last one.
    EXPECT_EQ(again->AttachNoteMemo(), u"a;;b;c");
    EXPECT_EQ(again->StampWidth(), 2468);
}

TEST_F(BookFiles, AFailedSaveLeavesTheOldFile)
{
    auto book = NewBook();
    Write(BaseFile(), "StampWidth=1\r\n");
    book->StampCaptionText(std::u16string(u"bad") + char16_t(0xD800));   // a lone surrogate cannot be written
    EXPECT_FALSE(book->SaveStampData());
    // The old bytes are all still there, so the failure may not come after the file has been
    // emptied or partly written.
    EXPECT_EQ(Read(BaseFile()), "StampWidth=1\r\n");
    // The change stays marked as unsaved, so a later save tries again.
    EXPECT_TRUE(book->StampModify());
    ASSERT_EQ(m_boxes->Shown().size(), 1u);
    EXPECT_NE(m_boxes->Shown()[0].text.find(u"CZmStampBook.SaveStampData"), std::u16string::npos);
}

TEST_F(BookFiles, AFileThatCannotBeReadIsNeverReplaced)
{
    Write(Index(), "SelectStamp=A\r\n@Stamp=A,e1\r\n");
    Write(EntityFile("e1"), "StampWidth=2500\r\n");
    // With its file present and nothing changed, the base stamp need not be written when the book
    // switches to A.
    Write(BaseFile(), "StampWidth=2600\r\n");
    fs::permissions(EntityFile("e1"), fs::perms::none);
    // Permission bits don't hold back a privileged user, so the body has to run without
    // privileges. It reports by number: 0 when everything held, otherwise the check that failed.
    EXPECT_EQ(WithoutPrivileges([&] {
                  auto book = NewBook();
                  book->LoadStampIndex();
                  if (book->SelectStamp() != u"A")
                      return 1;
                  book->StampHeight(1000);   // a change that would have the file written
                  // The book holds values that did not come from e1's file. Saving them would
                  // replace the 2500 there, so the save has to answer false.
                  if (book->SaveStampData())
                      return 2;
                  // The failed read, then the refused save.
                  return m_boxes->Shown().size() == 2 ? 0 : 3;
              }),
              0);
    // Now the index can't be read either, and the same rule is tried on it.
    fs::permissions(Index(), fs::perms::none);
    EXPECT_EQ(WithoutPrivileges([&] {
                  auto book = NewBook();
                  book->LoadStampIndex();
                  // Gives the book something to save: written out, its index would lose the entry
                  // for A.
                  book->NewStamp(u"B");
                  book->SaveStampIndex();
                  // The flag still being set shows that the save did not go through.
                  return book->StampIndexModify() ? 0 : 4;
              }),
              0);
    // The test has to read both files itself to compare them, so their rights are restored first.
    fs::permissions(EntityFile("e1"), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(Index(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(EntityFile("e1")), "StampWidth=2500\r\n");
    EXPECT_EQ(Read(Index()), "SelectStamp=A\r\n@Stamp=A,e1\r\n");
}

} // namespace
