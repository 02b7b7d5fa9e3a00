/*
 * Declares perlinde's subcommands to the CLI11 parser and pairs each with the call that carries it
 * out. An Add function binds the parser's options to fields and returns a Subcommand whose run
 * closure reaches the command table. Parsing fills the fields and run reads them afterwards, so
 * run belongs after a successful app.parse. Adding a subcommand loads no module and opens no
 * document; that begins when run is called.
 */
#include "host/perlinde/command_line.h"

#include "host/perlinde/commands_module.h"
#include "host/perlinde/font_catalog_preload.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zm::host::commands {

namespace {

// IsMember compares these case-sensitively: "word" passes, while "Word" ends in a parse error,
// which main turns into kExitUsage.
const std::vector<std::string> kHostNames{"word", "excel", "powerpoint"};
// What --answer takes, as the help texts list it.
const std::string kAnswerButtons = "ok, cancel, yes, no, abort, retry, ignore";

// Decides whether RunsWith starts the font load. No is the default there, so a new command that
// draws has to pass Yes itself.
enum class Draws { No, Yes };

// Runs the table's command with the options the command line filled in; for a command that
// draws, the font catalog loads meanwhile.
template <typename Table, typename Options>
std::function<int()> RunsWith(int (*Table::*command)(const Options&), std::shared_ptr<Options> options,
                              Draws draws = Draws::No)
{
    // The closure holds the options by shared_ptr, while the parser holds bare references to their
    // fields. Once the Add function has returned, the closure is what keeps them alive, so the
    // Subcommand must exist until app.parse is done, or parsing would write into freed memory.
    return [command, options, draws] {
        // Declared before the command's call so that it is destroyed after it: the destructor
        // joins the loading thread, which therefore cannot outlast run. For a command that does
        // not draw it stays empty and no thread starts.
        std::optional<FontCatalogPreload> fonts;
        if (draws == Draws::Yes)
            fonts.emplace();
        // The member pointer names a field of the table that is itself a function pointer, so the
        // function is read from the table once its module is loaded. Capturing by reference works
        // because WithCommands calls the lambda before it returns.
        return WithCommands<Table>([&](const Table& c) { return (c.*command)(*options); });
    };
}

// The file and --host; with place, the placement options too.
void AddDocumentOptions(CLI::App& command, DocumentOptions& o, bool place)
{
    // A name without dashes makes this a positional argument. Leaving it out is a parse error, so
    // no command starts without a file.
    command.add_option("file", o.file, "The document; its extension picks the host (.docx Word, .xlsx Excel, .pptx PowerPoint)")
        ->required();
    command.add_option("--host", o.host, "The host, when the extension does not tell it")
        ->check(CLI::IsMember(kHostNames));
    // For a command that passes false, --selection, --sheet and the rest are unknown options, and
    // giving one is a usage error instead of being silently ignored.
    if (!place)
        return;
    command.add_option("--selection", o.selection,
        "Word: the selection as START[:END], UTF-16 offsets into the main text (default: a cursor at the end of the text)");
    // PositiveNumber refuses 0 and negative values, which keeps the count 1-based before the
    // command sees it.
    auto* paragraph = command.add_option("--paragraph", o.paragraph,
        "Word: a cursor at the end of this paragraph of the main text, from 1")->check(CLI::PositiveNumber);
    auto* bookmark = command.add_option("--bookmark", o.bookmark, "Word: a cursor at the start of this bookmark");
    // At most one of --selection, --paragraph and --bookmark may be given. CLI11 applies excludes
    // in both directions, so these two statements cover all three pairs: --paragraph 3 --bookmark
    // x is refused in either order. Looking up --selection by name requires that it was added
    // before.
    paragraph->excludes(bookmark)->excludes("--selection");
    bookmark->excludes("--selection");
    // The Excel and PowerPoint options are not tied to the host at this stage: the extension is
    // not examined during parsing, so --slide 2 beside a .docx file gets past the parser.
    command.add_option("--sheet", o.sheet,
        "Excel: the active sheet (default: the one the file has active, else the first)");
    command.add_option("--cell", o.cell,
        "Excel: the active cell, as B3 (default: the one the file stores, else A1)");
    command.add_option("--slide", o.slide, "PowerPoint: the current slide, from 1 (default 1)")->check(CLI::PositiveNumber);
}

} // namespace

