// The document the command-line options name, for the commands that open one (run, stamp,
// info), and how a command reports what went wrong.
#pragma once

#include "host/commands/command_table.h"
#include "host/object_model/document_opener.h"

#include <optional>
#include <string>

namespace zm::host::commands {

// The request for the document the options name. Reports what is wrong on stderr and
// answers the exit code (kExitUsage or kExitDocument) when the options do not make one.
std::optional<OpenRequest> MakeOpenRequest(const DocumentOptions& options, int& exitCode);

// Writes "perlinde: " and the text to stderr.
void ReportError(const std::u16string& text);

} // namespace zm::host::commands
