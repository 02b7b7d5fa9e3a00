// HostSession: one run of the Office stand-in, as perlinde drives it: the host starts
// with its command bars of the last run and the add-ins registered for it, opens the
// document, connects the add-ins, runs a command (a control by tag, a menu item, a
// smart-tag verb), saves the document and shuts down, keeping its command bars.
#pragma once

#include "host/addins/add_in_manager.h"
#include "host/commandbars/command_bar_set.h"
#include "host/object_model/document_opener.h"
#include "host/object_model/host_document.h"
#include "host/smarttags/smart_tag_host.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zm::host {

struct HostSessionOptions {
    OpenRequest request;
    // Where the command bars are kept; empty: CommandBarFile(kind).
    std::filesystem::path commandBarFile;
    // Warnings of the host: add-ins that fail, a damaged command bar file.
    std::function<void(const std::u16string&)> report;
};

class HostSession {
public:
    explicit HostSession(HostSessionOptions options);
    ~HostSession();

    // Starts the host and opens the document; raises ComError when the document
    // cannot be opened (nothing is connected then).
    void Start(IDocumentOpener& opener);

    ComPtr<IHostApplication> Application() const { return m_app; }
    // The active document (Document, Workbook or Presentation); none when none is open.
    ComPtr<IHostDocument> ActiveDocument() const;
    // The same of any application of the object model.
    static ComPtr<IHostDocument> ActiveDocumentOf(const ComPtr<IHostApplication>& app);
    CommandBarSet& CommandBars() { return *m_bars; }
    AddInManager& AddIns() { return *m_addIns; }
    SmartTagHost& SmartTags() { return m_smartTags; }

    // The commands; each returns "" or what went wrong, for the user. A control whose
    // OnAction names a registered add-in that is not connected loads it first.
    // A combo box takes `text` as the entry the user picked or typed.
    std::u16string ClickControl(const std::u16string& tag, const std::optional<std::u16string>& text = {});
    std::u16string ClickMenuItem(const std::vector<std::u16string>& path);
    // Runs the verb (by name or caption) on the occurrence-th tag (1-based) that
    // offers it.
    std::u16string RunSmartTagVerb(const std::u16string& verb, int occurrence = 1);
    // The user unloads the add-in: disconnected with mode 1.
    std::u16string Unload(const std::u16string& progId);

    // Saves the active document; raises ComError when that fails.
    void SaveDocument();
    // Shuts the host down: the add-ins are disconnected with mode 0 and the command
    // bars are written; raises ComError when they cannot be written.
    void Close();

private:
    std::u16string Execute(const ComPtr<ICommandBarControl>& control, const std::u16string& name);

    HostSessionOptions m_options;
    std::shared_ptr<CommandBarSet> m_bars;
    std::shared_ptr<AddInManager> m_addIns;
    SmartTagHost m_smartTags;
    ComPtr<IHostApplication> m_app;
    bool m_started = false;
};

} // namespace zm::host
