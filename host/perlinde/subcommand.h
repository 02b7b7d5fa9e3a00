// One subcommand of perlinde: the program's command line (host/perlinde/command_line.cpp)
// adds each with its options; main runs the one the user named.
#pragma once

#include "host/commands/command_table.h"

#include <CLI/CLI.hpp>

#include <functional>

namespace zm::host::commands {

struct Subcommand {
    CLI::App* command = nullptr;
    // Runs the command once the command line is parsed; returns the exit code.
    std::function<int()> run;
};

} // namespace zm::host::commands
