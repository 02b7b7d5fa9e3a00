// A world of its own for stamp book tests: a temporary registry and
// configuration folder, so the per-user data folder is <root>/xdg/Zelmarc/
// Perlinde, an environment port of its own, a fixed clock and recorded
// message boxes.
#pragma once

#include "platform/system/environment.h"
#include "platform/system/fake_clock.h"
#include "platform/system/scoped_port.h"
#include "platform/text/utf.h"
#include "platform/ui/scripted_message_box.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class UserDataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stampbook-book-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(m_root / "registry");
        std::filesystem::create_directories(m_root / "xdg");
        SetVariable("PERLINDE_REGISTRY_ROOT", m_root / "registry");
        SetVariable("XDG_CONFIG_HOME", m_root / "xdg");
        m_data = m_root / "xdg" / "Zelmarc" / "Perlinde";
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_previous) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    void SetVariable(const std::string& name, const std::filesystem::path& value)
    {
        const char* previous = std::getenv(name.c_str());
        m_previous.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    // The data folder, made as the book makes it.
    std::filesystem::path Data()
    {
        std::filesystem::create_directories(m_data);
        return m_data;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void Write(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The lines of a CR LF file.
    static std::vector<std::string> Lines(const std::filesystem::path& path)
    {
        std::vector<std::string> lines;
        std::istringstream in(Read(path));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::u16string> BoxTexts() const
    {
        std::vector<std::u16string> texts;
        for (const auto& box : m_boxes->Shown())
            texts.push_back(box.text);
        return texts;
    }

    // Runs body where a file without read permission cannot be read: as an
    // unprivileged child when the tests run as root. The result is body's.
    int WithoutPrivileges(const std::function<int()>& body)
    {
        if (::geteuid() != 0)
            return body();
        std::filesystem::permissions(m_root, std::filesystem::perms::all, std::filesystem::perm_options::add);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
            if (entry.is_directory())
                std::filesystem::permissions(entry.path(), std::filesystem::perms::all,
                                             std::filesystem::perm_options::add);
        const pid_t pid = ::fork();
        if (pid == 0) {
            constexpr uid_t kNobody = 65534;
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(100);
            int code = 102;
            try {
                code = body();
            } catch (...) {
                // Reported by its exit code; the child never returns into the test.
            }
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
    }

    std::filesystem::path m_root;
    std::filesystem::path m_data;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_previous;
    std::shared_ptr<zm::system::FakeEnvironment> m_environment = std::make_shared<zm::system::FakeEnvironment>();
    zm::system::ScopedPort<zm::system::Environment> m_environmentPort{m_environment};
    std::shared_ptr<zm::system::FakeClock> m_clock =
        std::make_shared<zm::system::FakeClock>(zm::system::LocalDateTime{2026, 3, 5, 14, 7, 9, 0});
    zm::system::ScopedPort<zm::system::Clock> m_clockPort{m_clock};
    std::shared_ptr<zm::ui::ScriptedMessageBox> m_boxes = std::make_shared<zm::ui::ScriptedMessageBox>();
    zm::system::ScopedPort<zm::ui::MessageBoxPort> m_boxPort{m_boxes};
};
