// CommandBarSet: the command bars of one host application for one run of the host,
// loaded from the host's command bar file and written back to it when the host
// closes, so that an add-in finds its toolbar, popup and controls again by tag, with
// each control's parameter and face. The same set serves the in-memory and the OOXML
// applications (OpenRequest::commandBars).
#pragma once

#include "host/commandbars/command_bar_model.h"
#include "host/commandbars/command_bars.h"
#include "host/memory/call_log.h"
#include "host/object_model/host_kind.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace zm::host {

class CommandBarSet : public std::enable_shared_from_this<CommandBarSet> {
public:
    // The host's built-in bars ("Menu Bar" or "Worksheet Menu Bar", "Standard",
    // "Formatting", "Tools"), empty of add-in controls. PasteFace reads the current
    // clipboard port, where the add-in put the face.
    static std::shared_ptr<CommandBarSet> Create(HostKind kind);

    HostKind Kind() const { return m_kind; }
    ComPtr<ICommandBars> CommandBars();

    // Puts the bars of the file over the built-in ones (a built-in bar the file does not
    // hold stays). A missing file is no error (the bars stay the built-in ones). A file that cannot be read or is damaged leaves the
    // built-in bars, is moved aside to "<file>.damaged" so that nothing is lost, and
    // the result says why. Returns "" on success.
    std::u16string Load(const std::filesystem::path& file);
    // Writes the bars to the file through a temporary file renamed over it, unless the file
    // holds them already; raises ComError naming the file when that fails (the old file
    // then stays).
    void Save(const std::filesystem::path& file) const;

    // The first control with the tag on any bar, popups' item bars included, in bar
    // order; none when there is none. What perlinde's command option runs.
    ComPtr<ICommandBarControl> FindControlAnywhere(const std::u16string& tag);
    // The control reached from the bar named path[0] through the captions that follow
    // ({"Tools", "Perlinde", "スタンプ"}), each compared without its "&" accelerator
    // marks and its accelerator suffix "(&S)"; none when not there.
    ComPtr<ICommandBarControl> FindMenuItem(const std::vector<std::u16string>& captions);

    // Where a failed event of an add-in is reported (default: nowhere).
    void SetErrorReporter(std::function<void(const std::u16string&)> report) { m_report = std::move(report); }
    void Report(const std::u16string& text) const { if (m_report) m_report(text); }
    // Drops every event sink (the host shuts down; add-ins are gone).
    void DisconnectSinks();

    // Records every call of the bars' members ("CommandBar.FindControl",
    // "CommandBarControl.SetCaption", "CommandBarButton.PasteFace"...) and raises the
    // failures injected there, as the in-memory object model does. None: no record.
    void SetCallLog(memory::CallLogPtr log) { m_log = std::move(log); }
    void Enter(std::string_view member) const { if (m_log) m_log->Enter(member); }

    CommandBarsData& Data() { return m_data; }

private:
    explicit CommandBarSet(HostKind kind);
    static CommandBarsData Builtins(HostKind kind);

    HostKind m_kind;
    CommandBarsData m_data;
    std::function<void(const std::u16string&)> m_report;
    memory::CallLogPtr m_log;
};

// The host's command bar file: <state folder>/<Host>.commandbars, where the state
// folder is $PERLINDE_HOST_STATE_DIR when set, else $XDG_CONFIG_HOME/Zelmarc/host
// (~/.config/Zelmarc/host without XDG_CONFIG_HOME).
std::filesystem::path CommandBarFile(HostKind kind);
std::filesystem::path HostStateFolder();

} // namespace zm::host
