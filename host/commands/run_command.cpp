/*
 * Turns the command-line options into a host run and hands RunHost a callback that does the work
 * once a session exists. The callback performs at most one action, waits for open windows, then
 * unloads if asked, and returns the failure text and the wish to save.
 */
#include "host/commands/run_command.h"

#include "host/commands/document_options.h"
#include "host/commands/host_run.h"
#include "host/commands/host_start.h"
#include "platform/text/utf.h"
#include "platform/ui/window_system.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace zm::host::commands {

namespace {

std::u16string U16(const std::string& s) { return zm::text::FromUtf8(s); }

// Cuts at each slash and keeps empty parts: "A/B" gives A and B, "A/" gives A and an empty part,
// and an empty path gives one empty part.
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

} // namespace

int RunCommand(const RunOptions& o)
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
        // Click wins over menu, and menu over verb. Missing text is passed as nullopt, which keeps
        // it apart from an empty text.
        if (!o.click.empty())
            outcome.failure = session.ClickControl(U16(o.click), o.text ? std::optional<std::u16string>(U16(*o.text)) : std::nullopt);
        else if (!o.menu.empty()) outcome.failure = session.ClickMenuItem(SplitPath(o.menu));
        else if (!o.verb.empty()) outcome.failure = session.RunSmartTagVerb(U16(o.verb), o.occurrence);
        // The add-in's modeless windows stay until the user closes the last of them.
        if (start.Windows()) zm::ui::RunWhileFormsShown();
        // Skipped after a failed action, whose message would otherwise be overwritten.
        if (outcome.failure.empty() && !o.unload.empty()) outcome.failure = session.Unload(U16(o.unload));
        outcome.save = !o.noSave;
        return outcome;
    });
}

} // namespace zm::host::commands
