// Add-ins registered for the host are created by class activation, connected and
// disconnected through the add-in contract, receive their controls' events, find
// their toolbar again at the next start; smart-tag recognizers registered for the
// user are passed the document's text and their verbs run.
#include "host/addins/add_in_manager.h"
#include "host/commandbars/command_bar_combo_box.h"
#include "host/commandbars/command_bar_set.h"
#include "host/host_session.h"
#include "host/memory/memory_application.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/word/word_application.h"
#include "host/smarttags/smart_tag_host.h"
#include "platform/activation/class_activation.h"
#include "platform/com/server_exports.h"
#include "platform/registry/registry_key.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/memory_clipboard.h"
#include "tests/host/test_addin_ids.h"
#include "tests/platform/registry/registry_root.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <sstream>

using namespace zm::host;
using namespace zm::host::memory;

namespace {

// A file that does not exist gives an empty list: the stream fails to open and the first getline
// ends the loop. The unloading test relies on this to show that nothing was written.
std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Compares whole lines, so "clicks 1" at the end of an expected line cannot match a logged "clicks
// 12".
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test has its own registry root and folder, and the test add-in is registered there by its
// own entry point. What the add-in does is seen from outside, through the lines it appends to
// m_log.
class AddInHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::path(m_root.Path()) / "host";
        std::filesystem::create_directories(m_dir);
        m_log = m_dir / "addin.log";
        // The environment carries the log path to the add-in library, which shares nothing else
        // with the fixture. It has to be set before a test makes the host create the add-in.
        setenv(kTestAddInLogVariable, m_log.c_str(), 1);
        void* module = dlopen(ZMTEST_ADDIN_PATH, RTLD_NOW);
        ASSERT_TRUE(module) << dlerror();
        auto reg = reinterpret_cast<DllRegisterServerFn>(dlsym(module, "DllRegisterServer"));
        ASSERT_TRUE(reg);
        ASSERT_EQ(reg(), S_OK);
        // The library was opened only to register itself. The host later finds it through the
        // registry entries, so this handle is not kept.
        dlclose(module);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so both variables are cleared after every
        // test. Otherwise the failure switch set by one test would make the add-in fail in the
        // next.
        unsetenv(kTestAddInLogVariable);
        unsetenv(kTestAddInFailVariable);
        // TearDown runs before the fixture's members are destroyed, so the temporary registry root
        // still exists here.
        ClassActivation::FreeUnusedLibraries();
    }

    // One start of Word over an in-memory document: loads bars and add-ins, runs
    // `work`, shuts down and keeps the bars.
    void Run(const std::function<void(CommandBarSet&, AddInManager&, HostState&)>& work)
    {
        auto bars = CommandBarSet::Create(HostKind::Word);
        // An empty string means success. On the first Run of a test the file does not exist yet,
        // and that must also count as success.
        ASSERT_EQ(bars->Load(m_dir / "Word.commandbars"), u"");
        auto addIns = AddInManager::Create(HostKind::Word, [&](const std::u16string& r) { m_reports.push_back(r); });
        ASSERT_EQ(addIns->ReadRegistry(), u"");
        auto state = std::make_shared<HostState>();
        state->word = std::make_shared<WordDocumentData>();
        // The state takes the bars and the add-in collection before the application is made from
        // it, because add-ins look for their toolbar through that application as soon as they
        // connect.
        state->commandBars = bars->CommandBars();
        state->comAddIns = addIns->COMAddIns();
        auto app = MakeMemoryApplication(state);
        addIns->ConnectAtStartup(app);
        work(*bars, *addIns, *state);
        // Add-ins are shut down while the bars are still alive, then the event sinks are dropped,
        // and only then are the bars saved. The next Run in the same test loads that saved file.
        addIns->Shutdown();
        bars->DisconnectSinks();
        bars->Save(m_dir / "Word.commandbars");
    }

    // Declared first, so it exists before SetUp derives m_dir from its path and is destroyed after
    // the other members.
    TemporaryRegistryRoot m_root;
    std::filesystem::path m_dir, m_log;
    // Each test starts with an empty clipboard of its own.
    zm::system::ScopedPort<zm::ui::ClipboardPort> m_clipboard{std::make_shared<zm::ui::MemoryClipboard>()};
    // Collects reports over all the Run calls of a test. An empty list at the end therefore covers
    // every start, not just the last.
    std::vector<std::u16string> m_reports;
};

