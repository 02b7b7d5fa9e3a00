// The add-in's smart tags as the host sees them: the recognizer and the
// action created as the host creates them, passes over word-processor and
// spreadsheet text, the verbs and their identifiers, the stamp verb's steps
// on the host operation object with its confirmation, the maker's verbs, the
// designers' hand-over and take-back, and the registration keys.
#include "addin/dsrWord.h"
#include "addin/smarttags/CZmStampSmartTag.h"
#include "addin/smarttags/SmartTagAction.h"
#include "addin/smarttags/SmartTagRecognizer.h"
#include "addin/smarttags/modZmStampSmartTag.h"

#include "tests/addin/fake_ope.h"
#include "tests/addin/zm_stamp_fixture.h"

#include "host/memory/memory_application.h"
#include "host/memory/memory_model.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/word/word_application.h"
#include "host/smarttags/smart_tag_host.h"
#include "platform/registry/registry_key.h"
#include "platform/system/process_launcher.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/forms/scripted_user.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace zm::host;
using zm::forms::ScriptedUser;

// Plays the host towards the add-in's smart tags: a SmartTagHost holding the recognizer and the
// action scans the text of an in-memory document, lists the verbs of a tag and invokes them. The
// stamp names and the target of a stamp verb come from a shared manager, to which a test hands the
// add-in object after making stamps. A recording operation object takes the place of the host's,
// so tests read its calls, the selected stamp and the in-memory document. The shared manager
// outlives a test, so teardown takes the add-in object back.
constexpr char16_t kStampType[] = u"zelmarc/office/perlinde#STAMP";
constexpr char16_t kMakerType[] = u"zelmarc/office/perlinde#ZELMARC";
// The application name passed along with a verb decides which host's add-in object the verb is
// sent to.
constexpr char16_t kWordApp[] = u"Word.Application.11";
constexpr char16_t kExcelApp[] = u"Excel.Application.11";
constexpr char16_t kPowerPointApp[] = u"PowerPoint.Application.11";

// piece, type, start, length
using Tag = std::tuple<std::size_t, std::u16string, std::int32_t, std::int32_t>;

class SmartTags : public ZmStampTest {
protected:
    void SetUp() override
    {
        ZmStampTest::SetUp();
        m_manager = SharedSmartTag();
        // Attach takes over the reference that a new object starts with; adding another one would
        // leak it.
        m_host.AddRecognizer(ComPtr<ISmartTagRecognizer>::Attach(new SmartTagRecognizer()));
        m_host.AddAction(ComPtr<ISmartTagAction>::Attach(new SmartTagAction()));
    }
    void TearDown() override
    {
        // The manager is shared between tests, so it must let go of this add-in object before the
        // base tears it down. Otherwise the next test would still get its names from it.
        m_manager->ReleaseZmStamp(m_stamp.Get());
        m_manager = nullptr;
        ZmStampTest::TearDown();
    }

