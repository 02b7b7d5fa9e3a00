#include "host/commands/run_command.h"

#include "host/commands/document_options.h"
#include "host/commands/host_run.h"
#include "host/commands/host_start.h"
#include "platform/ui/qt/qt_window_system.h"
#include "platform/text/utf.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace zm::host::commands {

namespace {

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

std::u16string U16(const std::string& s) { return zm::text::FromUtf8(s); }

std::vector<std::u16string> SplitPath(const std::string& path)
{
    std::vector<std::u16string> parts;
    std::u16string all = U16(path), part;
    for (char16_t c : all) {
        if (c == u'/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

int Run(const RunOptions& o)
{
    HostRunOptions run;
    int code = kExitOk;
    std::optional<OpenRequest> request = MakeOpenRequest(o.document, code);
    if (!request)
        return code;
    run.request = *request;
    run.request.visible = !o.hidden;
    run.request.readOnly = o.readOnly;
    run.inMemory = o.inMemory;
    if (!SetAnswer(run, o.answer))
        return kExitUsage;
    return RunHost(run, [&](HostSession& session, const HostStart& start) {
        CommandOutcome outcome;
        if (!o.click.empty())
            outcome.failure = session.ClickControl(U16(o.click), o.text ? std::optional<std::u16string>(U16(*o.text)) : std::nullopt);
        else if (!o.menu.empty()) outcome.failure = session.ClickMenuItem(SplitPath(o.menu));
        else if (!o.verb.empty()) outcome.failure = session.RunSmartTagVerb(U16(o.verb), o.occurrence);
        // The add-in's modeless windows stay until the user closes the last of them.
        if (start.Windows()) zm::ui::qt::RunWhileFormsShown();
        if (outcome.failure.empty() && !o.unload.empty()) outcome.failure = session.Unload(U16(o.unload));
        outcome.save = !o.noSave;
        return outcome;
    });
}

} // namespace

Subcommand AddRunCommand(CLI::App& app)
{
    auto o = std::make_shared<RunOptions>();
    CLI::App* run = app.add_subcommand("run",
        "Start the host on a document: open it, connect the add-ins registered for the host "
        "(HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\<host>\\Addins, load behaviour 3), run one "
        "command, save the document and close, disconnecting the add-ins with mode 0. The host's "
        "command bars are kept in $PERLINDE_HOST_STATE_DIR (default $XDG_CONFIG_HOME/Zelmarc/host).");
    AddDocumentOptions(*run, o->document, true);
    auto* click = run->add_option("--click", o->click, "Click the toolbar or menu control with this tag (\"@STAMP\"; perlinde controls lists the tags and menu paths the add-ins offer)");
    run->add_option("--text", o->text, "With --click on a combo box: the entry picked or typed (\"@STAMPS\" and a stamp's name)")
        ->needs(click);
    auto* menu = run->add_option("--menu", o->menu,
        "Click the menu item reached from a bar by captions, \"&\" marks and \"(&S)\" suffixes ignored (\"Tools/Perlinde/スタンプ\")");
    auto* verb = run->add_option("--verb", o->verb,
        "Run the smart-tag verb with this name or caption on a recognized term");
    run->add_option("--occurrence", o->occurrence, "Which recognized term offering the verb, counted from 1 (default 1)")
        ->check(CLI::PositiveNumber)->needs(verb);
    click->excludes(menu)->excludes(verb);
    menu->excludes(verb);
    run->add_option("--unload", o->unload,
        "Then unload the add-in with this ProgID as the user does: it is disconnected with mode 1 "
        "and no longer loads at start");
    run->add_option("--answer", o->answer,
        "Without a window system: answer every message box and dialog with this button (ok, cancel, "
        "yes, no, abort, retry, ignore); default: each box's default button, and a dialog's default "
        "button or else its close box. Boxes and dialogs are written to stderr. With a window system "
        "(DISPLAY or WAYLAND_DISPLAY) they open as windows and the run waits until the last one closes.");
    run->add_flag("--hidden", o->hidden, "The host counts as not visible (add-ins may skip their bars)");
    run->add_flag("--read-only", o->readOnly, "Open the document read-only; it is then not saved");
    run->add_flag("--no-save", o->noSave, "Do not save the document");
    run->add_flag("--in-memory", o->inMemory,
        "Hold an empty document of the file's kind in memory instead of reading and writing the file");
    run->footer("Word versions: a file keeps none, so a saved version is a copy beside the document, named "
                "\"<name> (version YYYY-MM-DD HHMMSS <comment>).docx\", with the custom properties "
                "\"Version comment\" and \"Version date\".\n"
                "Exit codes: 0 done; 1 the command failed; 2 wrong command line; 3 the document could not be opened or saved.");
    return {run, [o] { return Run(*o); }};
}

} // namespace zm::host::commands