TEST_F(AddInHost, RegisteredAddInBuildsItsToolbarReceivesClicksAndFindsItAgain)
{
    Run([&](CommandBarSet& bars, AddInManager& addIns, HostState& state) {
        ASSERT_EQ(addIns.Entries().size(), 1u);
        // LoadBehavior is a set of bits: 3 is 1 (connected) plus 2 (load at startup).
        EXPECT_EQ(addIns.Entries()[0]->loadBehavior, 3u);
        EXPECT_TRUE(addIns.Entries()[0]->connected);
        // The ProgId is registered as "ZmTest.HostAddIn"; the lower-case spelling checks that the
        // lookup ignores case.
        EXPECT_TRUE(addIns.COMAddIns()->Item(u"zmtest.hostaddin")->Object());
        auto button = bars.FindControlAnywhere(u"@TEST");
        ASSERT_TRUE(button);
        button->Execute();
        button->Execute();
        EXPECT_EQ(state.word->custom.items.at(0).value.ToInt32(), 2);
    });
    auto lines = ReadLines(m_log);
    // The whole log is compared, so order matters and extra lines fail. Connect mode 1 is a
    // connection at startup; disconnect mode 0 is the host shutting down.
    EXPECT_EQ(lines, (std::vector<std::string>{"connect 1 ZmTest.HostAddIn", "built toolbar", "startup complete",
                                               "click @TEST in Microsoft Word, clicks 1", "click @TEST in Microsoft Word, clicks 2",
                                               "begin shutdown", "disconnect 0"}));
    // Without this the second start would append to the old lines and "clicks 1" would be found
    // from the first start. The count begins again at 1 because each Run makes a new document
    // state.
    std::filesystem::remove(m_log);
    Run([&](CommandBarSet& bars, AddInManager&, HostState&) { bars.FindControlAnywhere(u"@TEST")->Execute(); });
    lines = ReadLines(m_log);
    EXPECT_TRUE(Contains(lines, "found toolbar, parameter 1"));
    EXPECT_TRUE(Contains(lines, "click @TEST in Microsoft Word, clicks 1"));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(AddInHost, UnloadingDisconnectsWithModeOneAndStopsLoadingAtStart)
{
    Run([&](CommandBarSet& bars, AddInManager& addIns, HostState&) {
        // Unloading also takes the add-in's toolbar away at once, so its button is gone while the
        // host is still running.
        EXPECT_TRUE(addIns.Unload(kTestAddInProgId));
        EXPECT_FALSE(bars.FindControlAnywhere(u"@TEST"));
    });
    EXPECT_TRUE(Contains(ReadLines(m_log), "disconnect 1"));
    RegistryKey key;
    // Starts at a value the host would not write, so the 0 checked below must have come from the
    // registry.
    std::uint32_t behavior = 99;
    ASSERT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, AddInManager::AddinsKey(HostKind::Word) + u"\\" + kTestAddInProgId,
                                  KEY_READ, key));
    ASSERT_TRUE(key.QueryDword(u"LoadBehavior", behavior));
    EXPECT_EQ(behavior, 0u);
    std::filesystem::remove(m_log);
    // The entry is still listed after unloading; it is just not connected. The missing log then
    // shows that the add-in was not called at all.
    Run([&](CommandBarSet&, AddInManager& addIns, HostState&) { EXPECT_FALSE(addIns.Entries()[0]->connected); });
    EXPECT_TRUE(ReadLines(m_log).empty());
}

TEST_F(AddInHost, AFailingConnectionIsReportedAndTheHostGoesOn)
{
    // Must precede Run, since the connection is attempted inside it.
    setenv(kTestAddInFailVariable, "1", 1);
    Run([&](CommandBarSet& bars, AddInManager& addIns, HostState&) {
        EXPECT_FALSE(addIns.Entries()[0]->connected);
        EXPECT_FALSE(bars.FindControlAnywhere(u"@TEST"));
    });
    ASSERT_EQ(m_reports.size(), 1u);
    // 0x80004005 is E_FAIL. The report has to name both the call that failed and its result.
    EXPECT_NE(m_reports[0].find(u"OnConnection (0x80004005)"), std::u16string::npos);
}