    // A host with one open document of the kind: paragraphs or cells.
    ComPtr<ISmartTagTextSource> Open(HostKind kind, const std::vector<std::u16string>& pieces)
    {
        // Replaces the state and the application of an earlier call, so a test has one open
        // document at a time. Connect uses m_app and therefore has to come after this.
        m_state = std::make_shared<memory::HostState>();
        m_state->kind = kind;
        m_app = memory::MakeMemoryApplication(m_state);
        if (kind == HostKind::Word) {
            m_state->word = std::make_shared<memory::WordDocumentData>();
            // A carriage return ends a paragraph, which makes each string a piece of its own.
            for (auto& p : pieces)
                m_state->word->text += p + u"\r";
            return QueryAs<ISmartTagTextSource>(QueryAs<word::IApplication>(m_app)->ActiveDocument());
        }
        // Any kind other than Word gets a workbook. The strings go down the first column, so piece
        // 0 lies in row 1.
        m_state->workbook = std::make_shared<memory::WorkbookData>();
        auto sheet = std::make_shared<memory::SheetData>();
        std::int32_t row = 1;
        for (auto& p : pieces)
            sheet->values[{row++, 1}] = p;
        m_state->workbook->sheets.push_back(sheet);
        return QueryAs<ISmartTagTextSource>(QueryAs<excel::IApplication>(m_app)->ActiveWorkbook());
    }
    std::vector<Tag> TagsOf(ISmartTagTextSource& source)
    {
        std::vector<Tag> tags;
        for (auto& t : m_host.Recognize(source))
            tags.emplace_back(t.piece, t.typeName, t.start, t.length);
        return tags;
    }
    std::vector<Tag> Recognize(HostKind kind, const std::vector<std::u16string>& pieces)
    {
        // The temporary source lives until the end of this statement, so it is still there while
        // the tags are gathered.
        return TagsOf(*Open(kind, pieces));
    }
    void MakeStamps(const std::vector<std::u16string>& names)
    {
        // A failed ASSERT leaves this helper but not the test that called it.
        for (auto& n : names)
            ASSERT_TRUE(m_stamp->StampBook().NewStamp(n));
    }
    // Connects the add-in object to a host of the kind with the recording
    // operation object and hands it over as that host's designer does.
    void Connect(HostKind kind)
    {
        // Needs an application made by Open. The fixture keeps ownership of the operation object,
        // of which only the address is passed.
        m_stamp->Connection(m_app, FakeComAddIn::Create(), &m_ope);
        if (kind == HostKind::Excel)
            m_manager->ExcelZmStamp(m_stamp.Get());
        else
            m_manager->WordZmStamp(m_stamp.Get());
    }
    // Runs the verb of that name on the first tag offering it.
    HRESULT RunVerb(ISmartTagTextSource& source, const std::u16string& name, const std::u16string& app)
    {
        // Recognises the text afresh, so the verbs reflect the stamps as they are now. When
        // nothing offers the name, the test is marked failed and E_FAIL comes back, so an expected
        // S_OK cannot pass by accident.
        for (auto& tag : m_host.Recognize(source))
            for (auto& verb : m_host.Verbs(tag, app))
                if (verb.name == name)
                    return m_host.Invoke(tag, verb, source, app);
        ADD_FAILURE() << "no verb " << zm::text::ToUtf8(name);
        return E_FAIL;
    }
    bool Called(const std::string& call) const
    {
        // Compares the whole recorded string, argument included: "SmartTagActionTargetSelect keep"
        // does not match the call with clear.
        return std::find(m_ope.calls.begin(), m_ope.calls.end(), call) != m_ope.calls.end();
    }

    ComPtr<CZmStampSmartTag> m_manager;
    SmartTagHost m_host;
    memory::HostStatePtr m_state;
    ComPtr<IHostApplication> m_app;
    // Destroyed with the fixture, after TearDown has run, so the add-in object does not outlive it
    // while connected.
    FakeOpe m_ope;
};

struct RecognitionCase {
    const char* name;
    HostKind kind;
    std::vector<std::u16string> pieces;
    std::vector<Tag> tags;
};

class Recognition : public SmartTags, public ::testing::WithParamInterface<RecognitionCase> {};

// Tags come piece by piece and, within a piece, term by term in the order the stamps were made. In
// the first text Tanaka therefore gives 1 and 16 before Tanaka Taro gives 1 with length 11, and 承認
// follows at 12.
TEST_P(Recognition, EveryOccurrenceOfEveryTermIsTaggedWhateverItsCase)
{
    MakeStamps({u"Tanaka", u"Tanaka Taro", u"承認"});
    // Handed over as the word processor's, yet the spreadsheet case finds the same names:
    // recognition does not depend on which host the add-in object belongs to.
    m_manager->WordZmStamp(m_stamp.Get());
    EXPECT_EQ(Recognize(GetParam().kind, GetParam().pieces), GetParam().tags);
}

