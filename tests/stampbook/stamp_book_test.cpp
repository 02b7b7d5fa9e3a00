/*
 * Checks how a stamp book keeps its index, its per-stamp data files and its two change flags in
 * step as stamps are created, copied, renamed, selected and removed. Each test works on a new book
 * whose engine draws through a recording control, so the registered control class plays no part.
 * Tests that need stamps first call TwoStamps, which leaves A selected and both flags clear. After
 * that they act on the book and compare its properties, its flags and the files in the data
 * folder.
 */
#include "stampbook/CZmStampBook.h"

#include "tests/stampbook/case_name.h"
#include "tests/stampbook/fake_engine_site.h"
#include "tests/stampbook/recording_impresk_ctl.h"
#include "tests/stampbook/user_data_folder.h"

#include "platform/ole/std_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The book's constructor is given this function itself, not a finished engine, so the book decides
// when an engine is built, and every call makes a new control.
std::unique_ptr<CZmStampEngine> RecordingEngine()
{
    return std::make_unique<CZmStampEngine>(RecordingImpreskCtl::Create());
}

class Book : public UserDataFolder {
protected:
    void SetUp() override
    {
        UserDataFolder::SetUp();
        m_book = std::make_unique<CZmStampBook>(RecordingEngine);
        m_book->Setup(&m_site);
    }
    void TearDown() override
    {
        // The book goes before the base class tears down. Left to the fixture's destructor, it
        // would outlive that step.
        m_book.reset();
        UserDataFolder::TearDown();
    }

    // A book with the stamps A and ABC on disk, A selected and unchanged, flags clear.
    void TwoStamps()
    {
        // Creating a stamp also selects it, so A is made last to end up selected. A failed ASSERT
        // here leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(m_book->NewStamp(u"ABC"));
        ASSERT_TRUE(m_book->NewStamp(u"A"));
        // NewStamp leaves the index flag set, so without this reset a case that expects an
        // untouched index would fail.
        m_book->StampIndexModify(false);
        m_book->StampModify(false);
    }
    fs::path DataFileOf(const std::u16string& label)
    {
        // The file is named after the stamp's entity name, not its label, and the lookup needs the
        // label to be listed. Take the path before removing the stamp.
        return Data() / ("@ZmStamp." + zm::text::ToUtf8(m_book->StampNames().GetItem(label)->EntityName()) + ".IMK");
    }
    std::size_t FileCount()
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Data()))
            ++n;
        return n;
    }

    FakeEngineSite m_site;
    std::unique_ptr<CZmStampBook> m_book;
};

// One operation and the state expected after it. Setters give no verdict, so their lambdas return
// true just to satisfy the result check.
struct FlagCase {
    const char* what;
    std::function<bool(CZmStampBook&)> act;
    bool result;
    bool stampModify;
    bool indexModify;
    std::u16string selected;
};

class Flags : public Book, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(Flags, OperationsSetTheChangeFlagsAsTheyAct)
{
    TwoStamps();
    const FlagCase& c = GetParam();
    EXPECT_EQ(c.act(*m_book), c.result);
    EXPECT_EQ(m_book->StampModify(), c.stampModify);
    EXPECT_EQ(m_book->StampIndexModify(), c.indexModify);
    EXPECT_EQ(m_book->SelectStamp(), c.selected);
}

