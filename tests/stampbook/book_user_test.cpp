/*
 * Tests how the user settings are kept in a text file of key=value lines, and how the paths built
 * from them behave. The fixture gives each test its own data folder, direct access to the file and
 * a record of the message boxes shown. The tests write settings with one object and read them with
 * another, or put the file there by hand, to pin down both its form and the rules for reading it.
 * A modified mark runs through them: setters raise it on a real change, and loading clears it. The
 * last tests cover log file names that would leave the log folder, and what the stamp log does
 * when one is refused.
 */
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
    // A new object is written even though no setter was called, so the user gets a complete file.
    user.Save();
    // Byte for byte: the 35 keys in their order, the value forms, CR LF. The
    // log folder's default is where the add-in file lies.
    EXPECT_EQ(Read(File()), "StampProtectConfirm=False\r\n"
                            "StampVersionUpConfirm=False\r\n"
                            "StampVersionUpProtectConfirm=False\r\n"
                            "StampInline=True\r\n"
                            "BehindText=False\r\n"
                            "StampHorzPosition=1\r\n"
                            "StampVertPosition=1\r\n"
                            "StampLog=False\r\n"
                            "StampLogFolderPath=" +
                                zm::text::ToUtf8(user.StampLogFolderPath()) +
                                "\r\n"
                                "StampLogFilePrefix=#ZmStamp.Log\r\n"
                                "StampLogFileDateFormat=yyyy.mm\r\n"
                                "StampLogFileExt=txt\r\n"
                                "StampActionTargetClear=False\r\n"
                                "StampActionPropertyConfirm=False\r\n"
                                "IgnoreErrorBuildToolbar=False\r\n"
                                "SkipBuildToolbar=False\r\n"
                                "ReadOnlyCheck=False\r\n"
                                "StampOutOfPos01=False\r\n"
                                "EditFlagUserOption=True\r\n"
                                "EditFlagUserOptionAddInfo=True\r\n"
                                "EditFlagSmartTag=True\r\n"
                                "EditFlagDesign=True\r\n"
                                "EditFlagDesignSlider=True\r\n"
                                "EditFlagDesignStampPicture=True\r\n"
                                "EditFlagSecurety=True\r\n"
                                "EditFlagStampOption=True\r\n"
                                "EditFlagStampName=True\r\n"
                                "EditFlagStampNameSelector=True\r\n"
                                "EditFlagTBStampButton=True\r\n"
                                "EditFlagTBDocPropButton=True\r\n"
                                "EditFlagTBStampInfoButton=True\r\n"
                                "EditFlagTBProtectButton=True\r\n"
                                "DocPropAddInfoTypes=\r\n"
                                "NetworkAdapterName=\r\n"
                                "NetworkAdapterMAC=\r\n");
    // The expected text uses this same getter, so an empty path would match itself there; this
    // check rules that out.
    EXPECT_FALSE(user.StampLogFolderPath().empty());
    // The hand-made text serves as a marker: if it is still there after the second Save, nothing
    // was written.
    Write(File(), "changed by hand\r\n");
    user.Save();
    EXPECT_EQ(Read(File()), "changed by hand\r\n");
}

