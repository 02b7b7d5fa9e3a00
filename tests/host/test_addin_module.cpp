// A small COM add-in for the host's tests, loaded the way the host loads add-ins:
// registered for Word, created through class activation, connected through the add-in
// contract. It builds a toolbar "ZmTest" with a button "@TEST" (found again at the
// next start), counts clicks on the button, and offers a smart-tag recognizer for the
// terms "seal" and "seal stamp" with one verb. It writes what happens to a log file.
#include "host/addins/dt_extensibility2.h"
#include "host/commandbars/command_bar_button.h"
#include "host/commandbars/command_bars.h"
#include "host/object_model/com_add_in.h"
#include "host/object_model/host_application.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "host/object_model/word/word_application.h"
#include "host/smarttags/smart_tag_action.h"
#include "host/smarttags/smart_tag_recognizer.h"
#include "platform/com/class_factory.h"
#include "platform/com/module_file.h"
#include "platform/com/server_exports.h"
#include "platform/activation/server_registration.h"
#include "platform/text/utf.h"
#include "tests/host/test_addin_ids.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace zm::host;

namespace {

// The lock count of this module. Each ServerObject holds one lock on it and DllCanUnloadNow
// answers from it, while the registration functions pass its address to find the path of the
// module's own file.
ComModule g_module;

// Opens, appends and closes the file on each call, so a line is written out before the next event
// is handled and the lines keep their order. Without the variable nothing is logged.
void Log(const std::string& line)
{
    if (const char* path = std::getenv(kTestAddInLogVariable))
        std::ofstream(path, std::ios::app) << line << "\n";
}

std::string U8(const std::u16string& s) { return zm::text::ToUtf8(s); }

// Ties a module lock to the lifetime of the object: taken in the constructor, given back in the
// destructor. Without it DllCanUnloadNow could agree to an unload while an object still needs the
// module's code.
template <typename... I>
class ServerObject : public HostObject<I...> {
public:
    ServerObject() { g_module.Lock(); }
    ~ServerObject() override { g_module.Unlock(); }
};

// The event sink that OnConnection attaches to the button. The count is kept in a custom property
// of the active document and not in this object, so each document has its own.
class ClickCounter final : public ComObject<ICommandBarButtonEvents> {
public:
    explicit ClickCounter(ComPtr<IHostApplication> app) : m_app(std::move(app)) {}
    // Outside Word, or with no document active, the click is still logged, but without a count.
    HRESULT Click(ICommandBarButton* ctrl, bool&) override
    {
        std::string line = "click " + U8(ctrl->Tag()) + " in " + U8(m_app->Name());
        // Reach into the document as the real add-in does: count the clicks in it.
        if (auto word = QueryAs<word::IApplication>(m_app))
            if (auto doc = word->ActiveDocument()) {
                auto props = doc->CustomDocumentProperties();
                // Stays 1 if reading the property throws. With a stored 4 it becomes 5, the old
                // property is deleted and a new one is added with 5.
                std::int32_t clicks = 1;
                try {
                    clicks = props->Item(u"ZmTestClicks")->Value().ToInt32() + 1;
                    // The old property goes first, because the Add below uses the same name again.
                    props->Item(u"ZmTestClicks")->Delete();
                } catch (const ComError&) {
                    // No count yet: the first click.
                }
                props->Add(u"ZmTestClicks", false, msoPropertyTypeNumber, Variant(clicks));
                line += ", clicks " + std::to_string(clicks);
            }
        Log(line);
        return S_OK;
    }

private:
    ComPtr<IHostApplication> m_app;
};

// Lives between OnConnection, which fills the three fields, and OnDisconnection, which detaches
// the click sink with the cookie and drops the references.
class TestAddIn final : public ServerObject<IDTExtensibility2> {
public:
    // Finds or builds the toolbar, then attaches the click sink. A ComError thrown on the way is
    // logged and returned as its HRESULT, so it doesn't pass through the COM call.
    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst, CustomArgs&) override
    {
        // Tested before anything is logged or built, so a forced failure leaves no toolbar and no
        // sink behind. The variable only has to exist; its value isn't read.
        if (std::getenv(kTestAddInFailVariable))
            return E_FAIL;
        try {
            m_app = QueryAs<IHostApplication>(application);
            auto inst = QueryAs<ICOMAddIn>(addInInst);
            if (!m_app || !inst)
                return E_NOINTERFACE;
            Log("connect " + std::to_string(mode) + " " + U8(inst->ProgId()));
            // Publishes the add-in object through its COMAddIn entry, where other code can get
            // hold of it.
            inst->SetObject(ComPtr<IDispatch>(this));
            auto bars = m_app->CommandBars();
            ComPtr<ICommandBar> bar;
            // The collection counts from 1. The loop doesn't stop at a match, so of several bars
            // with this name the last is taken; with none, bar stays null.
            for (std::int32_t i = 1; i <= bars->Count(); ++i)
                if (bars->Item(i)->Name() == u"ZmTest")
                    bar = bars->Item(i);
            // The tag identifies the button, not its caption. A bar without the button gets only a
            // new button below; without a bar both are built.
            auto control = bar ? bar->FindControl(u"@TEST") : ComPtr<ICommandBarControl>();
            if (control) {
                Log("found toolbar, parameter " + U8(control->Parameter()));
            } else {
                if (!bar) {
                    bar = bars->Add();
                    bar->SetPosition(msoBarTop);
                    bar->SetName(u"ZmTest");
                }
                control = bar->Controls()->Add(msoControlButton);
                control->SetTag(u"@TEST");
                control->SetCaption(u"テスト");
                control->SetParameter(u"1");
                // For the ProgID ZmTest.HostAddIn this gives "!<ZmTest.HostAddIn>", the form by
                // which Office ties a button to its COM add-in.
                control->SetOnAction(u"!<" + inst->ProgId() + u">");
                Log("built toolbar");
            }
            m_button = QueryAs<ICommandBarButton>(control);
            // Runs for a found button as well as a new one, since the sink belongs to this
            // session. Attach takes over the reference the new object starts with instead of
            // adding another.
            m_cookie = m_button->Advise(ComPtr<ICommandBarButtonEvents>::Attach(new ClickCounter(m_app)));
            return S_OK;
        } catch (const ComError& e) {
            Log("connect failed " + std::string(e.what()));
            return e.Number();
        }
    }
    // Reports S_OK even when the clean-up throws a ComError; that is only logged.
    HRESULT OnDisconnection(ext_DisconnectMode mode, CustomArgs&) override
    {
        Log("disconnect " + std::to_string(mode));
        try {
            // Null when OnConnection failed before it had a button, or when this has run already.
            if (m_button) {
                m_button->Unadvise(m_cookie);
                // Only when the user unloads the add-in is the whole toolbar, the button's parent,
                // deleted. In the other modes it stays, for OnConnection to find at the next
                // start.
                if (mode == ext_dm_UserClosed)
                    m_button->Parent()->Delete();
            }
        } catch (const ComError& e) {
            Log("disconnect failed " + std::string(e.what()));
        }
        // Outside the try block, so the host's objects are released even if detaching failed.
        m_button = nullptr;
        m_app = nullptr;
        return S_OK;
    }
    HRESULT OnAddInsUpdate(CustomArgs&) override { Log("addins update"); return S_OK; }
    HRESULT OnStartupComplete(CustomArgs&) override { Log("startup complete"); return S_OK; }
    HRESULT OnBeginShutdown(CustomArgs&) override { Log("begin shutdown"); return S_OK; }

private:
    ComPtr<IHostApplication> m_app;
    ComPtr<ICommandBarButton> m_button;
    std::uint32_t m_cookie = 0;
};

