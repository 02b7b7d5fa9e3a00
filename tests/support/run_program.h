// Runs a program of the build or of the machine as a test needs it: from an argument
// vector (never a shell), with its output gathered and a time bound, so that a program
// that hangs fails its test instead of stopping the run.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace zmtest {

struct ProgramResult {
    int exitCode = -1;     // -1 when it did not start, ended by a signal, or timed out
    bool timedOut = false;
    std::string output;    // stdout and stderr together
};

inline ProgramResult RunProgram(std::vector<std::string> args,
                                std::chrono::milliseconds timeout = std::chrono::minutes(2))
{
    ProgramResult result;
    if (args.empty())
        return result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buf[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        result.output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!result.timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

inline std::optional<std::string> FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(':', start);
        std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

// The office suite the interop tests check our files with; nullopt when not installed.
inline std::optional<std::string> FindOffice()
{
    if (auto p = FindOnPath("soffice"))
        return p;
    if (::access("/usr/lib/libreoffice/program/soffice", X_OK) == 0)
        return std::string("/usr/lib/libreoffice/program/soffice");
    return std::nullopt;
}

// Arguments that convert `file` headlessly with a profile of the test's own, so that
// several conversions can run at once.
inline std::vector<std::string> OfficeConvertArgs(const std::string& office, const std::filesystem::path& profile,
                                                  const std::string& to, const std::filesystem::path& outDir,
                                                  const std::filesystem::path& file)
{
    return {office, "-env:UserInstallation=file://" + profile.string(), "--headless", "--norestore",
            "--convert-to", to, "--outdir", outDir.string(), file.string()};
}

} // namespace zmtest
