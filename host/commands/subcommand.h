// One subcommand of perlinde: each lives in its own file under host/commands and adds
// itself to the program's command line; main runs the one the user named.
//   Subcommand AddRunCommand(CLI::App& app);   // host/commands/run_command.h
#pragma once

#include <CLI/CLI.hpp>

#include <functional>

namespace zm::host::commands {

// Exit codes shared by the subcommands.
constexpr int kExitOk = 0;
constexpr int kExitCommandFailed = 1;   // the command ran and failed (a control is missing...)
constexpr int kExitUsage = 2;           // the command line is wrong
constexpr int kExitDocument = 3;        // the document could not be opened or saved

struct Subcommand {
    CLI::App* command = nullptr;
    // Runs the command once the command line is parsed; returns the exit code.
    std::function<int()> run;
};

} // namespace zm::host::commands