TEST_F(UserSettings, EverySettingIsReadBackUnderItsOwnKey)
{
    {
        // Destroyed before the second object loads, so the values can come only from the file.
        // Each value set here differs from its default, so a setting that was not stored or not
        // read shows up.
        CZmStampBookUser user;
        user.StampProtectConfirm(true);
        user.StampVersionUpConfirm(true);
        user.StampVersionUpProtectConfirm(true);
        user.StampInline(false);
        // Stored under the shorter key BehindText, unlike the other settings here, whose keys
        // match their method names.
        user.StampBehindText(true);
        user.StampHorzPosition(2);
        user.StampVertPosition(-1);
        user.StampLog(true);
        // The line is split at the first equals sign only, so the value keeps its own: C:\ログ=1.
        // The Japanese letters check the UTF-8 round trip.
        user.StampLogFolderPath(u"C:\\ログ=1");
        user.StampLogFilePrefix(u"log");
        user.StampLogFileDateFormat(u"yyyymmdd");
        user.StampLogFileExt(u"csv");
        user.StampActionTargetClear(true);
        user.StampActionPropertyConfirm(true);
        user.IgnoreErrorBuildToolbar(true);
        user.SkipBuildToolbar(true);
        user.ReadOnlyCheck(true);
        user.StampOutOfPos01(true);
        user.DocPropAddInfoTypes(u"MacAddress");
        user.NetworkAdapterName(u"eth0");
        user.NetworkAdapterMAC(u"00-11-22-33-44-55");
        user.Save();
    }
    CZmStampBookUser user;
    user.Load();
    EXPECT_TRUE(user.StampProtectConfirm());
    EXPECT_TRUE(user.StampVersionUpConfirm());
    EXPECT_TRUE(user.StampVersionUpProtectConfirm());
    EXPECT_FALSE(user.StampInline());
    EXPECT_TRUE(user.StampBehindText());
    EXPECT_EQ(user.StampHorzPosition(), 2);
    EXPECT_EQ(user.StampVertPosition(), -1);
    EXPECT_TRUE(user.StampLog());
    EXPECT_EQ(user.StampLogFolderPath(), u"C:\\ログ=1");
    EXPECT_EQ(user.StampLogFilePrefix(), u"log");
    EXPECT_EQ(user.StampLogFileDateFormat(), u"yyyymmdd");
    EXPECT_EQ(user.StampLogFileExt(), u"csv");
    EXPECT_TRUE(user.StampActionTargetClear());
    EXPECT_TRUE(user.StampActionPropertyConfirm());
    EXPECT_TRUE(user.IgnoreErrorBuildToolbar());
    EXPECT_TRUE(user.SkipBuildToolbar());
    EXPECT_TRUE(user.ReadOnlyCheck());
    EXPECT_TRUE(user.StampOutOfPos01());
    EXPECT_EQ(user.DocPropAddInfoTypes(), u"MacAddress");
    EXPECT_EQ(user.NetworkAdapterName(), u"eth0");
    EXPECT_EQ(user.NetworkAdapterMAC(), u"00-11-22-33-44-55");
    // Load fills in the values without counting them as changes.
    EXPECT_FALSE(user.Modify());
}

TEST_F(UserSettings, LetsMarkOnlyRealChanges)
{
    CZmStampBookUser user;
    // Already the default, so the setter must not raise the mark.
    user.StampLog(false);
    EXPECT_FALSE(user.Modify());
    user.StampLog(true);
    EXPECT_TRUE(user.Modify());
    // Lowers the mark so that the next check sees only the prefix change.
    user.Modify(false);
    user.StampLogFilePrefix(u"#zmstamp.log");   // letter case counts
    EXPECT_TRUE(user.Modify());
}

TEST_F(UserSettings, LoadReadsKeysExactlyUpToTheFirstEmptyLine)
{
    // Values of true and false are read in any letter case, keys are not: "stampinline" matches no
    // setting, so StampInline stays True. "left" is no number, so the position keeps its default
    // 1. The empty line ends the reading, so ReadOnlyCheck below it stays False.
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
    // Raised first so that the check after Load proves that loading lowers it.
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
    // A real change is needed here, or Save would write nothing and the old nine lines would
    // remain.
    user.StampLog(false);
    user.Save();
    const std::vector<std::string> lines = Lines(File());
    // Lines count from 0 in the order of the first test: 21 is the 22nd key and 32 the 33rd. Both
    // values were only loaded, so Save must carry them over unchanged.
    EXPECT_EQ(lines[21], "EditFlagDesign=False");
    EXPECT_EQ(lines[32], "DocPropAddInfoTypes=UserName MacAddress Other");
}

TEST_F(UserSettings, AMissingFileIsNoErrorAndLeavesTheSettings)
{
    CZmStampBookUser user;
    // Differs from the default False, so the check shows that Load keeps the object's values
    // instead of resetting them. Only the mark is lowered.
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
    // An administrator account can read a file whatever its permission bits say, so this part runs
    // without such rights. The callback reports by number: 1 for a wrong count of boxes, 2 if the
    // mark was lost, 0 when all is well.
    EXPECT_EQ(WithoutPrivileges([&] {
                  CZmStampBookUser user;
                  user.Load();
                  user.StampInline(false);
                  user.Save();
                  // Load and Save both fail, which must make two boxes in all.
                  if (m_boxes->Shown().size() != 2)
                      return 1;
                  // The mark has to survive the failed Save, since the change has not reached the
                  // file.
                  return user.Modify() ? 0 : 2;
              }),
              0);
    // Gives the rights back so that the test can read the file and see that it was not replaced.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(File()), "StampLog=True\r\n");
}

