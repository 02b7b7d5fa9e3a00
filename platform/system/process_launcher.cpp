/*
 * Starts a program with posix_spawnp, handing it this process's environment and the arguments as
 * UTF-8. Start returns once the spawn is done and a detached thread waits for the exit, so Ok says
 * that the program was started, not how it ended.
 */
#include "platform/system/process_launcher.h"

#include "platform/system/current_port.h"
#include "platform/text/utf.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace zm::system {

namespace {

class SpawnLauncher : public ProcessLauncher {
public:
    ComResult Start(const std::vector<std::u16string>& argv) override
    {
        if (argv.empty() || argv[0].empty())
            return ComResult::Fail(E_INVALIDARG, u"No program was given to start.");
        std::vector<std::string> args;
        args.reserve(argv.size());
        for (const auto& a : argv)
            args.push_back(zm::text::ToUtf8(a));
        std::vector<char*> pointers;
        // Taken only once args is complete: growing the vector could move the strings and leave
        // these pointers dangling.
        for (auto& a : args)
            pointers.push_back(a.data());
        // The argument array must end with a null pointer.
        pointers.push_back(nullptr);

        pid_t pid = 0;
        // posix_spawnp searches PATH only for a bare name, as execvp does.
        int err = ::posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, pointers.data(), environ);
        // posix_spawnp returns the error number itself, so errno is not consulted.
        if (err != 0)
            return ComResult::Fail(E_FAIL, u"Cannot start \"" + argv[0] + u"\": " + zm::text::FromUtf8(std::strerror(err)));
        // Collect the exit so the program leaves no zombie behind in the host.
        std::thread([pid] {
            // pid is captured by value because Start may have returned long before the program
            // exits.
            int status = 0;
            // A signal can interrupt the wait, which then starts again; any other failure ends the
            // loop.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return ComResult::Ok();
    }
};

CurrentPort<ProcessLauncher>& Port()
{
    static CurrentPort<ProcessLauncher> port(
        []() -> std::shared_ptr<ProcessLauncher> { return std::make_shared<SpawnLauncher>(); });
    return port;
}

} // namespace

std::shared_ptr<ProcessLauncher> ProcessLauncher::Current() { return Port().Get(); }
std::shared_ptr<ProcessLauncher> ProcessLauncher::SetCurrent(std::shared_ptr<ProcessLauncher> launcher)
{
    return Port().Set(std::move(launcher));
}

} // namespace zm::system
