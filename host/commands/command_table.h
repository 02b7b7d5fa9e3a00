// What the perlinde program hands to its commands: each command's options as the command
// line gave them, the exit codes, and the table of the commands. The program itself parses
// the command line and loads the commands' module (with the host, the drawing and the
// window libraries) only when a command is to run, so that --help and a wrong command line
// cost no more than the program. Plain types only: both sides build this header.
#pragma once

#include <optional>
#include <string>

namespace zm::host::commands {

// Exit codes shared by the subcommands.
constexpr int kExitOk = 0;
constexpr int kExitCommandFailed = 1;   // the command ran and failed (a control is missing...)
constexpr int kExitUsage = 2;           // the command line is wrong
constexpr int kExitDocument = 3;        // the document could not be opened or saved

// The options that name a document and the user's place in it, shared by the commands
// that open one (run, stamp, info): the file, its host, and what a file does not store
// (the word processor's cursor, the active sheet and cell, the current slide).
struct DocumentOptions {
    std::string file;
    std::string host;
    std::string selection;
    std::optional<int> paragraph;
    std::optional<std::string> bookmark;
    std::string sheet;
    std::string cell;
    int slide = 1;
};

struct StampOptions {
    DocumentOptions document;
    std::string stamp;
    std::string answer;
};

struct InfoOptions {
    DocumentOptions document;
    bool json = false;
};

struct RunOptions {
    DocumentOptions document;
    std::string click;
    std::optional<std::string> text;
    std::string menu;
    std::string verb;
    int occurrence = 1;
    std::string unload;
    std::string answer;
    bool hidden = false;
    bool readOnly = false;
    bool noSave = false;
    bool inMemory = false;
};

struct RenderOptions {
    std::string stamp;
    std::string format;
    std::string output;
};

struct ControlsOptions {
    std::string host = "word";
};

// Each runs its command and answers the exit code. The commands on documents (the host
// and its readers) and those on the stamp book alone (through the add-in module) are
// modules of their own, so that listing or drawing a stamp loads no host. Each module
// (in lib/ beside the program's bin/) exports a function that answers its table.
struct CommandTable {
    int (*stamp)(const StampOptions&);
    int (*info)(const InfoOptions&);
    int (*run)(const RunOptions&);
    int (*controls)(const ControlsOptions&);

    static constexpr char kModule[] = "libPerlindeCommands.so";
    static constexpr char kExport[] = "PerlindeCommandTable";
};

struct BookCommandTable {
    int (*render)(const RenderOptions&);
    int (*stamps)();

    static constexpr char kModule[] = "libPerlindeBookCommands.so";
    static constexpr char kExport[] = "PerlindeBookCommandTable";
};

} // namespace zm::host::commands