INSTANTIATE_TEST_SUITE_P(Texts, Recognition, ::testing::Values(
    // A name inside a longer name is tagged twice; one term's occurrences never overlap.
    RecognitionCase{"WordOverlappingNames", HostKind::Word, {u"TANAKA Taro承認, tanaka", u"承認承認"},
                    {{0, kStampType, 1, 6}, {0, kStampType, 16, 6}, {0, kStampType, 1, 11}, {0, kStampType, 12, 2},
                     {1, kStampType, 1, 2}, {1, kStampType, 3, 2}}},
    RecognitionCase{"ExcelCellsWithBothTypes", HostKind::Excel, {u"承認", u"ZelMarc 承認", u"ゼルマク"},
                    {{0, kStampType, 1, 2}, {1, kStampType, 9, 2}, {1, kMakerType, 1, 7}, {2, kMakerType, 1, 4}}},
    RecognitionCase{"NoTermNoTag", HostKind::Word, {u"出張報告書", u""}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both positions lie beyond what a signed 16-bit number holds. 40000 letters put the first name at
// 40001; it ends at 40006, and 30000 more letters put the second at 70007.
TEST_F(SmartTags, ANameBeyondPosition32767IsTaggedWhereItIs)
{
    MakeStamps({u"Tanaka"});
    m_manager->WordZmStamp(m_stamp.Get());
    const std::u16string text = std::u16string(40000, u'x') + u"tanaka" + std::u16string(30000, u'y') + u"TANAKA";
    EXPECT_EQ(Recognize(HostKind::Word, {text}),
              (std::vector<Tag>{{0, kStampType, 40001, 6}, {0, kStampType, 70007, 6}}));
}

// A type's identifiers run from 101 to 199, which makes 99 verbs. The base stamp takes 101, so 98
// named stamps are left: S000 has 102 and S097 has 199.
TEST_F(SmartTags, ManyStampsOfferNoMoreVerbsThanTheIdentifiersCarry)
{
    std::vector<std::u16string> names;
    for (int i = 0; i < 150; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "S%03d", i);
        names.push_back(zm::text::FromUtf8(name));
    }
    MakeStamps(names);
    m_manager->WordZmStamp(m_stamp.Get());
    // The 98th stamp is the last with a verb: it is recognised, the 99th is not.
    auto source = Open(HostKind::Word, {u"S097 S098"});
    auto tags = m_host.Recognize(*source);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].text, u"S097");

    const auto verbs = m_host.Verbs(tags[0], kWordApp);
    ASSERT_EQ(verbs.size(), 99u);
    EXPECT_EQ(verbs.front().verbId, 101);
    EXPECT_EQ(verbs.front().caption, u"*（基本スタンプ）");
    EXPECT_EQ(verbs.back().verbId, 199);
    EXPECT_EQ(verbs.back().caption, u"S097");
    EXPECT_EQ(verbs.back().name, u"Stamp99");
}

// The name list must follow the book without a new hand-over. Renaming Alpha makes its tag vanish,
// since Gamma is not in the text, and removing Beta leaves no tag at all.
TEST_F(SmartTags, AStampMadeRenamedOrRemovedLaterIsSeenAtTheNextRecognition)
{
    MakeStamps({u"Alpha"});
    m_manager->WordZmStamp(m_stamp.Get());
    const std::vector<std::u16string> text{u"alpha beta"};
    EXPECT_EQ(Recognize(HostKind::Word, text), (std::vector<Tag>{{0, kStampType, 1, 5}}));

    MakeStamps({u"Beta"});
    EXPECT_EQ(Recognize(HostKind::Word, text), (std::vector<Tag>{{0, kStampType, 1, 5}, {0, kStampType, 7, 4}}));

    // RenameStamp takes just the new name and works on the selected stamp, so the stamp is
    // selected first.
    m_stamp->SelectStamp(u"Alpha");
    m_stamp->RenameStamp(u"Gamma");
    EXPECT_EQ(Recognize(HostKind::Word, text), (std::vector<Tag>{{0, kStampType, 7, 4}}));

    m_stamp->SelectStamp(u"Beta");
    m_stamp->RemoveStamp(u"Beta");
    EXPECT_EQ(Recognize(HostKind::Word, text), std::vector<Tag>{});
}

// No add-in object is handed over here. The second write replaces the index, and the changed
// result shows that the file is read again and not remembered; 回覧 starts at 4, after two
// characters and a space.
TEST_F(SmartTags, WithoutAConnectedAddInTheNamesComeFromTheUsersIndexEachTime)
{
    Write(Data() / "#ZmStamp.IDX", "SelectStamp=*\r\n@Stamp=承認,e1\r\n");
    EXPECT_EQ(Recognize(HostKind::Excel, {u"承認 回覧"}), (std::vector<Tag>{{0, kStampType, 1, 2}}));
    Write(Data() / "#ZmStamp.IDX", "SelectStamp=*\r\n@Stamp=回覧,e2\r\n");
    EXPECT_EQ(Recognize(HostKind::Excel, {u"承認 回覧"}), (std::vector<Tag>{{0, kStampType, 4, 2}}));
}

