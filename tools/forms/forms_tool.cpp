// forms: the add-in's and the seal control's forms for a reviewer. `forms pictures DIR`
// writes each form's picture as DIR/<form>.png and lists the layout faults it finds;
// `forms show NAME` opens one form on the desktop (answered at once without a window system).
// Forms that need the add-in object get one of their own, in a temporary registry and data
// folder, so the user's own settings are never touched.
#include "addin/CZmStamp.h"
#include "addin/approval_stamp_records.h"
#include "addin/hosts/CZmStampOpeExcel.h"
#include "addin/hosts/CZmStampOpePowerPoint.h"
#include "addin/hosts/CZmStampOpeWord.h"
#include "control/ImpreskCtl.h"
#include "control/ImpreskPpg.h"
#include "control/ImpreskAboutDlg.h"
#include "control/ImpreskPpgWindow.h"
#include "dialogs/dlgConfirmSecurity.h"
#include "dialogs/dlgConfirmStampActionProperty.h"
#include "dialogs/dlgNewPassword.h"
#include "dialogs/dlgNewStamp.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmPropertyDocument.h"
#include "dialogs/frmPropertyStamp.h"
#include "dialogs/frmPropertyUser.h"
#include "dialogs/frmStampInfo.h"
#include "host/commandbars/command_bar_set.h"
#include "host/memory/memory_application.h"
#include "platform/system/scoped_port.h"
#include "platform/text/utf.h"
#include "platform/ui/forms/headless_display.h"
#include "platform/ui/forms/tab_strip.h"
#include "platform/ui/qt/qt_application.h"
#include "platform/ui/qt/qt_form_picture.h"
#include "platform/ui/qt/qt_window_system.h"
#include "platform/ui/console_message_box.h"
#include "platform/ui/scripted_message_box.h"
#include "platform/ui/window_system.h"

// The add-in entry the tests hand to a connection serves here too.
#include "tests/addin/commandbars/fake_com_add_in.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

namespace {

// A registry and data folder of the tool's own for the add-in object, gone at the end.
class TemporaryWorld {
public:
    TemporaryWorld()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "perlinde-forms-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_root = pattern;
        ::setenv("PERLINDE_REGISTRY_ROOT", (m_root / "registry").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root / "xdg").c_str(), 1);
    }
    ~TemporaryWorld()
    {
        std::error_code ec;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ec);
    }

private:
    std::filesystem::path m_root;
};

// An add-in object connected to an in-memory host, as the dialogs see it.
struct AddIn {
    // withDocument: the host has a document open, the host operation object is set up over it.
    explicit AddIn(const std::string& host, bool withDocument = false)
    {
        if (host == "excel") ope = std::make_unique<CZmStampOpeExcel>();
        else if (host == "powerpoint") ope = std::make_unique<CZmStampOpePowerPoint>();
        else ope = std::make_unique<CZmStampOpeWord>();
        auto engine = [] { return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>::Attach(new ImpreskCtl())); };
        CZmStamp::Factories f;
        f.makeEngine = engine;
        f.makeSharedComponents = [engine] {
            return std::make_unique<frmSharedComponents>(ComPtr<IImpreskCtl>::Attach(new ImpreskCtl()), engine);
        };
        // What the connection reports of the tool's stand-in host is not the dialogs' business.
        zm::system::ScopedPort<zm::ui::MessageBoxPort> quiet(std::make_shared<zm::ui::ScriptedMessageBox>());
        auto state = std::make_shared<zm::host::memory::HostState>();
        bars = zm::host::CommandBarSet::Create(zm::host::HostKind::Word);
        state->commandBars = bars->CommandBars();
        if (withDocument)
            state->word = std::make_shared<zm::host::memory::WordDocumentData>();
        stamp = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, f));
        auto app = zm::host::memory::MakeMemoryApplication(state);
        if (withDocument)
            ope->Setup(app, stamp.Get());
        stamp->Connection(app, zm::host::MakeHostObject<FakeComAddIn>(), ope.get());
    }
    ~AddIn()
    {
        zm::system::ScopedPort<zm::ui::MessageBoxPort> quiet(std::make_shared<zm::ui::ScriptedMessageBox>());
        stamp->Disconnection(0);
        bars->DisconnectSinks();
    }
    std::shared_ptr<zm::host::CommandBarSet> bars;
    std::unique_ptr<IZmStampOpe> ope;
    ComPtr<CZmStamp> stamp;
};

