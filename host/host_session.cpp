/*
 * Drives one run of a host from start to shutdown. The constructor builds the command bars and the
 * add-in manager, Start loads both and opens the document, and the commands then work on the
 * application kept in m_app. The two click commands end in Execute, where an empty text means
 * success and other text is a message for the user. Start has to come first because it fills
 * m_app; Close empties it again.
 */
#include "host/host_session.h"

#include "host/commandbars/command_bar_combo_box.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "host/object_model/word/word_application.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <cstdio>

namespace zm::host {

HostSession::HostSession(HostSessionOptions options)
    : m_options(std::move(options)), m_smartTags(m_options.report)
{
    // Settled once here, so that Start loads from and Close writes to the same file.
    if (m_options.commandBarFile.empty())
        m_options.commandBarFile = CommandBarFile(m_options.request.kind);
    m_bars = CommandBarSet::Create(m_options.request.kind);
    m_bars->SetErrorReporter(m_options.report);
    m_addIns = AddInManager::Create(m_options.request.kind, m_options.report);
}

HostSession::~HostSession()
{
    // m_started is still true only when Close was not reached, so the add-ins are not shut down
    // twice. The command bars are not saved on this path.
    if (m_started) {
        // A run that ended on an error still lets its add-ins go.
        try {
            m_addIns->Shutdown();
            m_bars->DisconnectSinks();
        } catch (...) {
            // Nothing more can be done while unwinding.
        }
    }
}

void HostSession::Start(IDocumentOpener& opener)
{
    // Drops empty texts, so the calls below can pass their results straight on.
    auto report = [&](const std::u16string& text) {
        if (!text.empty() && m_options.report) m_options.report(text);
    };
    report(m_bars->Load(m_options.commandBarFile));
    report(m_addIns->ReadRegistry());
    if (m_options.request.kind != HostKind::PowerPoint)
        report(SmartTagHost::EnsureRegistryKeys());
    // The bars and the registry are read before this point because the request carries both
    // collections to the opener.
    OpenRequest request = m_options.request;
    request.commandBars = m_bars->CommandBars();
    request.comAddIns = m_addIns->COMAddIns();
    m_app = opener.Open(request);
    // Set after Open, so that a failed open leaves the destructor nothing to shut down, and before
    // ConnectAtStartup, so that an exception from there still leads to a shutdown.
    m_started = true;
    m_addIns->ConnectAtStartup(m_app);
    m_smartTags.LoadRegistered();
}

ComPtr<IHostDocument> HostSession::ActiveDocument() const
{
    return ActiveDocumentOf(m_app);
}

ComPtr<IHostDocument> HostSession::ActiveDocumentOf(const ComPtr<IHostApplication>& app)
{
    if (!app)
        return {};
    switch (app->Kind()) {
    case HostKind::Word:
        if (auto w = QueryAs<word::IApplication>(app)) return ComPtr<IHostDocument>(w->ActiveDocument());
        break;
    case HostKind::Excel:
        if (auto x = QueryAs<excel::IApplication>(app)) return ComPtr<IHostDocument>(x->ActiveWorkbook());
        break;
    case HostKind::PowerPoint:
        if (auto p = QueryAs<powerpoint::IApplication>(app)) return ComPtr<IHostDocument>(p->ActivePresentation());
        break;
    }
    return {};
}

std::u16string HostSession::Execute(const ComPtr<ICommandBarControl>& control, const std::u16string& name)
{
    if (!control)
        return u"The host has no control " + name + u"; is the add-in that makes it registered and loaded?";
    // Tested before the add-in is looked up, so a click on a disabled control loads nothing.
    if (!control->Enabled())
        return u"The control " + name + u" is disabled.";
    // "!<ProgId>" routes the control to a COM add-in; one that is registered but not
    // connected is loaded first, so that it can take the click.
    std::u16string action = control->OnAction();
    // For "!<My.AddIn>", 11 characters long, the ProgId is the 8 characters from position 2. The
    // size test keeps out "!<>", which names nothing.
    if (action.size() > 3 && action.rfind(u"!<", 0) == 0 && action.back() == u'>') {
        std::u16string progId = action.substr(2, action.size() - 3);
        bool known = false, connected = false;
        for (auto& e : m_addIns->Entries())
            if (e->progId == progId) {
                known = true;
                connected = e->connected;
            }
        // A ProgId without an entry does not stop the click; only a registered add-in that fails
        // to connect does.
        if (known && !connected && !m_addIns->Connect(progId, m_app))
            return u"The add-in \"" + progId + u"\" that the control " + name + u" belongs to could not be loaded.";
    }
    control->Execute();
    return {};
}

std::u16string HostSession::ClickControl(const std::u16string& tag, const std::optional<std::u16string>& text)
{
    auto control = m_bars->FindControlAnywhere(tag);
    // A missing control falls through to Execute, which words the message. A disabled combo box
    // keeps its text and is reported there too.
    if (control && text) {
        auto combo = QueryAs<ICommandBarComboBox>(control);
        if (!combo)
            return u"The control tagged \"" + tag + u"\" is no combo box; it takes no text.";
        if (combo->Enabled())
            combo->SetText(*text);
    }
    return Execute(control, u"tagged \"" + tag + u"\"");
}

std::u16string HostSession::ClickMenuItem(const std::vector<std::u16string>& path)
{
    std::u16string joined;
    for (auto& p : path)
        joined += (joined.empty() ? u"" : u"/") + p;
    return Execute(m_bars->FindMenuItem(path), u"\"" + joined + u"\"");
}

std::u16string HostSession::RunSmartTagVerb(const std::u16string& verb, int occurrence)
{
    auto doc = ActiveDocument();
    auto source = QueryAs<ISmartTagTextSource>(doc);
    if (!source)
        return u"The document offers no text to smart tags.";
    std::u16string appName = HostApplicationName(m_app->Kind());
    int seen = 0;
    std::vector<std::u16string> offered;
    for (auto& tag : m_smartTags.Recognize(*source)) {
        for (auto& v : m_smartTags.Verbs(tag, appName)) {
            offered.push_back(v.name + u" (" + v.caption + u") on \"" + tag.text + u"\"");
            // seen grows only on a match: with occurrence 2 the first match leaves it at 1 and the
            // walk goes on. A verb whose name and caption both match counts once.
            if ((v.name == verb || v.caption == verb) && ++seen == occurrence) {
                HRESULT hr = m_smartTags.Invoke(tag, v, *source, appName);
                if (FAILED(hr)) {
                    char code[16];
                    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
                    return u"The smart-tag verb \"" + verb + u"\" failed (" + zm::text::FromUtf8(code) + u").";
                }
                return {};
            }
        }
    }
    // Reached only when the wanted occurrence was not found, so offered holds every verb of every
    // recognized tag.
    std::u16string list;
    for (auto& o : offered)
        list += u"\n  " + o;
    return u"No smart tag of the document offers the verb \"" + verb + u"\"" +
           (seen ? u" that many times" : u"") + (list.empty() ? u"; no smart tag was recognized." : u"; offered:" + list);
}

std::u16string HostSession::Unload(const std::u16string& progId)
{
    if (!m_addIns->Unload(progId))
        return u"The add-in \"" + progId + u"\" is not connected to " + HostKeyName(m_app->Kind()) + u".";
    return {};
}

void HostSession::SaveDocument()
{
    auto doc = ActiveDocument();
    if (!doc)
        throw ComError(kErrInvalidCall, u"No document is open.", u"perlinde");
    doc->Save();
}

void HostSession::Close()
{
    if (!m_started)
        return;
    // Cleared first, so that neither a second Close nor the destructor repeats the shutdown when a
    // step below throws.
    m_started = false;
    m_addIns->Shutdown();
    m_bars->DisconnectSinks();
    m_app = nullptr;
    // Saving comes last, so a file that cannot be written raises only after the add-ins are
    // disconnected and the application is released.
    m_bars->Save(m_options.commandBarFile);
}

} // namespace zm::host