TEST_F(SmartTags, TypesAndVerbIdentifiersAsTheHostAsks)
{
    auto action = ComPtr<ISmartTagAction>::Attach(new SmartTagAction());
    std::u16string text;
    EXPECT_EQ(action->get_SmartTagName(1, &text), S_OK);
    EXPECT_EQ(text, kStampType);
    // An index past the last type succeeds with an empty text; it is not an error.
    EXPECT_EQ(action->get_SmartTagName(3, &text), S_OK);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(action->get_SmartTagCaption(2, 1041, &text), S_OK);
    EXPECT_EQ(text, u"ゼルマク");
    std::int32_t id = -1;
    // The type's short name is not accepted in place of the full one: the call succeeds, but the
    // identifier is 0.
    EXPECT_EQ(action->get_VerbID(u"STAMP", 1, &id), S_OK);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(action->get_VerbID(kMakerType, 2, &id), S_OK);
    // Type number times 100 plus verb number: the second verb of type 2 is 202.
    EXPECT_EQ(id, 202);
    // Divided by 100 these give 0 and 3, and there are just the types 1 and 2.
    for (std::int32_t none : {99, 300}) {
        EXPECT_EQ(action->get_VerbCaptionFromID(none, kWordApp, 1041, &text), S_OK);
        EXPECT_EQ(text, u"");
    }
    // The type comes from whole-number division: 151 is the stamp type's.
    EXPECT_EQ(action->get_VerbNameFromID(151, &text), S_OK);
    EXPECT_EQ(text, u"Stamp51");
    EXPECT_EQ(action->get_VerbCaptionFromID(201, kPowerPointApp, 1041, &text), S_OK);
    EXPECT_EQ(text, u"（株）ゼルマク");

    auto recognizer = ComPtr<ISmartTagRecognizer>::Attach(new SmartTagRecognizer());
    EXPECT_EQ(recognizer->get_ProgId(&text), S_OK);
    EXPECT_EQ(text, u"ZmStamp.SmartTagRecognizer");
    EXPECT_EQ(action->get_ProgId(&text), S_OK);
    EXPECT_EQ(text, u"ZmStamp.SmartTagAction");
    // Both list the same types.
    std::int32_t actionCount = 0, recognizerCount = 0;
    EXPECT_EQ(action->get_SmartTagCount(&actionCount), S_OK);
    EXPECT_EQ(recognizer->get_SmartTagCount(&recognizerCount), S_OK);
    EXPECT_EQ(actionCount, 2);
    EXPECT_EQ(recognizerCount, actionCount);
    EXPECT_EQ(recognizer->get_SmartTagName(1, &text), S_OK);
    EXPECT_EQ(text, kStampType);
    // A null out pointer is refused with E_POINTER, on the recognizer as on the action.
    EXPECT_EQ(recognizer->get_SmartTagCount(nullptr), E_POINTER);
    EXPECT_EQ(action->get_SmartTagName(1, nullptr), E_POINTER);
}

// The stamp verb on the recording host operation object.
struct VerbCase {
    const char* name;
    bool confirm;          // StampActionPropertyConfirm
    bool clear;            // StampActionTargetClear
    // Null in the cases without a confirmation, where the handler that calls it is not expected to
    // run.
    std::function<void(zm::forms::Form&)> answer;   // the confirmation's user
    const char* select;    // the target selection asked, "" for none
};

class StampVerb : public SmartTags, public ::testing::WithParamInterface<VerbCase> {};