TEST_F(AddInHost, RegisteredRecognizerTagsOverlappingTermsAndItsVerbRuns)
{
    SmartTagHost host([&](const std::u16string& r) { m_reports.push_back(r); });
    host.LoadRegistered();
    ASSERT_EQ(host.RecognizerCount(), 1u);
    ASSERT_EQ(host.ActionCount(), 1u);
    auto state = std::make_shared<HostState>();
    state->word = std::make_shared<WordDocumentData>();
    // The second paragraph spells "Seal" with a capital, so the expected tags also show that terms
    // match whatever their case.
    state->word->text = u"A seal stamp.\rNo Seal here, seal.\r";
    auto doc = QueryAs<word::IApplication>(MakeMemoryApplication(state))->ActiveDocument();
    auto source = QueryAs<ISmartTagTextSource>(doc);
    auto tags = host.Recognize(*source);
    std::vector<std::tuple<std::size_t, std::int32_t, std::int32_t>> seen;
    for (auto& t : tags)
        seen.emplace_back(t.piece, t.start, t.length);
    // "seal stamp" holds "seal": both are tagged; each paragraph is a pass of its own.
    EXPECT_EQ(seen, (std::vector<std::tuple<std::size_t, std::int32_t, std::int32_t>>{
                        {0, 3, 4}, {0, 3, 10}, {1, 4, 4}, {1, 15, 4}}));
    // tags[2] is "Seal" in the second paragraph. Its start 4 counts from 1 within the paragraph,
    // while the log gives a document offset from 0: the first paragraph takes 14 characters with
    // its mark, and 14 + 3 = 17.
    auto verbs = host.Verbs(tags[2], HostApplicationName(HostKind::Word));
    ASSERT_EQ(verbs.size(), 1u);
    EXPECT_EQ(verbs[0].caption, u"Mark the seal");
    EXPECT_EQ(host.Invoke(tags[2], verbs[0], *source, HostApplicationName(HostKind::Word)), S_OK);
    EXPECT_TRUE(Contains(ReadLines(m_log), "verb 101 Word.Application.11 Seal term seal at 17"));
    EXPECT_TRUE(m_reports.empty());
}

// Opens an in-memory Word document with the given text.
class TextOpener final : public IDocumentOpener {
public:
    explicit TextOpener(std::u16string text) : m_text(std::move(text)) {}
    // Ignores the requested path and builds a new state on each call, handing on the session's
    // bars and add-ins so that both sides share the same objects.
    ComPtr<IHostApplication> Open(const OpenRequest& request) override
    {
        state = std::make_shared<HostState>();
        state->word = std::make_shared<WordDocumentData>();
        state->word->text = m_text;
        state->word->path = u"/tmp";
        state->commandBars = request.commandBars;
        state->comAddIns = request.comAddIns;
        return MakeMemoryApplication(state);
    }
    // Public and shared, so a test can still inspect the document after the session has closed and
    // been destroyed.
    HostStatePtr state;

private:
    std::u16string m_text;
};

