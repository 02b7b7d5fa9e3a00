// perlinde render and stamps as a user runs them on a fresh machine: no
// registered seal control, no stamp book yet.
#include "tests/stampbook/user_data_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <spawn.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int code = -1;
    std::string out, err;
};

class Perlinde : public UserDataFolder {
protected:
    ProgramRun Perl(std::vector<std::string> args)
    {
        args.insert(args.begin(), PERLINDE_PATH);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = (m_root / "stdout").string(), err = (m_root / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ProgramRun r;
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        r.out = Read(out);
        r.err = Read(err);
        return r;
    }
};

TEST_F(Perlinde, AFreshUserGetsTheBaseStampDrawnAndSeeded)
{
    const fs::path picture = m_root / "base.png";
    const ProgramRun r = Perl({"render", "-o", picture.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(fs::exists(m_data / "@ZmStamp.IMK"));
    EXPECT_TRUE(fs::exists(m_data / "#ZmStamp.USR"));
    const ProgramRun list = Perl({"stamps"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "> * (base stamp)\n");
}

// The files of the program's folder and of its modules' folder, with their times.
std::map<std::string, fs::file_time_type> ProgramFiles()
{
    std::map<std::string, fs::file_time_type> files;
    const fs::path bin = fs::path(PERLINDE_PATH).parent_path();
    for (const fs::path& folder : {bin, bin.parent_path() / "lib"}) {
        files[folder.string()] = fs::last_write_time(folder);
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().string()] = entry.last_write_time();
    }
    return files;
}

TEST_F(Perlinde, AFreshAccountWithoutAConfigurationFolderKeepsItsDataThere)
{
    const fs::path config = m_root / "home" / ".config";
    SetVariable("XDG_CONFIG_HOME", config);
    ::unsetenv("PERLINDE_REGISTRY_ROOT");   // the registry's own default, in the same folder
    const auto before = ProgramFiles();
    const ProgramRun r = Perl({"render", "-o", (m_root / "base.bmp").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(config / "Zelmarc" / "Perlinde" / "@ZmStamp.IMK"));
    EXPECT_TRUE(fs::exists(config / "Zelmarc" / "Perlinde" / "#ZmStamp.USR"));
    EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_directory(config / "Zelmarc" / "registry"));
    EXPECT_EQ(ProgramFiles(), before);
}

// The font catalog a drawing command reads from fontconfig is kept in the user's cache folder;
// the next command draws from it the same picture, and one that finds it damaged asks
// fontconfig again and keeps a whole one.
TEST_F(Perlinde, TheFontCatalogKeptBetweenRunsDrawsTheSamePicture)
{
    SetVariable("XDG_CACHE_HOME", m_root / "cache");
    const fs::path kept = m_root / "cache" / "Zelmarc" / "font-catalog";
    std::vector<std::string> pictures;
    for (const char* damage : {"", "", "ZMFONTS2 cut short"}) {
        if (*damage)
            Write(kept, damage);
        const fs::path picture = m_root / ("stamp" + std::to_string(pictures.size()) + ".png");
        const ProgramRun r = Perl({"render", "-o", picture.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        pictures.push_back(Read(picture));
        ASSERT_TRUE(fs::exists(kept));
        EXPECT_GT(fs::file_size(kept), 1000u);
    }
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_EQ(pictures[2], pictures[0]);
}

// A configuration the user makes after the catalog was kept (fontconfig read none, so lists
// none) is read: the next drawing command writes the catalog anew; until then it is kept.
TEST_F(Perlinde, AFontConfigurationMadeLaterIsRead)
{
    SetVariable("XDG_CACHE_HOME", m_root / "cache");
    const fs::path kept = m_root / "cache" / "Zelmarc" / "font-catalog";
    auto render = [&] {
        const ProgramRun r = Perl({"render", "-o", (m_root / "stamp.png").string()});
        EXPECT_EQ(r.code, 0) << r.err;
        struct stat st {};
        EXPECT_EQ(::stat(kept.c_str(), &st), 0);
        return st.st_ino;
    };
    const auto first = render();
    EXPECT_EQ(render(), first);
    fs::create_directories(m_root / "xdg" / "fontconfig");
    Write(m_root / "xdg" / "fontconfig" / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig/>\n");
    const auto afterUserConfig = render();
    EXPECT_NE(afterUserConfig, first);
    EXPECT_EQ(render(), afterUserConfig);
}

// A stored size that gives no picture fails the command with the setting
// named, in every format, and nothing of the PNG library reaches the user.
TEST_F(Perlinde, ASizeThatGivesNoPictureFailsNamingTheSetting)
{
    for (const char* line : {"StampWidth=-5", "StampWidth=0", "StampHeight=0"}) {
        Write(Data() / "@ZmStamp.IMK", std::string(line) + "\r\n");
        const std::string setting = std::string(line).substr(0, std::string(line).find('='));
        for (const char* format : {"png", "bmp"}) {
            const fs::path picture = m_root / (std::string("no.") + format);
            const ProgramRun r = Perl({"render", "-o", picture.string()});
            EXPECT_EQ(r.code, 1) << line << " " << format;
            EXPECT_NE(r.err.find(setting + " is"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("libpng"), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(picture));
        }
    }
}

TEST_F(Perlinde, ANamedStampIsDrawnWithoutChangingTheSelection)
{
    Write(Data() / "#ZmStamp.IDX", "SelectStamp=承認\r\n@Stamp=承認,e1\r\n@Stamp=回覧,e2\r\n");
    Write(Data() / "@ZmStamp.e2.IMK", "StampType=3\r\nStampNameText=回覧\r\n");
    const ProgramRun list = Perl({"stamps"});
    EXPECT_EQ(list.out, "  * (base stamp)\n  回覧\n> 承認\n");
    const fs::path picture = m_root / "circular.emf";
    const ProgramRun r = Perl({"render", "--stamp", "回覧", "-o", picture.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read(picture).substr(0, 4), std::string("\x01\x00\x00\x00", 4));   // EMR_HEADER
    EXPECT_EQ(Read(Data() / "#ZmStamp.IDX"), "SelectStamp=承認\r\n@Stamp=承認,e1\r\n@Stamp=回覧,e2\r\n");
}

TEST_F(Perlinde, MistakesAreReportedWithWhatToDo)
{
    const ProgramRun unknown = Perl({"render", "--stamp", "nope", "-o", (m_root / "x.png").string()});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.err.find("perlinde stamps"), std::string::npos) << unknown.err;
    EXPECT_FALSE(fs::exists(m_root / "x.png"));
    const ProgramRun noFolder = Perl({"render", "-o", (m_root / "missing" / "x.png").string()});
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_NE(noFolder.err.find("The folder " + (m_root / "missing").string() + " does not exist"), std::string::npos)
        << noFolder.err;
    EXPECT_EQ(Perl({"render", "--format", "gif", "-o", "x"}).code, 2);
    EXPECT_EQ(Perl({"render"}).code, 2);
}

} // namespace
