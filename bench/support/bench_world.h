// A benchmark's own folder for the registry, the user's data and the host's state, with the
// seal control registered there; the folder goes when the benchmark ends.
#pragma once

#include "tests/support/temporary_folder.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace zmbench {

inline const std::filesystem::path& BenchWorld(const char* name, const char* regsvr, const char* control)
{
    static const zmtest::TemporaryFolder folder(name);
    static const bool registered = [&] {
        const std::filesystem::path& path = folder.Path();
        std::filesystem::create_directories(path / "xdg");
        ::setenv("PERLINDE_REGISTRY_ROOT", (path / "registry").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path / "xdg").c_str(), 1);
        ::setenv("PERLINDE_HOST_STATE_DIR", (path / "host").c_str(), 1);
        std::string program = regsvr, flag = "-s", module = control;
        char* argv[] = {program.data(), flag.data(), module.data(), nullptr};
        pid_t pid = 0;
        int status = -1;
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) == 0)
            ::waitpid(pid, &status, 0);
        return status == 0;
    }();
    (void)registered;
    return folder.Path();
}

} // namespace zmbench