// Must be lower case, because Recognize compares them with lowered text. The first term begins the
// second, so "seal stamp" is committed once for each.
const std::u16string kTerms[] = {u"seal", u"seal stamp"};

class TestRecognizer final : public ServerObject<ISmartTagRecognizer> {
public:
    HRESULT get_ProgId(std::u16string* p) override { *p = kTestRecognizerProgId; return S_OK; }
    HRESULT get_Name(std::int32_t, std::u16string* p) override { *p = u"Test recognizer"; return S_OK; }
    HRESULT get_Desc(std::int32_t, std::u16string* p) override { *p = u"Finds seal terms"; return S_OK; }
    HRESULT get_SmartTagCount(std::int32_t* n) override { *n = 1; return S_OK; }
    // Ids run from 1 up to the count above; another id gives an empty name, still with S_OK.
    HRESULT get_SmartTagName(std::int32_t id, std::u16string* p) override
    {
        *p = id == 1 ? kTestSmartTagType : u"";
        return S_OK;
    }
    HRESULT get_SmartTagDownloadURL(std::int32_t, std::u16string* p) override { p->clear(); return S_OK; }
    HRESULT Recognize(const std::u16string& text, IF_TYPE, std::int32_t, ISmartTagRecognizerSite* site) override
    {
        std::u16string lower = text;
        // Folds only A to Z, one character for one, so a position in the lowered copy is also
        // valid in the text.
        for (auto& c : lower)
            if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
        // In "A Seal Stamp" both terms are found at index 2, which commits position 3 with length
        // 4 and position 3 with length 10. Each search resumes behind the last match, so matches
        // of one term don't overlap.
        for (auto& term : kTerms)
            for (auto p = lower.find(term); p != std::u16string::npos; p = lower.find(term, p + term.size())) {
                ISmartTagProperties* bag = nullptr;
                site->GetNewPropertyBag(&bag);
                // Takes over the reference handed out with the bag and releases it at the end of
                // each round, after the commit.
                auto held = ComPtr<ISmartTagProperties>::Attach(bag);
                held->Write(u"term", term);
                // find counts from 0 and the site from 1, hence the added one.
                site->CommitSmartTag(kTestSmartTagType, static_cast<std::int32_t>(p + 1),
                                     static_cast<std::int32_t>(term.size()), held.Get());
            }
        return S_OK;
    }
};