// Every case starts from A selected, ABC listed and both flags clear. Labels match without regard
// to case, so "abc" counts as taken when creating or renaming.
INSTANTIATE_TEST_SUITE_P(
    Operations, Flags,
    ::testing::Values(
        FlagCase{"new with empty label", [](CZmStampBook& b) { return b.NewStamp(u""); }, false, false, false, u"A"},
        FlagCase{"new with base label", [](CZmStampBook& b) { return b.NewStamp(u"*"); }, false, false, false, u"A"},
        FlagCase{"new with listed label in other case", [](CZmStampBook& b) { return b.NewStamp(u"abc"); }, false,
                 false, false, u"A"},
        FlagCase{"new", [](CZmStampBook& b) { return b.NewStamp(u"X"); }, true, false, true, u"X"},
        FlagCase{"copy", [](CZmStampBook& b) { return b.CopyStamp(u"Y"); }, true, false, true, u"Y"},
        FlagCase{"rename to the selected label", [](CZmStampBook& b) { return b.RenameStamp(u"A"); }, false, false,
                 false, u"A"},
        FlagCase{"rename to a listed label", [](CZmStampBook& b) { return b.RenameStamp(u"abc"); }, false, false,
                 false, u"A"},
        FlagCase{"rename", [](CZmStampBook& b) { return b.RenameStamp(u"B"); }, true, false, true, u"B"},
        FlagCase{"rename to other case", [](CZmStampBook& b) { return b.RenameStamp(u"a"); }, false, false, false,
                 u"A"},
        FlagCase{"select unlisted",
                 [](CZmStampBook& b) {
                     b.SelectStamp(u"Z");
                     return true;
                 },
                 true, false, false, u"A"},
        FlagCase{"select in other case",
                 [](CZmStampBook& b) {
                     // The selection takes the label as typed, "abc" and not "ABC", and the index
                     // flag is set.
                     b.SelectStamp(u"abc");
                     return true;
                 },
                 true, false, true, u"abc"},
        FlagCase{"select the selected",
                 [](CZmStampBook& b) {
                     // Selecting A again still sets the index flag, although the label stays the
                     // same.
                     b.SelectStamp(u"A");
                     return true;
                 },
                 true, false, true, u"A"},
        FlagCase{"width to its value",
                 [](CZmStampBook& b) {
                     b.StampWidth(3000);
                     return true;
                 },
                 true, false, false, u"A"},
        FlagCase{"width changed",
                 [](CZmStampBook& b) {
                     b.StampWidth(2500);
                     return true;
                 },
                 true, true, false, u"A"},
        FlagCase{"text in other case",
                 [](CZmStampBook& b) {
                     // Unlike labels, caption text is compared with case, so a change of case
                     // alone marks the data as changed.
                     b.StampCaptionText(u"zelmarc/office;:perlinde");
                     return true;
                 },
                 true, true, false, u"A"},
        FlagCase{"book setting changed",
                 [](CZmStampBook& b) {
                     b.StampApprovalProgramWindowStyle(3);
                     return true;
                 },
                 true, true, false, u"A"},
        FlagCase{"transparent changed",
                 [](CZmStampBook& b) {
                     // None of these three setters raises the data flag, so on their own they do
                     // not mark the stamp as changed.
                     b.StampTransparent(false);
                     b.StampTransparentColor(0);
                     b.StampTrustID(u"T-1");
                     return true;
                 },
                 true, false, false, u"A"},
        FlagCase{"equal caption font",
                 [](CZmStampBook& b) {
                     b.StampCaptionFonts(1, b.StampCaptionFonts(1));
                     return true;
                 },
                 true, false, false, u"A"},
        FlagCase{"bolder caption font",
                 [](CZmStampBook& b) {
                     // The getter must return a copy. If it shared the book's own font, put_Bold
                     // would alter both sides, and the setter would find nothing changed.
                     ComPtr<IFont> font = b.StampCaptionFonts(1);
                     font->put_Bold(true);
                     b.StampCaptionFonts(1, font);
                     return true;
                 },
                 true, true, false, u"A"},
        FlagCase{"remove another stamp", [](CZmStampBook& b) { return b.RemoveStamp(u"ABC"); }, false, false, false,
                 u"A"},
        FlagCase{"remove the base stamp", [](CZmStampBook& b) { return b.RemoveStamp(u"*"); }, false, false, false,
                 u"A"},
        FlagCase{"remove the selected", [](CZmStampBook& b) { return b.RemoveStamp(u"a"); }, true, false, true, u"*"}),
    CaseName{});

TEST_F(Book, RenamingWhileTheBaseStampIsSelectedIsRefused)
{
    // No stamp has been created yet, so the base stamp "*" is the selected one.
    EXPECT_FALSE(m_book->RenameStamp(u"New"));
    EXPECT_FALSE(m_book->StampIndexModify());
}

TEST_F(Book, ANewStampSavesTheChangedStampFirstAndStartsFromDefaults)
{
    TwoStamps();
    m_book->StampWidth(2500);
    m_book->StampProtectPassword(u"secret");
    // The path is taken while A is selected, but the 2500 reaches this file only when NewStamp
    // saves the pending change. X then starts at the default width of 3000.
    const fs::path fileA = DataFileOf(u"A");
    ASSERT_TRUE(m_book->NewStamp(u"X"));
    EXPECT_NE(Read(fileA).find("StampWidth=2500\r\n"), std::string::npos);
    EXPECT_NE(Read(DataFileOf(u"X")).find("StampWidth=3000\r\n"), std::string::npos);
    EXPECT_EQ(m_book->StampProtectPassword(), u"");
}

