/*
 * Carries one command through a host session, from opening the document to closing it, and turns
 * failures into exit codes. RunHost starts the session, calls the command, then saves if the
 * outcome asks for it and closes. That order matters, since the command needs a started session.
 * SetAnswer belongs before RunHost, because it fills in the answer that the run's message boxes
 * take.
 */
#include "host/commands/host_run.h"

#include "host/commands/document_options.h"
#include "host/commands/host_start.h"
#include "host/commands/command_table.h"
#include "host/memory/memory_document_opener.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"
#include "platform/ui/console_message_box.h"

#include <memory>

namespace zm::host::commands {

bool SetAnswer(HostRunOptions& options, const std::string& word)
{
    // No word given: options.answer stays as it was, and that counts as success.
    if (word.empty())
        return true;
    options.answer = zm::ui::ConsoleMessageBox::ParseAnswer(word);
    if (!options.answer)
        ReportError(u"--answer takes ok, cancel, yes, no, abort, retry or ignore, not \"" + zm::text::FromUtf8(word) + u"\".");
    return options.answer.has_value();
}

int RunHost(const HostRunOptions& run, const std::function<CommandOutcome(HostSession&, const HostStart&)>& command)
{
    HostSessionOptions options;
    options.request = run.request;
    options.report = ReportError;
    // Declared outside the try block, so it outlives the session and is still there when an error
    // is handled.
    HostStart start(run.answer, ReportError, run.onMessageBox);

    const std::u16string file = zm::text::FromUtf8(run.request.path.string());
    int code = kExitOk;
    try {
        HostSession session(options);
        memory::MemoryDocumentOpener memoryOpener;
        ooxml::OoxmlDocumentOpener fileOpener;
        try {
            // The cast gives both branches the type IDocumentOpener&; without it the conditional
            // has two unrelated class types. The inner try sets a failed opening apart as
            // kExitDocument, where the outer handler would answer kExitCommandFailed.
            session.Start(run.inMemory ? static_cast<IDocumentOpener&>(memoryOpener) : fileOpener);
        } catch (const ComError& e) {
            ReportError(u"The document \"" + file + u"\" could not be opened: " + e.Description());
            return kExitDocument;
        }
        CommandOutcome outcome = command(session, start);
        if (!outcome.failure.empty()) {
            ReportError(outcome.failure);
            code = kExitCommandFailed;
        }
        // Independent of failure: a failed command may still have its document saved, and save is
        // true by default. If that save fails too, kExitDocument replaces kExitCommandFailed.
        if (outcome.save) {
            auto doc = session.ActiveDocument();
            // Read-only by request is only reported and leaves the exit code as it is.
            if (doc && doc->ReadOnly() && run.request.readOnly) {
                ReportError(u"The document was opened read-only and is not saved.");
            } else if (doc && doc->ReadOnly()) {
                // The save was asked for and cannot happen: a failed save, as any other.
                ReportError(u"The document \"" + file + u"\" cannot be written (the file or its folder is "
                            u"read-only), so it was not saved; make it writable, or run with --read-only.");
                code = kExitDocument;
            } else {
                try {
                    session.SaveDocument();
                } catch (const ComError& e) {
                    ReportError(u"The document could not be saved: " + e.Description());
                    code = kExitDocument;
                }
            }
        }
        session.Close();
    } catch (const ComError& e) {
        ReportError(e.Description());
        // Keeps the first failure: with code 3 from a failed save, an error in Close still answers
        // 3, while 0 becomes 1.
        code = code == kExitOk ? kExitCommandFailed : code;
    }
    return code;
}

} // namespace zm::host::commands
