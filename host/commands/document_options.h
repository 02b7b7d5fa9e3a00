// The command-line options that name a document and the user's place in it, shared by the
// commands that open one (run, stamp, info): the file, its host, and what a file does not
// store (the word processor's cursor, the active sheet and cell, the current slide).
#pragma once

#include "host/object_model/document_opener.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace zm::host::commands {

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

// The file and --host; with place, the placement options too.
void AddDocumentOptions(CLI::App& command, DocumentOptions& options, bool place);

// The request for the document the options name. Reports what is wrong on stderr and
// answers the exit code (kExitUsage or kExitDocument) when the options do not make one.
std::optional<OpenRequest> MakeOpenRequest(const DocumentOptions& options, int& exitCode);

// Writes "perlinde: " and the text to stderr.
void ReportError(const std::u16string& text);

} // namespace zm::host::commands