TEST_F(Book, ACopyTakesTheUnsavedSettingsAndWritesThemToBothFiles)
{
    TwoStamps();
    m_book->StampWidth(2400);
    // The trust ID does not raise the data flag, yet the copy must still carry it over in memory.
    m_book->StampTrustID(u"T-9");
    ASSERT_TRUE(m_book->CopyStamp(u"Y"));
    EXPECT_EQ(m_book->StampWidth(), 2400);
    EXPECT_EQ(m_book->StampTrustID(), u"T-9");
    EXPECT_NE(Read(DataFileOf(u"A")).find("StampWidth=2400\r\n"), std::string::npos);
    EXPECT_NE(Read(DataFileOf(u"Y")).find("StampWidth=2400\r\n"), std::string::npos);
}

TEST_F(Book, RemovingTheSelectedStampDeletesOnlyItsFileAndReadsTheBaseStamp)
{
    // With nothing else selected, this width belongs to the base stamp. The new stamps made below
    // start from defaults, so 1111 can return only from the base stamp's file.
    m_book->StampWidth(1111);
    m_book->DoSaveStampData();   // the base stamp's own file
    TwoStamps();
    // Both paths are fetched now because A's label can no longer be looked up once it is removed.
    const fs::path fileA = DataFileOf(u"A");
    const fs::path fileAbc = DataFileOf(u"ABC");
    // An unsaved edit that must vanish with A. If it leaked into the base stamp, the last check
    // would read 2222 and not 1111.
    m_book->StampWidth(2222);
    ASSERT_TRUE(m_book->RemoveStamp(u"A"));
    EXPECT_FALSE(fs::exists(fileA));
    EXPECT_TRUE(fs::exists(fileAbc));
    EXPECT_FALSE(m_book->StampNames().IsKeyUsed(u"A"));
    EXPECT_EQ(m_book->SelectStamp(), u"*");
    EXPECT_EQ(m_book->StampWidth(), 1111);
}

TEST_F(Book, FontGettersHandOutCopies)
{
    ComPtr<IFont> font = m_book->StampDateFont();
    font->put_Bold(true);
    // Starts as true so that a getter that wrote nothing would fail the check below.
    bool bold = true;
    m_book->StampEngine().StampDateFont()->get_Bold(&bold);
    EXPECT_FALSE(bold);
    EXPECT_FALSE(m_book->StampModify());
    m_book->StampDateFont(font);
    m_book->StampEngine().StampDateFont()->get_Bold(&bold);
    EXPECT_TRUE(bold);
    EXPECT_TRUE(m_book->StampModify());
    // The let copies values: the caller's object stays the caller's.
    EXPECT_NE(m_book->StampEngine().StampDateFont().Get(), font.Get());
}

TEST_F(Book, TheVersionCommentViewJoinsTheDrawnTexts)
{
    m_book->StampType(imkTypeCaptionName);
    // The texts are joined with a comma and a space, and an empty one keeps its place, hence the
    // two commas in a row. A comment set explicitly replaces the joined text.
    EXPECT_EQ(m_book->StampVersionUpCommentView(), u"Zelmarc/Office;:Perlinde, , suzuki;:(PC01)");
    m_book->StampVersionUpComment(u"rev");
    EXPECT_EQ(m_book->StampVersionUpCommentView(), u"rev");
}

TEST_F(Book, SelectingAStampWithoutItsFileStartsFromTheDefaults)
{
    TwoStamps();
    m_book->StampProtectPassword(u"secret");
    m_book->StampTrustID(u"T-1");
    m_book->StampWidth(2000);
    // Saves A's edits first, so that selecting ABC starts with no change pending.
    m_book->SaveStampData();
    // ABC stays listed in the index while its file is gone, so the selection succeeds but finds no
    // data to read. A's password, trust ID and width of 2000 must not show through.
    fs::remove(DataFileOf(u"ABC"));
    m_book->SelectStamp(u"ABC");
    EXPECT_EQ(m_book->StampProtectPassword(), u"");
    EXPECT_EQ(m_book->StampTrustID(), u"");
    EXPECT_EQ(m_book->StampWidth(), 3000);
    EXPECT_FALSE(m_book->StampModify());
    // The file is missing, so the next save writes it.
    EXPECT_TRUE(m_book->SaveStampData());
    EXPECT_TRUE(fs::exists(DataFileOf(u"ABC")));
}

} // namespace
