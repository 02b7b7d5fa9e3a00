// Starts programs from an argument vector, never through a shell, so no text of a file name or
// setting can change what runs. argv[0] is the program: a path, or a name looked up in PATH.
// The started process is not waited for (its exit is collected so it leaves no zombie).
#pragma once

#include "platform/com/com_result.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zm::system {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Fails with E_INVALIDARG when argv names no program, else E_FAIL with what went wrong,
    // naming the program.
    virtual ComResult Start(const std::vector<std::u16string>& argv) = 0;

    static std::shared_ptr<ProcessLauncher> Current();
    static std::shared_ptr<ProcessLauncher> SetCurrent(std::shared_ptr<ProcessLauncher> launcher);
};

// Records every start and answers from a queue (started, when the queue is empty).
class ScriptedProcessLauncher : public ProcessLauncher {
public:
    ComResult Start(const std::vector<std::u16string>& argv) override
    {
        std::lock_guard lock(m_mutex);
        calls.push_back(argv);
        if (answers.empty())
            return ComResult::Ok();
        ComResult r = answers.front();
        answers.erase(answers.begin());
        return r;
    }
    std::vector<std::vector<std::u16string>> calls;
    std::vector<ComResult> answers;

private:
    std::mutex m_mutex;
};

} // namespace zm::system
