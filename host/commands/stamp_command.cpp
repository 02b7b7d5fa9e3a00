#include "host/commands/stamp_command.h"

#include "host/commands/document_options.h"
#include "host/commands/document_pictures.h"
#include "host/commands/host_run.h"
#include "host/commandbars/command_bar_combo_box.h"
#include "host/object_model/host_object_impl.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zm::host::commands {

namespace {

// The add-in's controls: the stamp list of its toolbar, its stamp button, the stamp
// item of its menu (there when the user keeps no toolbar).
constexpr char16_t kStampsTag[] = u"@STAMPS";
constexpr char16_t kStampTag[] = u"@STAMP";
constexpr char16_t kStampMenuTag[] = u"#STAMP";

std::u16string U16(const std::string& s) { return zm::text::FromUtf8(s); }

// The document as it was before the command, kept under a second name (a hard link, so
// nothing is copied): a save replaces the document by a new file and leaves these bytes
// alone, so a stamp that fails after the add-in saved can still put the document back.
class DocumentSnapshot {
public:
    explicit DocumentSnapshot(const std::filesystem::path& document)
    {
        std::error_code ec;
        m_document = std::filesystem::is_symlink(document, ec) ? std::filesystem::canonical(document, ec) : document;
        if (ec)
            return;
        m_snapshot = m_document.parent_path() / ("." + m_document.filename().string() + ".before-stamp");
        ::unlink(m_snapshot.c_str());   // left by a run that was stopped: an older state
        if (::link(m_document.c_str(), m_snapshot.c_str()) != 0)
            m_snapshot.clear();
    }
    ~DocumentSnapshot()
    {
        if (!m_snapshot.empty())
            ::unlink(m_snapshot.c_str());
    }
    DocumentSnapshot(const DocumentSnapshot&) = delete;
    DocumentSnapshot& operator=(const DocumentSnapshot&) = delete;

    // Puts the document back as it was; "" or what went wrong.
    std::u16string Restore()
    {
        if (m_snapshot.empty())
            return u"The document's earlier state was not kept; check the document.";
        struct stat now {}, kept {};
        if (::stat(m_document.c_str(), &now) == 0 && ::stat(m_snapshot.c_str(), &kept) == 0 &&
            now.st_dev == kept.st_dev && now.st_ino == kept.st_ino)
            return u"";   // never replaced: the destructor lets the second name go
        if (::rename(m_snapshot.c_str(), m_document.c_str()) != 0)
            return u"The document could not be put back as it was: " + U16(std::strerror(errno)) + u".";
        m_snapshot.clear();
        return u"";
    }

private:
    std::filesystem::path m_document;
    std::filesystem::path m_snapshot;
};

} // namespace

int StampCommand(const StampOptions& o)
{
    HostRunOptions run;
    int code = kExitOk;
    std::optional<OpenRequest> request = MakeOpenRequest(o.document, code);
    if (!request)
        return code;
    run.request = *request;
    if (!SetAnswer(run, o.answer))
        return kExitUsage;
    // A refusal or an error of the add-in comes as a box with one of these icons.
    bool problemShown = false;
    run.onMessageBox = [&](const zm::ui::MessageBoxRequest& box) {
        if (box.icon == zm::ui::MsgBoxIcon::Critical || box.icon == zm::ui::MsgBoxIcon::Exclamation)
            problemShown = true;
    };
    DocumentSnapshot snapshot(run.request.path);
    bool placed = false;
    code = RunHost(run, [&](HostSession& session, const HostStart&) {
        CommandOutcome outcome;
        outcome.save = false;
        const std::size_t before = StampPictures(session.ActiveDocument()).size();
        if (!o.stamp.empty()) {
            outcome.failure = session.ClickControl(kStampsTag, U16(o.stamp));
            if (!outcome.failure.empty()) {
                outcome.failure += u" A stamp is chosen in the add-in's toolbar; it is off in this user's settings.";
                return outcome;
            }
            // The stamp list shows the stamp selected now: a name the book does not hold changes nothing.
            auto list = QueryAs<ICommandBarComboBox>(session.CommandBars().FindControlAnywhere(kStampsTag));
            if (!list || !zm::text::EqualsIgnoreCase(list->Text(), U16(o.stamp))) {
                outcome.failure = u"The stamp book has no stamp named \"" + U16(o.stamp) +
                                  u"\"; perlinde stamps lists the stamps.";
                return outcome;
            }
        }
        std::u16string failure = session.ClickControl(kStampTag);
        if (!failure.empty() && session.ClickControl(kStampMenuTag).empty())
            failure.clear();
        if (!failure.empty()) {
            outcome.failure = failure + u" Is the add-in registered and loaded (perlinde run FILE shows its messages)?";
            return outcome;
        }
        placed = StampPictures(session.ActiveDocument()).size() > before;
        if (problemShown)
            outcome.failure = u"The stamp action reported a problem (see the messages above); the document is left as it was.";
        else if (!placed)
            outcome.failure = u"No stamp was put into the document; it is left as it was.";
        else
            outcome.save = true;
        return outcome;
    });
    if (code != kExitOk) {
        // The add-in saves approval stamps itself: what it saved before failing goes too.
        std::u16string why = snapshot.Restore();
        if (!why.empty())
            ReportError(why);
        return code;
    }
    std::cout << "Stamped " << o.document.file << (o.stamp.empty() ? "" : " with \"" + o.stamp + "\"") << ".\n";
    return kExitOk;
}

} // namespace zm::host::commands