TEST_F(AddInHost, SessionRunsTheVerbOnTheChosenOccurrenceAndSaysWhatIsOffered)
{
    HostSessionOptions options;
    options.request.path = "Report.docx";
    options.commandBarFile = m_dir / "Word.commandbars";
    options.report = [&](const std::u16string& r) { m_reports.push_back(r); };
    TextOpener opener(u"One seal.\rTwo seal stamps.\r");
    {
        // The inner scope destroys the session before the log, the save count and the bar file are
        // checked.
        HostSession session(options);
        session.Start(opener);
        // Occurrences count from 1 over the document: "seal" at 4, "seal" at 14, then "seal stamp"
        // at 14. The third is the longer term, as the log line checked below confirms.
        EXPECT_EQ(session.RunSmartTagVerb(u"Mark", 3), u"");
        // No verb has this name, so the answer is a message listing what is offered instead of an
        // empty string.
        std::u16string missing = session.RunSmartTagVerb(u"Erase");
        EXPECT_NE(missing.find(u"Mark (Mark the seal) on \"seal stamp\""), std::u16string::npos);
        EXPECT_EQ(session.ClickMenuItem({u"Menu Bar", u"Tools", u"Nothing"}).empty(), false);
        EXPECT_EQ(session.ClickControl(u"@TEST"), u"");
        session.SaveDocument();
        session.Close();
    }
    // One explicit save gives exactly 1, so closing the session must not save again.
    EXPECT_EQ(opener.state->word->saveCount, 1);
    auto lines = ReadLines(m_log);
    EXPECT_TRUE(Contains(lines, "verb 101 Word.Application.11 seal stamp term seal stamp at 14")) << lines.size();
    EXPECT_TRUE(Contains(lines, "disconnect 0"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Word.commandbars"));
}

// A recognizer is outside code: tags outside the text it was given are refused.
class SloppyRecognizer final : public HostObject<ISmartTagRecognizer> {
public:
    HRESULT get_ProgId(std::u16string* p) override { *p = u"Sloppy"; return S_OK; }
    HRESULT get_Name(std::int32_t, std::u16string* p) override { p->clear(); return S_OK; }
    HRESULT get_Desc(std::int32_t, std::u16string* p) override { p->clear(); return S_OK; }
    HRESULT get_SmartTagCount(std::int32_t* n) override { *n = 1; return S_OK; }
    HRESULT get_SmartTagName(std::int32_t, std::u16string* p) override { *p = u"x#Y"; return S_OK; }
    HRESULT get_SmartTagDownloadURL(std::int32_t, std::u16string* p) override { p->clear(); return S_OK; }
    HRESULT Recognize(const std::u16string& text, IF_TYPE, std::int32_t, ISmartTagRecognizerSite* site) override
    {
        // Starts count from 1, so a tag fits when start is at least 1 and start + length - 1 is at
        // most n. For "abc", n is 3: (3, 2) would end at 4 and is refused, while (1, 3) ends at 3
        // and is accepted.
        std::int32_t n = static_cast<std::int32_t>(text.size());
        results.push_back(site->CommitSmartTag(u"x#Y", n, 2, nullptr));    // runs past the end
        results.push_back(site->CommitSmartTag(u"x#Y", 0, 1, nullptr));    // before the start
        results.push_back(site->CommitSmartTag(u"x#Y", 1, n, nullptr));    // the whole text
        // Fails after committing, to check that a tag accepted earlier in the same pass is kept.
        return E_UNEXPECTED;
    }
    std::vector<HRESULT> results;
};

TEST(SmartTagPass, TagsOutsideTheTextAreRefusedAndAFailingRecognizerIsReported)
{
    std::vector<std::u16string> reports;
    SmartTagHost host([&](const std::u16string& r) { reports.push_back(r); });
    // The concrete pointer is kept beside the one given to the host, so the results of each commit
    // can be read afterwards.
    auto sloppy = ComPtr<SloppyRecognizer>::Attach(new SloppyRecognizer());
    host.AddRecognizer(ComPtr<ISmartTagRecognizer>(sloppy));
    auto state = std::make_shared<HostState>();
    state->word = std::make_shared<WordDocumentData>();
    state->word->text = u"abc\r";
    auto doc = QueryAs<word::IApplication>(MakeMemoryApplication(state))->ActiveDocument();
    auto tags = host.Recognize(*QueryAs<ISmartTagTextSource>(doc));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].text, u"abc");
    EXPECT_EQ(sloppy->results, (std::vector<HRESULT>{E_INVALIDARG, E_INVALIDARG, S_OK}));
    // Only the failed pass is reported. The two refused tags are answered through the return value
    // of CommitSmartTag alone.
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace

namespace {

TEST(SmartTagKeys, TheHostMakesTheUsersSmartTagKeysWhereAddInsLookForThem)
{
    TemporaryRegistryRoot root;
    RegistryKey key;
    // The key must be absent first, or the successful opens below would not prove that
    // EnsureRegistryKeys made it.
    ASSERT_FALSE(RegistryKey::Open(HKEY_CURRENT_USER, SmartTagHost::RecognizersKey(), KEY_READ, key));
    EXPECT_EQ(SmartTagHost::EnsureRegistryKeys(), u"");
    EXPECT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, SmartTagHost::RecognizersKey(), KEY_READ, key));
    EXPECT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, SmartTagHost::ActionsKey(), KEY_READ, key));
    // Keys that exist but hold no entries must load as zero recognizers.
    SmartTagHost host;
    host.LoadRegistered();
    EXPECT_EQ(host.RecognizerCount(), 0u);
}

} // namespace

namespace {

// Keeps the text the combo box shows at the moment of each event, so a test can check both the
// value and how often Change was raised.
class ChangeSink final : public ComObject<ICommandBarComboBoxEvents> {
public:
    HRESULT Change(ICommandBarComboBox* ctrl) override
    {
        texts.push_back(ctrl->Text());
        return S_OK;
    }
    std::vector<std::u16string> texts;
};

TEST_F(AddInHost, AComboBoxReceivesTheEntryTheUserPicks)
{
    HostSessionOptions options;
    options.request.path = "Report.docx";
    options.commandBarFile = m_dir / "Word.commandbars";
    TextOpener opener(u"");
    HostSession session(options);
    session.Start(opener);
    // Control type 4 is a combo box, which is why the new control answers the query for that
    // interface.
    auto combo = QueryAs<ICommandBarComboBox>(session.CommandBars().CommandBars()->Item(u"Standard")->Controls()->Add(4));
    combo->SetTag(u"@STAMPS");
    auto sink = ComPtr<ChangeSink>::Attach(new ChangeSink());
    // The sink must be attached before the click, or the single Change event would be missed.
    combo->Advise(ComPtr<ICommandBarComboBoxEvents>(sink));
    EXPECT_EQ(session.ClickControl(u"@STAMPS", std::u16string(u"田中")), u"");
    EXPECT_EQ(sink->texts, std::vector<std::u16string>{u"田中"});
    // @TEST is the add-in's button and has no entries to pick from, so passing a text with the
    // click is refused with a message.
    EXPECT_NE(session.ClickControl(u"@TEST", std::u16string(u"x")), u"");
    session.Close();
}

} // namespace
