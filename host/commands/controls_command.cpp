/*
 * Starts a host on a document held in memory, walks its command bars and prints each tag once with
 * a caption path. Collect gathers tag and path pairs depth first; ControlsCommand then folds
 * repeated tags and prints an aligned list. The session has to be started before the bars are
 * read. A ComError from the session or the bars is reported and gives kExitCommandFailed.
 */
#include "host/commands/controls_command.h"

#include "host/commandbars/command_bar_popup.h"
#include "host/commands/host_start.h"
#include "host/host_session.h"
#include "host/memory/memory_document_opener.h"
#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zm::host::commands {

namespace {

struct Offered {
    std::u16string tag;
    std::u16string path;   // bar name, then the captions down to the control
};

void Error(const std::u16string& text) { std::cerr << "perlinde: " << zm::text::ToUtf8(text) << "\n"; }

// Every tagged control of the bar and of its popups, as the add-ins left them.
void Collect(const ComPtr<ICommandBar>& bar, const std::u16string& path, int depth, std::vector<Offered>& out)
{
    constexpr int kDeepestPopup = 8;   // a stored bar file could nest popups without end
    ComPtr<ICommandBarControls> controls = bar->Controls();
    for (std::int32_t i = 1; i <= controls->Count(); ++i) {
        ComPtr<ICommandBarControl> control = controls->Item(i);
        std::u16string here = path + u"/" + control->Caption();
        if (!control->Tag().empty())
            out.push_back({control->Tag(), here});
        // A tagged popup is listed itself and then entered as well. Bars start at depth 0, so
        // controls at depth 8 are still listed, but a popup among them is not opened.
        if (auto popup = QueryAs<ICommandBarPopup>(control); popup && depth < kDeepestPopup)
            Collect(popup->CommandBar(), here, depth + 1, out);
    }
}

} // namespace

int ControlsCommand(const ControlsOptions& o)
{
    // Any word but "excel" and "powerpoint" selects Word, which is also the default in
    // ControlsOptions.
    HostKind kind = o.host == "excel" ? HostKind::Excel : o.host == "powerpoint" ? HostKind::PowerPoint : HostKind::Word;
    // Message boxes of the add-ins' start take their default answer.
    HostStart start(std::nullopt, Error);
    int code = kExitOk;
    try {
        HostSessionOptions options;
        options.request.kind = kind;
        options.request.path = kind == HostKind::Excel ? "Book1.xlsx" : kind == HostKind::PowerPoint ? "Presentation1.pptx"
                                                                                            : "Document1.docx";
        options.report = [](const std::u16string& text) { Error(text); };
        HostSession session(options);
        memory::MemoryDocumentOpener opener;
        session.Start(opener);

        std::vector<Offered> all;
        ComPtr<ICommandBars> bars = session.CommandBars().CommandBars();
        for (std::int32_t i = 1; i <= bars->Count(); ++i)
            Collect(bars->Item(i), bars->Item(i)->Name(), 0, all);
        // A menu reached from several bars ("Tools" alone and inside the menu bar) is
        // shown by its shortest path.
        std::vector<Offered> shown;
        // Maps a tag to its index in shown, so the list keeps the order of first meeting. A tag
        // met at "Menu Bar/Tools/X" and later at "Tools/X" keeps its row and takes the shorter
        // path; at equal length the first path stays.
        std::map<std::u16string, std::size_t> byTag;
        for (auto& offered : all) {
            auto [it, added] = byTag.emplace(offered.tag, shown.size());
            if (added)
                shown.push_back(offered);
            else if (offered.path.size() < shown[it->second].path.size())
                shown[it->second].path = offered.path;
        }
        std::cout << zm::text::ToUtf8(HostKeyName(kind)) << ": " << shown.size()
                  << " controls of the add-ins (perlinde run FILE --click TAG, or --menu PATH)\n";
        // The longest tag in UTF-8 bytes. No tag exceeds it, so the unsigned subtraction below
        // cannot wrap: with tags of 5 and 8 bytes the padding is 5 and 2 spaces.
        std::size_t width = 0;
        for (auto& s : shown)
            width = std::max(width, zm::text::ToUtf8(s.tag).size());
        for (auto& s : shown) {
            std::string tag = zm::text::ToUtf8(s.tag);
            std::cout << "  " << tag << std::string(width - tag.size() + 2, ' ') << zm::text::ToUtf8(s.path) << "\n";
        }
        session.Close();
    } catch (const ComError& e) {
        Error(e.Description());
        code = kExitCommandFailed;
    }
    return code;
}

} // namespace zm::host::commands