// With a confirmation, the form's answer decides whether to stamp and whether to clear the text;
// without one, the setting does. The outcome is read from the recorded target selection and from
// the stamp left selected.
TEST_P(StampVerb, SelectsTheStampAndTheTargetAsTheConfirmationLeftThem)
{
    const VerbCase& c = GetParam();
    auto user = std::make_shared<ScriptedUser>();
    // Puts the scripted user in place of the real form display until the test ends.
    zm::system::ScopedPort<zm::forms::FormDisplay> display{user};
    int shown = 0;
    user->OnModal(u"dlgConfirmStampActionProperty", [&](zm::forms::Form& f) {
        ++shown;
        c.answer(f);
    });
    MakeStamps({u"Tanaka"});
    // Starts from the base stamp, so that a change of selection to Tanaka can be seen.
    m_stamp->SelectStamp(u"*");
    auto source = Open(HostKind::Word, {u"承認 Tanaka"});
    // The operation object must work on the very document that the recognised text comes from.
    m_ope.document = QueryAs<IHostDocument>(source);
    Connect(HostKind::Word);
    m_stamp->StampActionPropertyConfirm(c.confirm);
    m_stamp->StampActionTargetClear(c.clear);
    // Drops what connecting and setting up may have recorded, so that the checks see the verb's
    // calls alone.
    m_ope.calls.clear();

    // Stamp1 is the base stamp, so Stamp2 is Tanaka, the first stamp made.
    EXPECT_EQ(RunVerb(*source, u"Stamp2", kWordApp), S_OK);
    EXPECT_EQ(shown, c.confirm ? 1 : 0);
    const std::string select = c.select;
    EXPECT_EQ(Called("SmartTagActionTargetSelect keep"), select == "keep");
    EXPECT_EQ(Called("SmartTagActionTargetSelect clear"), select == "clear");
    // Cancelling or closing the form must also leave the selected stamp as it was.
    EXPECT_EQ(m_stamp->SelectStamp(), select.empty() ? u"*" : u"Tanaka");
    // The stamp action gets past its checks, but no picture can be made here: the recognised text stays.
    EXPECT_FALSE(Called("StampActionTargetAfterClear"));
    // The setting is the user's: the confirmation does not change it.
    EXPECT_EQ(m_stamp->StampActionTargetClear(), c.clear);
}

// In both OK cases the box is set against the stored setting, so the result shows that the box
// decides. Cancel and close are tried with opposite settings, and neither selects a target.
INSTANTIATE_TEST_SUITE_P(Confirmations, StampVerb, ::testing::Values(
    VerbCase{"NoConfirmationKeep", false, false, nullptr, "keep"},
    VerbCase{"NoConfirmationClear", false, true, nullptr, "clear"},
    VerbCase{"CancelStampsNothing", true, true, [](zm::forms::Form& f) { ScriptedUser::Click(f, u"CancelButton"); }, ""},
    VerbCase{"ClosedStampsNothing", true, false, [](zm::forms::Form& f) { ScriptedUser::Close(f); }, ""},
    VerbCase{"OkWithTheBoxCleared", true, true,
             [](zm::forms::Form& f) {
                 ScriptedUser::Tick(f, u"chkStampActionTargetClear", false);
                 ScriptedUser::Click(f, u"OKButton");
             },
             "keep"},
    VerbCase{"OkWithTheBoxTicked", true, false,
             [](zm::forms::Form& f) {
                 ScriptedUser::Tick(f, u"chkStampActionTargetClear", true);
                 ScriptedUser::Click(f, u"OKButton");
             },
             "clear"}),
    [](const auto& info) { return std::string(info.param.name); });

// The add-in object is handed over as the word processor's alone, so the verb finds none for the
// other two applications. The host still gets S_OK, while no call is recorded and the selection
// stays.
TEST_F(SmartTags, AStampVerbReachesOnlyTheAddInOfItsOwnConnectedHost)
{
    MakeStamps({u"Tanaka"});
    m_stamp->SelectStamp(u"*");
    auto source = Open(HostKind::Word, {u"Tanaka"});
    Connect(HostKind::Word);
    m_ope.calls.clear();
    // A presentation program's verb finds no add-in object.
    EXPECT_EQ(RunVerb(*source, u"Stamp2", kPowerPointApp), S_OK);
    EXPECT_EQ(RunVerb(*source, u"Stamp2", kExcelApp), S_OK);
    EXPECT_TRUE(m_ope.calls.empty());
    EXPECT_EQ(m_stamp->SelectStamp(), u"*");
}