TEST_F(UserSettings, PathsOfTheDateListAndTheLog)
{
    CZmStampBookUser user;
    // The system's part of the path keeps its own form, and the parts added to it are joined with
    // backslashes.
    EXPECT_EQ(user.DateFormatFilePath(), zm::text::FromUtf8((m_root / "xdg").string()) + u"\\Zelmarc\\Perlinde\\#ZmStamp.DF0");
    user.StampLogFolderPath(u"/var/log/stamps");
    const std::u16string withoutSlash = user.StampLogFilePath();
    // A backslash at the end must not be doubled: both spellings of the folder give the same path.
    user.StampLogFolderPath(u"/var/log/stamps\\");
    EXPECT_EQ(user.StampLogFilePath(), withoutSlash);
    // Folder, backslash, then prefix, date and extension joined by dots; the date follows the
    // default pattern yyyy.mm.
    EXPECT_EQ(withoutSlash, u"/var/log/stamps\\#ZmStamp.Log.2026.03.txt");
}

struct LogNameCase {
    const char* what;
    std::u16string prefix, pattern, ext;
};

// Takes the settings fixture and adds the parameter to it, so these cases get the same data
// folder.
class LogNames : public UserSettings, public ::testing::WithParamInterface<LogNameCase> {};

TEST_P(LogNames, ANameReachingOutOfTheLogFolderIsRefused)
{
    CZmStampBookUser user;
    user.StampLogFolderPath(zm::text::FromUtf8((m_root / "logs").string()));
    user.StampLogFilePrefix(GetParam().prefix);
    user.StampLogFileDateFormat(GetParam().pattern);
    user.StampLogFileExt(GetParam().ext);
    // Refused while the path is being built, so no caller receives a path outside the folder.
    EXPECT_THROW(user.StampLogFilePath(), ComError);
}

// The pattern yyyy/mm puts a slash between year and month, which would make a subfolder. With all
// three parts empty the two joining dots remain, and ".." names the parent folder.
INSTANTIATE_TEST_SUITE_P(Names, LogNames,
                         ::testing::Values(LogNameCase{"date with slashes", u"#ZmStamp.Log", u"yyyy/mm", u"txt"},
                                           LogNameCase{"prefix going up", u"..\\..\\x", u"yyyy", u"txt"},
                                           LogNameCase{"prefix with folder", u"sub/x", u"yyyy", u"txt"},
                                           LogNameCase{"nothing but dots", u"", u"", u""}),
                         CaseName{});

// The stamp log meets the refusal as a folder it cannot use: its message, no
// folder made and no line written.
struct LogContext : IZmStampContext {
    // Held by reference: the settings must outlive the context, and later changes to them are
    // seen.
    CZmStampBookUser& user;
    explicit LogContext(CZmStampBookUser& u) : user(u) {}
    std::u16string UserName() override { return u"suzuki"; }
    std::u16string DomainName() override { return u"PC01"; }
    std::u16string SelectStamp() override { return u"*"; }
    std::u16string StampCaptionView() override { return u""; }
    std::u16string StampDateView() override { return u""; }
    std::u16string StampNameView() override { return u""; }
    std::u16string ActiveContentsName() override { return u"doc.docx"; }
    // Asks the settings anew at each call, so their ComError passes through here into the log.
    std::u16string StampLogFilePath() override { return user.StampLogFilePath(); }
};

TEST_F(UserSettings, ARefusedLogNameShowsTheLogFolderMessageAndWritesNothing)
{
    // The folder exists beforehand, so the message can come only from the refused name.
    fs::create_directories(m_root / "logs");
    CZmStampBookUser user;
    user.StampLogFolderPath(zm::text::FromUtf8((m_root / "logs").string()));
    user.StampLogFileDateFormat(u"yyyy/mm");
    LogContext context(user);
    // Nothing may be thrown out of Append: the refusal has to end as a message box.
    CZmStampLog().Append(context);
    ASSERT_EQ(m_boxes->Shown().size(), 1u);
    EXPECT_NE(m_boxes->Shown()[0].text.find(u"ログフォルダ"), std::u16string::npos);
    // Neither a log file nor a folder for the year may appear.
    EXPECT_TRUE(fs::is_empty(m_root / "logs"));
}

} // namespace