// The property page over a seal control, active, as a property frame holds it.
struct PropertyPage {
    PropertyPage()
    {
        ctl->put_StampCaption(u"営業部;第一課");
        ctl->put_StampName(u"山田");
        std::vector<IUnknown*> objects{static_cast<IImpreskCtl*>(ctl.Get())};
        page->SetObjects(objects);
        const zm::gdi::Rect rect{0, 0, 409, 402};
        page->Activate(1, &rect, false);
    }
    ~PropertyPage() { page->Deactivate(); }
    ComPtr<ImpreskCtl> ctl = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    ComPtr<ImpreskPpg> page = ComPtr<ImpreskPpg>::Attach(new ImpreskPpg());
};

// Each form with what it needs, made on demand; run(form) shows or draws it.
using FormUse = std::function<int(zm::forms::Form&)>;

int WithForm(const std::string& name, const std::string& host, const FormUse& use)
{
    if (name == "about") {
        frmAbout form;
        return use(form);
    }
    if (name == "security") {
        AddIn addIn(host);
        dlgConfirmSecurity form;
        form.BuildForm(addIn.stamp.Get());
        form.m_objStampProtectCheck()->Bool(true);
        int code = use(form);
        std::cout << "m_bOK " << form.m_bOK() << ", protect " << form.m_objStampProtectCheck()->Bool() << ", version up "
                  << form.m_objStampVersionUpCheck()->Bool() << ", version-up protect "
                  << form.m_objStampVersionUpProtectCheck()->Bool() << "\n";
        form.RemoveForm();
        return code;
    }
    if (name == "clear-target") {
        AddIn addIn(host);
        dlgConfirmStampActionProperty form;
        form.BuildForm(addIn.stamp.Get());
        int code = use(form);
        std::cout << "m_bOK " << form.m_bOK() << ", clear target " << form.m_objStampActionTargetClearCheck()->Bool() << "\n";
        form.RemoveForm();
        return code;
    }
    if (name == "document-list" || name == "stamp-info") {
        // A word-processor document with three approval stamps of different kinds.
        AddIn addIn("word", true);
        addIn.stamp->StampBook().StampTrustID(u"認証-0001");
        addIn.stamp->AddDocProps_ApprovalStamp(3, {true, false, false, false});
        addIn.stamp->StampBook().StampTrustID(u"");
        addIn.stamp->AddDocProps_ApprovalStamp(5, {false, false, true, false});
        addIn.stamp->AddDocProps_ApprovalStamp(-1, {true, false, true, true});
        if (name == "stamp-info") {
            frmStampInfo form;
            form.BuildForm(addIn.stamp.Get());
            form.nSeq(1);
            int code = use(form);
            form.RemoveForm();
            return code;
        }
        frmPropertyDocument form;
        form.BuildForm(addIn.stamp.Get());
        int code = use(form);
        form.RemoveForm();
        return code;
    }
    if (name == "new-stamp") {
        AddIn addIn(host);
        dlgNewStamp form;
        form.BuildForm(addIn.stamp.Get());
        form.Caption(u"スタンプの新規作成");
        form.m_strNewStampName(u"");
        int code = use(form);
        std::cout << "m_bOK " << form.m_bOK() << ", name \"" << zm::text::ToUtf8(form.m_strNewStampName()) << "\"\n";
        form.RemoveForm();
        return code;
    }
    if (name == "new-password") {
        // The password itself is never printed: only whether one was set.
        dlgNewPassword form;
        form.m_strNewPassword(u"password");
        int code = use(form);
        std::cout << "password " << (form.m_strNewPassword().empty() ? "empty" : "set") << "\n";
        return code;
    }
    if (name == "property-stamp") {
        // A stamp of its own beside the base stamp.
        AddIn addIn(host);
        addIn.stamp->NewStamp(u"営業部");
        frmPropertyStamp form;
        form.BuildForm(addIn.stamp.Get());
        int code = use(form);
        form.Unload();
        form.RemoveForm();
        return code;
    }
    if (name == "user-settings") {
        AddIn addIn(host);
        frmPropertyUser form;
        form.BuildForm(addIn.stamp.Get());
        int code = use(form);
        form.Unload();
        form.RemoveForm();
        return code;
    }
    if (name == "control-about") {
        ImpreskAboutDlg form;
        return use(form);
    }
    if (name == "property-page") {
        PropertyPage page;
        ImpreskPpgWindow form(*page.page.Get());
        int code = use(form);
        std::cout << "page dirty " << (page.page->IsPageDirty() == S_OK) << "\n";
        return code;
    }
    std::cerr << "forms: there is no form \"" << name << "\"; the forms are about, security, clear-target, "
                 "document-list, stamp-info, new-stamp, new-password, property-stamp, user-settings, property-page, "
                 "control-about.\n";
    return 2;
}