// Uses the real designer in place of the fixture's Connect, because connecting and disconnecting
// are what hand the add-in object over and take it back.
TEST_F(SmartTags, NoVerbReachesTheAddInOfADisconnectedDesigner)
{
    auto user = std::make_shared<ScriptedUser>();
    zm::system::ScopedPort<zm::forms::FormDisplay> display{user};
    auto source = Open(HostKind::Word, {u"承認"});
    auto designer = ComPtr<dsrWord>::Attach(new dsrWord(nullptr, nullptr));
    CustomArgs custom;
    ASSERT_EQ(designer->OnConnection(static_cast<IDispatch*>(m_app.Get()), ext_cm_Startup,
                                     static_cast<IDispatch*>(FakeComAddIn::Create().Get()), custom),
              S_OK);
    // A reference into the designer, which the test keeps alive, so the object can still be
    // examined after the disconnection.
    CZmStamp& objZmStamp = designer->ZmStampObject();
    EXPECT_EQ(m_manager->ZmStamp(kWordApp).Get(), &objZmStamp);
    ASSERT_EQ(designer->OnDisconnection(ext_dm_HostShutdown, custom), S_OK);
    EXPECT_FALSE(m_manager->ZmStamp(kWordApp));

    // The stamp is made in the disconnected object's own book; a verb reaching that object would
    // show as a changed selection or as a shape in the document.
    objZmStamp.StampBook().NewStamp(u"承認");
    const std::u16string before = objZmStamp.SelectStamp();
    for (auto& tag : m_host.Recognize(*source))
        for (auto& verb : m_host.Verbs(tag, kWordApp))
            if (verb.name == u"Stamp1") {
                EXPECT_EQ(m_host.Invoke(tag, verb, *source, kWordApp), S_OK);
            }
    EXPECT_EQ(objZmStamp.SelectStamp(), before);
    EXPECT_TRUE(m_state->word->shapes->items.empty() && m_state->word->inlineShapes->items.empty());
}

// The scripted launcher records the command lines instead of starting anything. The address has to
// be one element of its own, so that nothing in it is split into further arguments.
TEST_F(SmartTags, TheMakersVerbsStartTheBrowserWithTheAddressAsOneArgument)
{
    auto launcher = std::make_shared<zm::system::ScriptedProcessLauncher>();
    zm::system::ScopedPort<zm::system::ProcessLauncher> port{launcher};
    auto source = Open(HostKind::Word, {u"Zelmarc"});
    // Any host, no add-in object.
    EXPECT_EQ(RunVerb(*source, u"ZelmarcProducts", kPowerPointApp), S_OK);
    EXPECT_EQ(RunVerb(*source, u"ZelmarcCorporation", kWordApp), S_OK);
    ASSERT_EQ(launcher->calls.size(), 2u);
    EXPECT_EQ(launcher->calls[0], (std::vector<std::u16string>{u"xdg-open", u"https://www.zelmarc.example/products/"}));
    EXPECT_EQ(launcher->calls[1], (std::vector<std::u16string>{u"xdg-open", u"https://www.zelmarc.example/"}));

    // No browser: the host hears the failure.
    launcher->answers.push_back(ComResult::Fail(E_FAIL, u"xdg-open: not found"));
    EXPECT_TRUE(FAILED(RunVerb(*source, u"ZelmarcCorporation", kWordApp)));
}

// Registers twice: first with no smart-tag keys, where nothing may appear, then after the host has
// created them.
TEST_F(SmartTags, RegistrationWritesTheKeysOnlyWhereTheOfficeKeysExist)
{
    const std::u16string recognizer =
        u"Software\\Microsoft\\Office\\Common\\Smart Tag\\Recognizers\\Ardelix.SmartTagRecognizer";
    const std::u16string action = u"Software\\Microsoft\\Office\\Common\\Smart Tag\\Actions\\Ardelix.SmartTagAction";
    auto exists = [](const std::u16string& key) {
        RegistryKey k;
        return RegistryKey::Open(HKEY_CURRENT_USER, key, KEY_READ, k).Succeeded();
    };
    RegisterSmartTag();
    EXPECT_FALSE(exists(u"Software\\Microsoft\\Office\\Common\\Smart Tag"));

    // An empty text means that the keys could be made; any other result ends the test here.
    ASSERT_EQ(SmartTagHost::EnsureRegistryKeys(), u"");
    RegisterSmartTag();
    EXPECT_TRUE(exists(recognizer));
    EXPECT_TRUE(exists(action));
}

} // namespace