Subcommand AddStampCommand(CLI::App& app)
{
    auto o = std::make_shared<StampOptions>();
    CLI::App* stamp = app.add_subcommand("stamp",
        "Put the selected stamp into a document, as the add-in's stamp button does: the host opens "
        "the document with its add-ins, the stamp goes in at the place the options give, with the "
        "protection, version, approval record and log line the stamp's settings ask for, and the "
        "document is saved. When no stamp went in, or the add-in showed an error or a refusal, the "
        "document stays exactly as it was and the exit code is 1.");
    AddDocumentOptions(*stamp, o->document, true);
    stamp->add_option("--stamp", o->stamp,
        "Choose this stamp of the user's stamp book first, as the toolbar's stamp list does (it stays "
        "selected); default: the stamp selected now");
    // The button list goes into the help text alone. No check is attached, so the parser hands the
    // given word on to the command.
    stamp->add_option("--answer", o->answer,
        "Answer every message box with this button (" + kAnswerButtons + "); "
        "default: each box's default button. Boxes are written to stderr.");
    // The codes are plain text and not built from the kExit constants, so a change to a command's
    // exit codes has to be repeated here.
    stamp->footer("Exit codes: 0 stamped and saved; 1 nothing stamped (the document is unchanged); "
                  "2 wrong command line; 3 the document could not be opened or saved.");
    // Draws::Yes lets the font catalog load in parallel with the commands' module.
    return {stamp, RunsWith(&CommandTable::stamp, o, Draws::Yes)};
}

Subcommand AddInfoCommand(CLI::App& app)
{
    auto o = std::make_shared<InfoOptions>();
    CLI::App* info = app.add_subcommand("info",
        "Show what a document holds of its stamps: the approval-stamp records in its custom "
        "properties (who stamped, when, with which stamp, where) and the stamp pictures, found by "
        "their stamp key. The document is only read.");
    AddDocumentOptions(*info, o->document, false);
    info->add_flag("--json", o->json, "Write JSON instead of text");
    info->footer("Exit codes: 0 shown; 2 wrong command line; 3 the document could not be read.");
    // Leaves Draws at No: info reads and prints, so it starts no font thread.
    return {info, RunsWith(&CommandTable::info, o)};
}

Subcommand AddRunCommand(CLI::App& app)
{
    auto o = std::make_shared<RunOptions>();
    CLI::App* run = app.add_subcommand("run",
        "Start the host on a document: open it, connect the add-ins registered for the host "
        "(HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\<host>\\Addins, load behaviour 3), run one "
        "command, save the document and close, disconnecting the add-ins with mode 0. The host's "
        "command bars are kept in $PERLINDE_HOST_STATE_DIR (default $XDG_CONFIG_HOME/Zelmarc/host).");
    AddDocumentOptions(*run, o->document, true);
    // The returned option is kept because --text depends on it and --menu and --verb are set
    // against it below.
    auto* click = run->add_option("--click", o->click, "Click the toolbar or menu control with this tag (\"@STAMP\"; perlinde controls lists the tags and menu paths the add-ins offer)");
    // needs makes --text without --click a usage error; the text has no control to go to
    // otherwise.
    run->add_option("--text", o->text, "With --click on a combo box: the entry picked or typed (\"@STAMPS\" and a stamp's name)")
        ->needs(click);
    auto* menu = run->add_option("--menu", o->menu,
        "Click the menu item reached from a bar by captions, \"&\" marks and \"(&S)\" suffixes ignored (\"Tools/Perlinde/スタンプ\")");
    auto* verb = run->add_option("--verb", o->verb,
        "Run the smart-tag verb with this name or caption on a recognized term");
    run->add_option("--occurrence", o->occurrence, "Which recognized term offering the verb, counted from 1 (default 1)")
        ->check(CLI::PositiveNumber)->needs(verb);
    // --click, --menu and --verb exclude each other in pairs, so a run performs at most one of
    // them. None is required: a command line with just the file is accepted too.
    click->excludes(menu)->excludes(verb);
    menu->excludes(verb);
    // Independent of the three choices above, so it can follow a click, a menu item or a verb, or
    // stand alone.
    run->add_option("--unload", o->unload,
        "Then unload the add-in with this ProgID as the user does: it is disconnected with mode 1 "
        "and no longer loads at start");
    run->add_option("--answer", o->answer,
        "Without a window system: answer every message box and dialog with this button (" + kAnswerButtons +
            "); default: each box's default button, and a dialog's default "
        "button or else its close box. Boxes and dialogs are written to stderr. With a window system "
        "(DISPLAY or WAYLAND_DISPLAY) they open as windows and the run waits until the last one closes.");
    run->add_flag("--hidden", o->hidden, "The host counts as not visible (add-ins may skip their bars)");
    // This flag, --no-save and --in-memory are separate switches that the parser lets be combined
    // in any way.
    run->add_flag("--read-only", o->readOnly, "Open the document read-only; it is then not saved");
    run->add_flag("--no-save", o->noSave, "Do not save the document");
    run->add_flag("--in-memory", o->inMemory,
        "Hold an empty document of the file's kind in memory instead of reading and writing the file");
    run->footer("Word versions: a file keeps none, so a saved version is a copy beside the document, named "
                "\"<name> (version YYYY-MM-DD HHMMSS <comment>).docx\", with the custom properties "
                "\"Version comment\" and \"Version date\".\n"
                "Exit codes: 0 done; 1 the command failed; 2 wrong command line; 3 the document could not be opened or saved.");
    return {run, RunsWith(&CommandTable::run, o, Draws::Yes)};
}

