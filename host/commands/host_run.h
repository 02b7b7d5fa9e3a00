// One run of the host for a command of perlinde: the system's modules are registered on
// first use, the host starts on the document with its add-ins, the command acts, the
// document is saved when the command asks for it, and the host closes.
#pragma once

#include "host/host_session.h"
#include "host/object_model/document_opener.h"
#include "platform/ui/message_box.h"

#include <functional>
#include <optional>
#include <string>

namespace zm::host::commands {

struct HostRunOptions {
    OpenRequest request;
    // The answer of every message box (written to stderr); none: each box's default.
    std::optional<zm::ui::MsgBoxResult> answer;
    // An empty document of the file's kind held in memory instead of the file.
    bool inMemory = false;
    // Told of every message box shown during the run.
    std::function<void(const zm::ui::MessageBoxRequest&)> onMessageBox;
};

struct CommandOutcome {
    std::u16string failure;   // "" when the command did what was asked
    bool save = true;         // whether the document is to be saved
};

// Takes --answer's word into options; reports a word that names no button and answers false.
bool SetAnswer(HostRunOptions& options, const std::string& word);

// Answers the exit code: kExitOk, kExitCommandFailed when the command failed,
// kExitDocument when the document could not be opened or saved.
class HostStart;
int RunHost(const HostRunOptions& options,
            const std::function<CommandOutcome(HostSession&, const HostStart&)>& command);

} // namespace zm::host::commands