class TestAction final : public ServerObject<ISmartTagAction> {
public:
    HRESULT get_ProgId(std::u16string* p) override { *p = kTestActionProgId; return S_OK; }
    HRESULT get_Name(std::int32_t, std::u16string* p) override { *p = u"Test action"; return S_OK; }
    HRESULT get_Desc(std::int32_t, std::u16string* p) override { *p = u"Marks seal terms"; return S_OK; }
    HRESULT get_SmartTagCount(std::int32_t* n) override { *n = 1; return S_OK; }
    HRESULT get_SmartTagName(std::int32_t id, std::u16string* p) override
    {
        *p = id == 1 ? kTestSmartTagType : u"";
        return S_OK;
    }
    HRESULT get_SmartTagCaption(std::int32_t, std::int32_t, std::u16string* p) override { *p = u"Seal"; return S_OK; }
    HRESULT get_VerbCount(const std::u16string& type, std::int32_t* n) override
    {
        *n = type == kTestSmartTagType ? 1 : 0;
        return S_OK;
    }
    // Index 1 becomes id 101. InvokeVerb logs the id it is given, so the log shows which verb was
    // run.
    HRESULT get_VerbID(const std::u16string&, std::int32_t index, std::int32_t* id) override
    {
        *id = 100 + index;
        return S_OK;
    }
    HRESULT get_VerbCaptionFromID(std::int32_t, const std::u16string&, std::int32_t, std::u16string* p) override
    {
        *p = u"Mark the seal";
        return S_OK;
    }
    HRESULT get_VerbNameFromID(std::int32_t, std::u16string* p) override { *p = u"Mark"; return S_OK; }
    // Reads back the "term" property that Recognize stored in the bag. Without a bag the term
    // stays empty, and a target that isn't a Word range leaves out the position.
    HRESULT InvokeVerb(std::int32_t id, const std::u16string& app, IDispatch* target, ISmartTagProperties* props,
                       const std::u16string& text, const std::u16string&) override
    {
        std::u16string term;
        if (props) props->Read(u"term", &term);
        std::string where;
        if (auto range = QueryAs<word::IRange>(target))
            where = " at " + std::to_string(range->Start());
        Log("verb " + std::to_string(id) + " " + U8(app) + " " + U8(text) + " term " + U8(term) + where);
        return S_OK;
    }
};