Subcommand AddControlsCommand(CLI::App& app)
{
    auto o = std::make_shared<ControlsOptions>();
    CLI::App* controls = app.add_subcommand("controls",
        "List the toolbar and menu controls the add-ins registered for a host offer: each control's tag "
        "(for perlinde run FILE --click TAG) and its path of captions (for --menu PATH). The host starts "
        "on an empty document held in memory, connects its add-ins and closes, as a start of the host does; "
        "their bars are kept for the next run.");
    // There is no file argument here, so AddDocumentOptions is not used and --host is declared
    // again with the same list of names.
    controls->add_option("--host", o->host, "The host (default word)")
        ->check(CLI::IsMember(kHostNames));
    return {controls, RunsWith(&CommandTable::controls, o)};
}

Subcommand AddRenderCommand(CLI::App& app)
{
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand(
        "render", "Draw a stamp of your stamp book into a picture file (the selected stamp unless --stamp names one).");
    command->add_option("--stamp", options->stamp, "Label of the stamp to draw; \"*\" is the base stamp");
    command->add_option("--format", options->format, "Picture format (default: from FILE's extension, else png)")
        ->check(CLI::IsMember({"png", "bmp", "emf"}));
    // Required even when --format is given; without it parsing fails before the stamp book's
    // module is loaded.
    command->add_option("-o,--output", options->output, "Picture file to write (replaced when it exists)")
        ->required();
    command->footer("The stamp book is the one of your per-user data folder ($XDG_CONFIG_HOME/Zelmarc/Perlinde, "
                    "else ~/.config/Zelmarc/Perlinde); a new book starts with the base stamp \"*\" and its "
                    "defaults. The seal control is registered on first use.\n"
                    "Exit status: 0 drawn; 1 the stamp could not be drawn; 2 wrong usage.");
    // RunsWith deduces the table from the member pointer, so naming BookCommandTable here is what
    // selects the stamp-book module instead of the document commands' one.
    return Subcommand{command, RunsWith(&BookCommandTable::render, options, Draws::Yes)};
}

Subcommand AddStampsCommand(CLI::App& app)
{
    CLI::App* command = app.add_subcommand("stamps", "List the stamps of your stamp book; \">\" marks the selected one.");
    command->footer("Exit status: 0 listed; 2 wrong usage.");
    // The table's stamps function takes no arguments, so there is no options object to keep and
    // RunsWith, which passes one, does not fit.
    return Subcommand{command, [] { return WithCommands<BookCommandTable>([](const BookCommandTable& c) { return c.stamps(); }); }};
}

} // namespace zm::host::commands
