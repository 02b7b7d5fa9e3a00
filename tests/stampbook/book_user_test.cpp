#include "stampbook/CZmStampBookUser.h"
#include "stampbook/CZmStampLog.h"

#include "tests/stampbook/case_name.h"
#include "tests/stampbook/user_data_folder.h"

#include "platform/com/com_error.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class UserSettings : public UserDataFolder {
protected:
    fs::path File() { return Data() / "#ZmStamp.USR"; }
};

TEST_F(UserSettings, TheFirstSaveWritesEveryDefaultAndTheSecondNothing)
{
    CZmStampBookUser user;
    user.Save();
    const std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], "StampProtectConfirm=False");
    EXPECT_EQ(lines[3], "StampInline=True");
    EXPECT_EQ(lines[4], "BehindText=False");
    EXPECT_EQ(lines[5], "StampHorzPosition=1");
    EXPECT_EQ(lines[9], "StampLogFilePrefix=#ZmStamp.Log");
    EXPECT_EQ(lines[10], "StampLogFileDateFormat=yyyy.mm");
    EXPECT_EQ(lines[11], "StampLogFileExt=txt");
    EXPECT_EQ(lines[24], "EditFlagSecurety=True");
    EXPECT_EQ(lines[34], "NetworkAdapterMAC=");
    Write(File(), "changed by hand\r\n");
    user.Save();
    EXPECT_EQ(Read(File()), "changed by hand\r\n");
}

TEST_F(UserSettings, LetsMarkOnlyRealChanges)
{
    CZmStampBookUser user;
    user.StampLog(false);
    EXPECT_FALSE(user.Modify());
    user.StampLog(true);
    EXPECT_TRUE(user.Modify());
    user.Modify(false);
    user.StampLogFilePrefix(u"#zmstamp.log");   // letter case counts
    EXPECT_TRUE(user.Modify());
}

TEST_F(UserSettings, LoadReadsKeysExactlyUpToTheFirstEmptyLine)
{
    Write(File(),
          "StampLog=true\r\n"
          "stampinline=False\r\n"
          "StampHorzPosition=left\r\n"
          "StampVertPosition=2\r\n"
          "StampLogFolderPath=C:\\logs=old\r\n"
          "EditFlagDesign=False\r\n"
          "DocPropAddInfoTypes=UserName MacAddress Other\r\n"
          "\r\n"
          "ReadOnlyCheck=True\r\n");
    CZmStampBookUser user;
    user.Modify(true);
    user.Load();
    EXPECT_TRUE(user.StampLog());
    EXPECT_TRUE(user.StampInline());
    EXPECT_EQ(user.StampHorzPosition(), 1);
    EXPECT_EQ(user.StampVertPosition(), 2);
    EXPECT_EQ(user.StampLogFolderPath(), u"C:\\logs=old");
    EXPECT_FALSE(user.EditFlagDesign());
    EXPECT_FALSE(user.ReadOnlyCheck());
    EXPECT_FALSE(user.Modify());
    user.StampLog(false);
    user.Save();
    const std::vector<std::string> lines = Lines(File());
    EXPECT_EQ(lines[21], "EditFlagDesign=False");
    EXPECT_EQ(lines[32], "DocPropAddInfoTypes=UserName MacAddress Other");
}

TEST_F(UserSettings, AMissingFileIsNoErrorAndLeavesTheSettings)
{
    CZmStampBookUser user;
    user.StampLog(true);
    user.Load();
    EXPECT_TRUE(user.StampLog());
    EXPECT_FALSE(user.Modify());
    EXPECT_TRUE(m_boxes->Shown().empty());
}

TEST_F(UserSettings, AnUnreadableFileIsReportedAndNeverReplaced)
{
    Write(File(), "StampLog=True\r\n");
    fs::permissions(File(), fs::perms::none);
    EXPECT_EQ(WithoutPrivileges([&] {
                  CZmStampBookUser user;
                  user.Load();
                  user.StampInline(false);
                  user.Save();
                  if (m_boxes->Shown().size() != 2)
                      return 1;
                  return user.Modify() ? 0 : 2;
              }),
              0);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(File()), "StampLog=True\r\n");
}

TEST_F(UserSettings, PathsOfTheDateListAndTheLog)
{
    CZmStampBookUser user;
    EXPECT_EQ(user.DateFormatFilePath(), zm::text::FromUtf8((m_root / "xdg").string()) + u"\\Zelmarc\\Perlinde\\#ZmStamp.DF0");
    user.StampLogFolderPath(u"/var/log/stamps");
    const std::u16string withoutSlash = user.StampLogFilePath();
    user.StampLogFolderPath(u"/var/log/stamps\\");
    EXPECT_EQ(user.StampLogFilePath(), withoutSlash);
    EXPECT_EQ(withoutSlash, u"/var/log/stamps\\#ZmStamp.Log.2026.03.txt");
}

struct LogNameCase {
    const char* what;
    std::u16string prefix, pattern, ext;
};

class LogNames : public UserSettings, public ::testing::WithParamInterface<LogNameCase> {};

TEST_P(LogNames, ANameReachingOutOfTheLogFolderIsRefused)
{
    CZmStampBookUser user;
    user.StampLogFolderPath(zm::text::FromUtf8((m_root / "logs").string()));
    user.StampLogFilePrefix(GetParam().prefix);
    user.StampLogFileDateFormat(GetParam().pattern);
    user.StampLogFileExt(GetParam().ext);
    EXPECT_THROW(user.StampLogFilePath(), ComError);
}

INSTANTIATE_TEST_SUITE_P(Names, LogNames,
                         ::testing::Values(LogNameCase{"date with slashes", u"#ZmStamp.Log", u"yyyy/mm", u"txt"},
                                           LogNameCase{"prefix going up", u"..\\..\\x", u"yyyy", u"txt"},
                                           LogNameCase{"prefix with folder", u"sub/x", u"yyyy", u"txt"},
                                           LogNameCase{"nothing but dots", u"", u"", u""}),
                         CaseName{});

// The stamp log meets the refusal as a folder it cannot use: its message, no
// folder made and no line written.
struct LogContext : IZmStampContext {
    CZmStampBookUser& user;
    explicit LogContext(CZmStampBookUser& u) : user(u) {}
    std::u16string UserName() override { return u"suzuki"; }
    std::u16string DomainName() override { return u"PC01"; }
    std::u16string SelectStamp() override { return u"*"; }
    std::u16string StampCaptionView() override { return u""; }
    std::u16string StampDateView() override { return u""; }
    std::u16string StampNameView() override { return u""; }
    std::u16string ActiveContentsName() override { return u"doc.docx"; }
    std::u16string StampLogFilePath() override { return user.StampLogFilePath(); }
};

TEST_F(UserSettings, ARefusedLogNameSwitchesTheLogOffForThatStamp)
{
    fs::create_directories(m_root / "logs");
    CZmStampBookUser user;
    user.StampLogFolderPath(zm::text::FromUtf8((m_root / "logs").string()));
    user.StampLogFileDateFormat(u"yyyy/mm");
    LogContext context(user);
    CZmStampLog().Append(context);
    ASSERT_EQ(m_boxes->Shown().size(), 1u);
    EXPECT_NE(m_boxes->Shown()[0].text.find(u"ログフォルダ"), std::u16string::npos);
    EXPECT_TRUE(fs::is_empty(m_root / "logs"));
}

} // namespace
