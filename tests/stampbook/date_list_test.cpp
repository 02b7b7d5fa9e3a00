/*
 * Checks a date pattern list that starts with 28 built-in patterns and grows by the lines of a
 * pattern file. Each test has a new list and, where it needs a file, writes one to the temporary
 * folder, loads it and looks at the items. The file is removed after each test, whether or not it
 * was written.
 */
#include "stampbook/CZmStampDateList.h"

#include "platform/text/utf.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class DateList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time from sharing one file.
        m_file = fs::temp_directory_path() / ("date-list-" + std::to_string(::getpid()) + ".DF0");
    }
    void TearDown() override { fs::remove(m_file); }
    std::u16string Path() const { return zm::text::FromUtf8(m_file.string()); }
    void Write(const std::string& bytes) { std::ofstream(m_file, std::ios::binary) << bytes; }

    fs::path m_file;
    CZmStampDateList m_list;
};

TEST_F(DateList, TheBuiltInPatternsComeFirstInTheirOrder)
{
    ASSERT_EQ(m_list.Items().size(), 28u);
    EXPECT_EQ(m_list.Items().front(), u"ge.m.d");
    EXPECT_EQ(m_list.Items()[16], u"yy/mm/dd");
    EXPECT_EQ(m_list.Items().back(), u"h時n分s秒");
    EXPECT_TRUE(m_list.IsItem(u"yy/mm/dd"));
    EXPECT_FALSE(m_list.IsItem(u"YY/MM/DD"));
}

TEST_F(DateList, FileLinesAreTrimmedAndAddedOnceAndBlankLinesAddNothing)
{
    // The built-in yyyy/mm/dd is not added again, dd.mm.yyyy enters once, and a lone carriage
    // return also ends a line, so three patterns join the 28.
    Write("yyyy/mm/dd\r\n  dd.mm.yyyy  \r\ndd.mm.yyyy\r\n\r\n   \r\nmm-dd\r\ryyyy年\n");
    m_list.LoadDateFormatFile(Path());
    const std::vector<std::u16string> added(m_list.Items().begin() + 28, m_list.Items().end());
    EXPECT_EQ(added, (std::vector<std::u16string>{u"dd.mm.yyyy", u"mm-dd", u"yyyy年"}));
    m_list.LoadDateFormatFile(Path());   // a reload adds nothing it has
    EXPECT_EQ(m_list.Items().size(), 31u);
}

TEST_F(DateList, AMissingFileAddsNothing)
{
    m_list.LoadDateFormatFile(Path() + u".missing");
    EXPECT_EQ(m_list.Items().size(), 28u);
}

TEST_F(DateList, AFileInTheJapaneseCodePageReads)
{
    Write("yyyy\x94\x4E\r\n");   // "yyyy年" in CP932
    m_list.LoadDateFormatFile(Path());
    EXPECT_TRUE(m_list.IsItem(u"yyyy年"));
}

} // namespace