const std::map<std::string, std::string> kPictureNames = {
    {"about", "frmAbout"}, {"security", "dlgConfirmSecurity"},
    {"clear-target", "dlgConfirmStampActionProperty"}, {"document-list", "frmPropertyDocument"},
    {"stamp-info", "frmStampInfo"}, {"new-stamp", "dlgNewStamp"}, {"new-password", "dlgNewPassword"},
    {"property-stamp", "frmPropertyStamp"}, {"user-settings", "frmPropertyUser"}, {"property-page", "ImpreskPpg"}, {"control-about", "ImpreskAboutDlg"}};

// The tab control of a form with more than one tab, else nullptr. The form is shown
// (modeless, nobody answers it) as a user sees it: a window draws some parts only then.
zm::forms::TabStrip* TabsOf(zm::forms::Form& form)
{
    form.Show(zm::forms::vbModeless);
    for (zm::forms::Control* c : form.Controls())
        if (c->Kind() == zm::forms::ControlKind::TabStrip) {
            auto* tabs = static_cast<zm::forms::TabStrip*>(c);
            return tabs->Tabs().size() > 1 ? tabs : nullptr;
        }
    return nullptr;
}

// One picture of the form, or one per tab (FILE-tabN.png) when it has several.
int WritePictures(zm::forms::Form& form, const std::string& folder, const std::string& file)
{
    zm::forms::TabStrip* tabs = TabsOf(form);
    const int count = tabs ? int(tabs->Tabs().size()) : 1;
    int faults = 0;
    for (int t = 0; t < count; ++t) {
        if (tabs)
            tabs->Tab(t);
        const std::string name = tabs ? file + "-tab" + std::to_string(t) : file;
        const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
        std::vector<std::string> problems;
        const ComResult written = zm::ui::qt::WriteFormPicture(form, path, problems);
        if (written.Failed()) {
            std::cerr << "forms: " << name << ": " << zm::text::ToUtf8(written.description) << "\n";
            ++faults;
            continue;
        }
        std::cout << path << "\n";
        for (const auto& p : problems)
            std::cout << "  " << p << "\n";
        faults += !problems.empty();
    }
    return faults == 0 ? 0 : 1;
}

int Pictures(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int faults = 0;
    for (const auto& entry : kPictureNames) {
        // Plain references: clang 14 refuses structured bindings captured by a lambda.
        const std::string& name = entry.first;
        const std::string& file = entry.second;
        int code = WithForm(name, "word", [&](zm::forms::Form& form) { return WritePictures(form, folder, file); });
        faults += code != 0;
    }
    return faults == 0 ? 0 : 1;
}

int Show(const std::string& name, const std::string& host, const std::string& answer)
{
    std::optional<zm::ui::MsgBoxResult> scripted;
    if (!answer.empty() && !(scripted = zm::ui::ConsoleMessageBox::ParseAnswer(answer))) {
        std::cerr << "forms: --answer takes ok or cancel, not \"" << answer << "\".\n";
        return 2;
    }
    if (zm::ui::WindowSystemAvailable()) {
        zm::ui::qt::UseWindowSystem();
    } else {
        std::cerr << "forms: no window system (DISPLAY or WAYLAND_DISPLAY is not set): the form is answered "
                     "at once instead of shown.\n";
        zm::ui::MessageBoxPort::SetCurrent(std::make_shared<zm::ui::ConsoleMessageBox>(scripted));
        zm::forms::FormDisplay::SetCurrent(std::make_shared<zm::forms::HeadlessDisplay>(scripted));
    }
    return WithForm(name, host, [](zm::forms::Form& form) {
        // Modal, as the add-in shows its confirmations; the others end with their last window.
        form.Show(zm::forms::vbModal);
        return 0;
    });
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"forms - the add-in's and the seal control's forms, drawn or shown"};
    app.require_subcommand(1);
    std::string folder = "forms";
    auto* pictures = app.add_subcommand("pictures", "Write a PNG of every form into a folder and list its layout faults "
                                                    "(exit 1 when there are any)");
    pictures->add_option("folder", folder, "Where the pictures go (default: ./forms)");
    std::string name, host = "word", answer;
    auto* show = app.add_subcommand("show", "Open a form on the desktop and wait until it closes");
    show->add_option("form", name, "about, security, clear-target, document-list, stamp-info, new-stamp, new-password, "
                              "property-stamp, user-settings, property-page or control-about")->required();
    show->add_option("--host", host, "The host whose capabilities the security and user settings dialogs follow (default word)")
        ->check(CLI::IsMember({"word", "excel", "powerpoint"}));
    show->add_option("--answer", answer, "Without a window system: ok or cancel (default: the form's default)");
    CLI11_PARSE(app, argc, argv);
    TemporaryWorld world;
    if (pictures->parsed())
        return Pictures(folder);
    return Show(name, host, answer);
}