// Makes an object for the class table. Aggregation is refused with null. The module argument isn't
// needed, since ServerObject locks g_module itself.
template <typename T>
IUnknown* Create(ComModule&, IUnknown* outer)
{
    if (outer)
        return nullptr;
    return (new T())->InnerUnknown();
}

const ClassEntry kClasses[] = {
    {CLSID_ZmTestHostAddIn, Create<TestAddIn>, false},
    {CLSID_ZmTestRecognizer, Create<TestRecognizer>, false},
    {CLSID_ZmTestAction, Create<TestAction>, false},
};

// Each row gives a versioned ProgID and the plain one, such as ZmTest.HostAddIn.1 and
// ZmTest.HostAddIn. A new class needs a row here to be found by name and one in kClasses to be
// created.
const ServerRegistration::Class kRegistered[] = {
    {CLSID_ZmTestHostAddIn, u"Zelmarc test add-in", std::u16string(kTestAddInProgId) + u".1", kTestAddInProgId},
    {CLSID_ZmTestRecognizer, u"Zelmarc test recognizer", std::u16string(kTestRecognizerProgId) + u".1", kTestRecognizerProgId},
    {CLSID_ZmTestAction, u"Zelmarc test action", std::u16string(kTestActionProgId) + u".1", kTestActionProgId},
};

} // namespace

HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** ppv)
{
    return GetClassObjectFromTable(g_module, kClasses, clsid, iid, ppv);
}

HRESULT DllCanUnloadNow() { return g_module.CanUnloadNow(); }

// Registers the classes, the add-in for Word (load at start-up) and the smart tags.
HRESULT DllRegisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    for (auto& c : kRegistered)
        reg.AddClass(c);
    // The add-in and smart-tag keys join the transaction that holds the classes, so the one Commit
    // below covers them all.
    auto& tx = reg.Transaction();
    std::u16string addin = std::u16string(u"Software\\Microsoft\\Office\\Word\\Addins\\") + kTestAddInProgId;
    tx.CreateKey(HKEY_CURRENT_USER, addin);
    tx.SetValue(HKEY_CURRENT_USER, addin, u"FriendlyName", RegValue::String(u"ZmTest"));
    tx.SetValue(HKEY_CURRENT_USER, addin, u"Description", RegValue::String(u"Test add-in"));
    // 3 is 1 (connected) plus 2 (load at start-up).
    tx.SetValue(HKEY_CURRENT_USER, addin, u"LoadBehavior", RegValue::Dword(3));
    tx.CreateKey(HKEY_CURRENT_USER, std::u16string(u"Software\\Microsoft\\Office\\Common\\Smart Tag\\Recognizers\\") + kTestRecognizerProgId);
    tx.CreateKey(HKEY_CURRENT_USER, std::u16string(u"Software\\Microsoft\\Office\\Common\\Smart Tag\\Actions\\") + kTestActionProgId);
    return reg.Commit();
}

HRESULT DllUnregisterServer()
{
    ServerRegistration reg(ModuleFile::PathOfU16(&g_module));
    for (auto& c : kRegistered)
        reg.RemoveClass(c);
    return reg.Commit();
}
