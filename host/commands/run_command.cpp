#include "host/commands/run_command.h"

#include "host/commands/host_start.h"
#include "host/host_session.h"
#include "host/memory/memory_document_opener.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"
#include "platform/ui/console_message_box.h"
#include "platform/ui/qt/qt_window_system.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace zm::host::commands {

namespace {

struct RunOptions {
    std::string file;
    std::string host;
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
    std::string selection;
    std::optional<int> paragraph;
    std::optional<std::string> bookmark;
    std::string sheet;
    std::string cell;
    int slide = 1;
};

std::u16string U16(const std::string& s) { return zm::text::FromUtf8(s); }

void Error(const std::u16string& text) { std::cerr << "perlinde: " << zm::text::ToUtf8(text) << "\n"; }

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

// "12" or "3:9" into a selection; false when it is neither.
bool ParseSelection(const std::string& text, DocumentPlace& place)
{
    auto colon = text.find(':');
    try {
        std::size_t used = 0;
        int start = std::stoi(text.substr(0, colon), &used);
        if (used != (colon == std::string::npos ? text.size() : colon) || start < 0)
            return false;
        int end = start;
        if (colon != std::string::npos) {
            std::string rest = text.substr(colon + 1);
            end = std::stoi(rest, &used);
            if (used != rest.size() || end < start)
                return false;
        }
        place.selectionStart = start;
        place.selectionEnd = end;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int Run(const RunOptions& o)
{
    std::optional<HostKind> kind;
    if (o.host == "word") kind = HostKind::Word;
    else if (o.host == "excel") kind = HostKind::Excel;
    else if (o.host == "powerpoint") kind = HostKind::PowerPoint;
    else {
        std::filesystem::path p(o.file);
        kind = HostKindForExtension(U16(p.extension().string()));
        if (!kind) {
            Error(u"\"" + U16(o.file) + u"\" is no Word, Excel or PowerPoint document (.docx, .xlsx, .pptx); "
                  u"name the host with --host.");
            return kExitUsage;
        }
    }
    std::optional<zm::ui::MsgBoxResult> answer;
    if (!o.answer.empty()) {
        answer = zm::ui::ConsoleMessageBox::ParseAnswer(o.answer);
        if (!answer) {
            Error(u"--answer takes ok, cancel, yes, no, abort, retry or ignore, not \"" + U16(o.answer) + u"\".");
            return kExitUsage;
        }
    }
    HostSessionOptions options;
    options.request.path = o.file;
    options.request.kind = *kind;
    options.request.visible = !o.hidden;
    options.request.readOnly = o.readOnly;
    if (!o.selection.empty() && !ParseSelection(o.selection, options.request.place)) {
        Error(u"--selection takes START or START:END, offsets into the text, not \"" + U16(o.selection) + u"\".");
        return kExitUsage;
    }
    if (o.paragraph || o.bookmark) {
        try {
            std::int32_t at = ooxml::OoxmlDocumentOpener::WordPosition(o.file, o.paragraph, o.bookmark);
            options.request.place.selectionStart = at;
            options.request.place.selectionEnd = at;
        } catch (const ComError& e) {
            Error(e.Description());
            return kExitDocument;
        }
    }
    if (!o.sheet.empty()) options.request.place.sheet = U16(o.sheet);
    if (!o.cell.empty()) options.request.place.cell = U16(o.cell);
    options.request.place.slide = o.slide;
    options.report = [](const std::u16string& text) { Error(text); };

    HostStart start(answer, Error);

    int code = kExitOk;
    try {
        HostSession session(options);
        memory::MemoryDocumentOpener memoryOpener;
        ooxml::OoxmlDocumentOpener fileOpener;
        try {
            session.Start(o.inMemory ? static_cast<IDocumentOpener&>(memoryOpener) : fileOpener);
        } catch (const ComError& e) {
            Error(u"The document \"" + U16(o.file) + u"\" could not be opened: " + e.Description());
            return kExitDocument;
        }
        std::u16string failure;
        if (!o.click.empty())
            failure = session.ClickControl(U16(o.click), o.text ? std::optional<std::u16string>(U16(*o.text)) : std::nullopt);
        else if (!o.menu.empty()) failure = session.ClickMenuItem(SplitPath(o.menu));
        else if (!o.verb.empty()) failure = session.RunSmartTagVerb(U16(o.verb), o.occurrence);
        // The add-in's modeless windows stay until the user closes the last of them.
        if (start.Windows()) zm::ui::qt::RunWhileFormsShown();
        if (failure.empty() && !o.unload.empty()) failure = session.Unload(U16(o.unload));
        if (!failure.empty()) {
            Error(failure);
            code = kExitCommandFailed;
        }
        if (!o.noSave) {
            auto doc = session.ActiveDocument();
            if (doc && doc->ReadOnly() && o.readOnly) {
                Error(u"The document was opened read-only and is not saved.");
            } else if (doc && doc->ReadOnly()) {
                // The save was asked for and cannot happen: a failed save, as any other.
                Error(u"The document \"" + U16(o.file) + u"\" cannot be written (the file or its folder is "
                      u"read-only), so it was not saved; make it writable, or run with --read-only.");
                code = kExitDocument;
            } else {
                try {
                    session.SaveDocument();
                } catch (const ComError& e) {
                    Error(u"The document could not be saved: " + e.Description());
                    code = kExitDocument;
                }
            }
        }
        session.Close();
    } catch (const ComError& e) {
        Error(e.Description());
        code = code == kExitOk ? kExitCommandFailed : code;
    }
    return code;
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
    run->add_option("file", o->file, "The document; its extension picks the host (.docx Word, .xlsx Excel, .pptx PowerPoint)")
        ->required();
    run->add_option("--host", o->host, "The host, when the extension does not tell it")
        ->check(CLI::IsMember({"word", "excel", "powerpoint"}));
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
    run->add_option("--selection", o->selection,
        "Word: the selection as START[:END], UTF-16 offsets into the main text (default: a cursor at the end of the text)");
    auto* paragraph = run->add_option("--paragraph", o->paragraph,
        "Word: a cursor at the end of this paragraph of the main text, from 1")->check(CLI::PositiveNumber);
    auto* bookmark = run->add_option("--bookmark", o->bookmark, "Word: a cursor at the start of this bookmark");
    paragraph->excludes(bookmark)->excludes("--selection");
    bookmark->excludes("--selection");
    run->add_option("--sheet", o->sheet,
        "Excel: the active sheet (default: the one the file has active, else the first)");
    run->add_option("--cell", o->cell,
        "Excel: the active cell, as B3 (default: the one the file stores, else A1)");
    run->add_option("--slide", o->slide, "PowerPoint: the current slide, from 1 (default 1)")->check(CLI::PositiveNumber);
    run->footer("Word versions: a file keeps none, so a saved version is a copy beside the document, named "
                "\"<name> (version YYYY-MM-DD HHMMSS <comment>).docx\", with the custom properties "
                "\"Version comment\" and \"Version date\".\n"
                "Exit codes: 0 done; 1 the command failed; 2 wrong command line; 3 the document could not be opened or saved.");
    return {run, [o] { return Run(*o); }};
}

} // namespace zm::host::commands
