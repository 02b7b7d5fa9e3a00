// The user settings window, opened through the add-in object on the three hosts and used by
// the scripted user: enabling, the buffer and its apply, undo and cancel, the settings file
// written and read back, the log name sample, the adapter list and the folder dialog.
#include "dialogs/frmPropertyUser.h"

#include "dialogs/stamp_log_file_sample.h"
#include "tests/dialogs/form_picture_check.h"
#include "tests/dialogs/hosted_stamp_fixture.h"

#include "platform/system/network_adapters.h"
#include "platform/text/utf.h"
#include "platform/ui/scripted_common_dialogs.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using zm::forms::Control;
using zm::forms::Form;
using zm::forms::ScriptedUser;
using zm::host::HostKind;
using Names = std::vector<std::u16string>;

// Used to match both the scripted user's events and the names in Form::LoadedForms, so the check
// that the window was shown and the check that it is gone rely on the same text.
constexpr char16_t kWindow[] = u"frmPropertyUser";

// The index is the adapter's own number, not its place in the list: eth0 with index 2 is picked as
// item 0. The maker is the same throughout because the tests compare names and addresses only.
zm::system::NetworkAdapter Adapter(std::int16_t index, std::u16string name, std::u16string mac)
{
    return {index, std::move(name), std::move(mac), u"Maker"};
}

// GoogleTest builds a new fixture for each test and each parameter, so the fake adapters, the
// queued dialog answers and the add-in object start fresh every time. A test calls Settings first,
// then Connect, then Open; settings written after Connect would miss the read at connection.
class PropertyUserTest : public HostedStampTest {
protected:
    // The settings file as a user or an administrator left it, before the connection reads it.
    void Settings(const std::string& lines) { Write(SettingsFile(), lines); }
    std::filesystem::path SettingsFile() { return Data() / "#ZmStamp.USR"; }
    // Reads the file from disk on each call, so a check sees what was really written and not what
    // the add-in object holds in memory.
    std::vector<std::string> SettingsLines() { return Lines(SettingsFile()); }
    // The whole line has to match. "NetworkAdapterName=" is therefore found only when the value is
    // empty; a line "NetworkAdapterName=eth0" does not satisfy it. The cases that clear the
    // adapter depend on this.
    bool HasLine(const std::string& line)
    {
        auto lines = SettingsLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // The add-in object's own window: it is loaded from the connection on.
    frmPropertyUser& Window()
    {
        // The window is found by its type among all loaded forms, whether it is visible or still
        // hidden. A missing window throws, so the test fails here instead of going on with a null
        // pointer.
        for (Form* form : Form::LoadedForms())
            if (auto* window = dynamic_cast<frmPropertyUser*>(form))
                return *window;
        throw std::logic_error("the user settings window is not loaded");
    }
    // Opens the window the way the add-in does and checks that it shows. The tests go on using the
    // reference after OK or cancel to ask IsLoaded, but after Reconnect the window belongs to a
    // new add-in object and has to be opened again.
    frmPropertyUser& Open()
    {
        m_stamp->ShowUserProp();
        frmPropertyUser& w = Window();
        // An EXPECT and not an ASSERT, because the fatal GoogleTest macros return without a value
        // and cannot stand in a function that returns a reference.
        EXPECT_TRUE(w.IsVisible());
        return w;
    }
    // A fresh add-in object on the same data folder, as at the host's next start.
    void Reconnect(HostKind kind)
    {
        // The assignment below gives up the fixture's reference to the old add-in object, so the
        // disconnection and the release of the command bars' sinks have to come before it.
        // Connecting the new object then reads the settings file again.
        m_stamp->Disconnection(0);
        m_bars->DisconnectSinks();
        m_stamp = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, Factories()));
        Connect(kind);
    }
    // Which of the named controls the user can act on now.
    static Names Usable(const Form& form, const Names& names)
    {
        // The result keeps the order of the names passed in, so it can be compared with == to an
        // expected list. The tests bring a control's tab to the front before they ask about it.
        Names usable;
        for (const auto& name : names)
            if (ScriptedUser::Named(form, name).IsReachable())
                usable.push_back(name);
        return usable;
    }
    // What a control shows: a box's value, a list's or a text box's text.
    static std::u16string Shown(const Form& form, const std::u16string& name)
    {
        Control& c = ScriptedUser::Named(form, name);
        // Kind decides the cast, and the casts are unchecked. Everything that is neither a check
        // box nor a combo box is taken for a text box, so a label or a button must not be passed
        // here.
        switch (c.Kind()) {
        case zm::forms::ControlKind::CheckBox:
            return static_cast<zm::forms::CheckBox&>(c).Value() ? u"1" : u"0";
        case zm::forms::ControlKind::ComboBox: return static_cast<zm::forms::ComboBox&>(c).Text();
        default: return static_cast<zm::forms::TextBox&>(c).Text();
        }
    }

    // The list positions matter to the tests: item 0 is eth0 and item 1 is wlan0. A test that
    // needs other adapters replaces the list in this object before it connects.
    std::shared_ptr<zm::system::FakeNetworkAdapters> m_adapters = [] {
        auto a = std::make_shared<zm::system::FakeNetworkAdapters>();
        a->adapters = std::vector<zm::system::NetworkAdapter>{Adapter(2, u"eth0", u"00-1A-2B-3C-4D-5E"),
                                                               Adapter(3, u"wlan0", u"00-1A-2B-3C-4D-60")};
        return a;
    }();
    // Members are initialized in the order they are declared, so the fake has to be declared above
    // the port that takes it. The same holds for the dialogs and their port below.
    zm::system::ScopedPort<zm::system::NetworkAdapters> m_adaptersPort{m_adapters};
    std::shared_ptr<zm::ui::ScriptedCommonDialogs> m_dialogs = std::make_shared<zm::ui::ScriptedCommonDialogs>();
    zm::system::ScopedPort<zm::ui::CommonDialogPort> m_dialogsPort{m_dialogs};
};

// The order is part of the contract: Usable returns names in this order and the expected lists are
// compared with ==. Moving a name here means moving it in the cases too.
const Names kUserOptionControls = {
    u"chkStampInline", u"chkStampBehindText", u"lblStampHorzPosition", u"cmboxStampHorzPosition",
    u"lblStampVertPosition", u"cmboxStampVertPosition", u"chkStampProtectConfirm", u"chkStampVersionUpConfirm",
    u"chkStampVersionUpProtectConfirm", u"chkStampLog", u"labelStampLogFolderPath", u"txtStampLogFolderPath",
    u"cmdStampLogFile", u"labelStampLogFileName", u"txtStampLogFilePrefix", u"cmboxStampLogFileDateFormat",
    u"cmboxStampLogFileExt", u"chkDocPropMacAddress", u"lblDocPropNetworkAdapter", u"cmbDocPropNetworkAdapter"};
// The controls that open and close together with chkStampLog. The check box itself is left out,
// since it stays usable while the log is off.
const Names kLogControls = {u"labelStampLogFolderPath", u"txtStampLogFolderPath", u"cmdStampLogFile",
                            u"labelStampLogFileName", u"txtStampLogFilePrefix", u"cmboxStampLogFileDateFormat",
                            u"cmboxStampLogFileExt"};
const Names kAddInfoControls = {u"chkDocPropMacAddress", u"lblDocPropNetworkAdapter", u"cmbDocPropNetworkAdapter"};
const Names kSmartTagControls = {u"chkStampActionPropertyConfirm", u"chkStampActionTargetClear"};
// The check boxes and the two toolbar buttons of the third tab, all expected usable on each host
// and with each combination of edit flags in the cases.
const Names kOtherControls = {u"chkStampOutOfPos01", u"chkSkipBuildToolbar", u"chkReadOnlyCheck",
                              u"chkIgnoreErrorBuildToolbar", u"cmdReBuildToolbar", u"cmdRemoveMenuAndToolbar"};

// Appends the parts as they come, without sorting or dropping duplicates. A case must therefore
// pass its parts in the order of kUserOptionControls, or the comparison fails although the right
// controls are usable.
Names Join(std::initializer_list<Names> parts)
{
    Names all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The settings are the text of the settings file, with CRLF line ends. The third tab has no field
// here because its expectation is the same in every case.
struct EnablingCase {
    const char* name;
    HostKind host;
    std::string settings;
    Names userOption;   // usable on tab 0, in the order of kUserOptionControls
    Names smartTag;
};

class UserSettingsEnabling : public PropertyUserTest, public ::testing::WithParamInterface<EnablingCase> {};

// Walks through the three tabs in one window and compares the usable controls of each with the
// case. The checks at the end hold the rule that filling and showing the window is not an edit, so
// apply and undo stay off.
TEST_P(UserSettingsEnabling, FollowsTheHostAndTheEditFlags)
{
    const EnablingCase& c = GetParam();
    Settings(c.settings);
    Connect(c.host);
    frmPropertyUser& w = Open();
    // Other events can stand in the list as well, so the pair of window and event is searched for
    // anywhere instead of being expected at a fixed place.
    EXPECT_TRUE(std::find(user->Events().begin(), user->Events().end(), ScriptedUser::Event{kWindow, "shown"}) !=
                user->Events().end());
    EXPECT_EQ(Usable(w, kUserOptionControls), c.userOption);
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    EXPECT_EQ(Usable(w, kSmartTagControls), c.smartTag);
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    EXPECT_EQ(Usable(w, kOtherControls), kOtherControls);   // no edit flag reaches this tab
    // Showing is no edit.
    EXPECT_FALSE(w.UserPropertyModify());
    EXPECT_FALSE(w.cmdApply.Enabled());
    EXPECT_FALSE(w.cmdUndo.Enabled());
    EXPECT_EQ(NewBoxTexts(), Names{});
}

// Word offers all three confirmations. The Excel case that may edit the options expects only
// chkStampProtectConfirm, and the PowerPoint cases expect none of them.
const Names kWordConfirms = {u"chkStampProtectConfirm", u"chkStampVersionUpConfirm", u"chkStampVersionUpProtectConfirm"};

// With StampInline=False, Word and PowerPoint free chkStampBehindText while Excel frees the
// position lists. The edit flags outrank the other settings: OnlyAddInfoEditable has
// StampLog=True, yet the log controls stay closed because EditFlagUserOption is False.
// EditFlagUserOptionAddInfo governs the three network adapter controls separately, and PowerPoint
// has no usable smart tag control.
INSTANTIATE_TEST_SUITE_P(Hosts, UserSettingsEnabling, ::testing::Values(
    EnablingCase{"WordInline", HostKind::Word, "",
                 Join({{u"chkStampInline"}, kWordConfirms, {u"chkStampLog"}, kAddInfoControls}), kSmartTagControls},
    EnablingCase{"WordNotInline", HostKind::Word, "StampInline=False\r\n",
                 Join({{u"chkStampInline", u"chkStampBehindText"}, kWordConfirms, {u"chkStampLog"}, kAddInfoControls}),
                 kSmartTagControls},
    EnablingCase{"WordWithLog", HostKind::Word, "StampLog=True\r\n",
                 Join({{u"chkStampInline"}, kWordConfirms, {u"chkStampLog"}, kLogControls, kAddInfoControls}),
                 kSmartTagControls},
    EnablingCase{"ExcelNotInline", HostKind::Excel, "StampInline=False\r\n",
                 Join({{u"lblStampHorzPosition", u"cmboxStampHorzPosition", u"lblStampVertPosition",
                        u"cmboxStampVertPosition", u"chkStampProtectConfirm", u"chkStampLog"},
                       kAddInfoControls}),
                 kSmartTagControls},
    EnablingCase{"PowerPointInline", HostKind::PowerPoint, "",
                 Join({{u"chkStampLog"}, kAddInfoControls}), {}},
    EnablingCase{"PowerPointNotInline", HostKind::PowerPoint, "StampInline=False\r\n",
                 Join({{u"chkStampBehindText", u"chkStampLog"}, kAddInfoControls}), {}},
    EnablingCase{"OnlyAddInfoEditable", HostKind::Word, "StampLog=True\r\nEditFlagUserOption=False\r\n",
                 kAddInfoControls, kSmartTagControls},
    EnablingCase{"AddInfoNotEditable", HostKind::Word, "EditFlagUserOptionAddInfo=False\r\n",
                 Join({{u"chkStampInline"}, kWordConfirms, {u"chkStampLog"}}), kSmartTagControls},
    EnablingCase{"NothingEditable", HostKind::Excel,
                 "EditFlagUserOption=False\r\nEditFlagUserOptionAddInfo=False\r\nEditFlagSmartTag=False\r\n", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyUserTest, WithoutAHostTheHostsOptionsAreOffAndNothingFails)
{
    frmPropertyUser w;   // an add-in object never connected
    // A window made by hand has to be given its add-in object before it is shown. The fixture's
    // object is used without a call to Connect, so there is no host to ask about its kind.
    w.BuildForm(m_stamp.Get());
    w.Show();
    // The log switch and the network adapter controls do not depend on a host, so they stay
    // usable. Inline, behind text, positions and confirmations do, and all of them are off.
    EXPECT_EQ(Usable(w, kUserOptionControls), Join({{u"chkStampLog"}, kAddInfoControls}));
    ScriptedUser::SelectTab(w, u"tabProperty", 1);
    EXPECT_EQ(Usable(w, kSmartTagControls), Names{});
    EXPECT_EQ(BoxTexts(), Names{});
    // The window lives on the stack, so it is unloaded and then parted from the add-in object
    // before it goes out of scope.
    w.Unload();
    w.RemoveForm();
}

TEST_F(PropertyUserTest, InlineTurnedOffFreesBehindTextOnTheWordProcessor)
{
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    ASSERT_FALSE(w.chkStampBehindText.IsReachable());
    // Nothing has been applied at this point: the controls follow the edited value in the window,
    // not the stored setting. The same is checked with the log switch below.
    ScriptedUser::Tick(w, u"chkStampInline", false);
    EXPECT_TRUE(w.chkStampBehindText.IsReachable());
    EXPECT_TRUE(w.cmdApply.Enabled());
    ScriptedUser::Tick(w, u"chkStampLog", true);
    EXPECT_EQ(Usable(w, kLogControls), kLogControls);
}

// One user's edits, the lines they leave in the settings file, and what the window shows at
// the next start.
struct RoundTripCase {
    const char* name;
    HostKind host;
    std::string settings;
    std::function<void(Form&)> edit;
    // Lines that must stand in the file exactly as written here. Other lines may be there too and
    // are not checked.
    std::vector<std::string> lines;
    // Pairs of a control's name and its text as Shown returns it, so a ticked box is "1" and a
    // cleared one "0".
    std::vector<std::pair<std::u16string, std::u16string>> shown;
};

class UserSettingsRoundTrip : public PropertyUserTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Follows a value all the way round: from the control through OK to the add-in object's user book,
// from there to the file, then through a new add-in object back to the control. A setting that is
// written but not read, or read but not shown, fails in the second half.
TEST_P(UserSettingsRoundTrip, OKWritesThroughTheAddInAndTheNextStartShowsIt)
{
    const RoundTripCase& c = GetParam();
    Settings(c.settings);
    Connect(c.host);
    frmPropertyUser& w = Open();
    c.edit(w);
    EXPECT_TRUE(w.cmdApply.Enabled());
    ScriptedUser::Click(w, u"cmdOK");
    EXPECT_FALSE(w.IsLoaded());
    // OK hands the edits to the add-in object. The save is called here so that the lines are on
    // disk before they are looked up, and before the new object reads the file.
    m_stamp->SaveUserData();
    for (const auto& line : c.lines)
        EXPECT_TRUE(HasLine(line)) << line;

    Reconnect(c.host);
    frmPropertyUser& again = Open();
    // The control's tab is brought to the front first. Smart tag controls are recognized by their
    // frame fraStampAction, those of the third tab by page number 2, and the rest are taken to be
    // on the first tab.
    for (const auto& [control, value] : c.shown) {
        if (ScriptedUser::Named(again, control).Container() == &again.fraStampAction)
            ScriptedUser::SelectTab(again, u"tabProperty", 1);
        else if (ScriptedUser::Named(again, control).ContainerPage() == 2)
            ScriptedUser::SelectTab(again, u"tabProperty", 2);
        else
            ScriptedUser::SelectTab(again, u"tabProperty", 0);
        // Both sides are turned into UTF-8 so that a failure prints Japanese texts in a readable
        // form, along with the name of the control.
        EXPECT_EQ(zm::text::ToUtf8(Shown(again, control)), zm::text::ToUtf8(value)) << zm::text::ToUtf8(control);
    }
    EXPECT_FALSE(again.UserPropertyModify());
    EXPECT_EQ(NewBoxTexts(), Names{});
}

// Each case holds the edits, the lines expected in the file and the texts expected after the
// restart. The position, log and adapter cases also show how a value changes form between the
// window and the file.
INSTANTIATE_TEST_SUITE_P(Edits, UserSettingsRoundTrip, ::testing::Values(
    RoundTripCase{"ConfirmationsAndLayout", HostKind::Word, "",
                  [](Form& f) {
                      ScriptedUser::Tick(f, u"chkStampProtectConfirm", true);
                      ScriptedUser::Tick(f, u"chkStampVersionUpProtectConfirm", true);
                      // Inline has to go off before behind text is ticked, because on Word
                      // chkStampBehindText is out of reach while inline is on.
                      ScriptedUser::Tick(f, u"chkStampInline", false);
                      ScriptedUser::Tick(f, u"chkStampBehindText", true);
                  },
                  {"StampProtectConfirm=True", "StampVersionUpConfirm=False", "StampVersionUpProtectConfirm=True",
                   "StampInline=False", "BehindText=True"},
                  {{u"chkStampProtectConfirm", u"1"}, {u"chkStampVersionUpConfirm", u"0"},
                   {u"chkStampVersionUpProtectConfirm", u"1"}, {u"chkStampInline", u"0"},
                   {u"chkStampBehindText", u"1"}}},
    RoundTripCase{"Positions", HostKind::Excel, "",
                  [](Form& f) {
                      // The file keeps positions as numbers: 右揃え becomes StampHorzPosition=2 and
                      // 上揃え becomes StampVertPosition=0. The next start has to turn these numbers
                      // back into the same texts.
                      ScriptedUser::Choose(f, u"cmboxStampHorzPosition", u"右揃え");
                      ScriptedUser::Choose(f, u"cmboxStampVertPosition", u"上揃え");
                  },
                  {"StampHorzPosition=2", "StampVertPosition=0"},
                  {{u"cmboxStampHorzPosition", u"右揃え"}, {u"cmboxStampVertPosition", u"上揃え"}}},
    RoundTripCase{"Log", HostKind::Word, "",
                  [](Form& f) {
                      // Ticking the log comes first, as the folder, prefix, date pattern and
                      // extension can only be edited while it is on.
                      ScriptedUser::Tick(f, u"chkStampLog", true);
                      ScriptedUser::Type(f, u"txtStampLogFolderPath", u"C:\\承認ログ\\");
                      ScriptedUser::Type(f, u"txtStampLogFilePrefix", u"承認");
                      // With the fixture's clock in March 2026 this pattern gives 2026年3月, so
                      // prefix, date and extension joined by dots make the sample 承認.2026年3月.csv
                      // that is expected after the restart.
                      ScriptedUser::Choose(f, u"cmboxStampLogFileDateFormat", u"yyyy年m月");
                      // Typed and not chosen, since csv is not among the listed extensions txt,
                      // log and stamp. The box must accept and store free text.
                      ScriptedUser::Type(f, u"cmboxStampLogFileExt", u"csv");
                  },
                  {"StampLog=True", "StampLogFolderPath=C:\\承認ログ\\", "StampLogFilePrefix=承認",
                   "StampLogFileDateFormat=yyyy年m月", "StampLogFileExt=csv"},
                  {{u"chkStampLog", u"1"}, {u"txtStampLogFolderPath", u"C:\\承認ログ\\"},
                   {u"txtStampLogFilePrefix", u"承認"}, {u"cmboxStampLogFileDateFormat", u"yyyy年m月"},
                   {u"cmboxStampLogFileExt", u"csv"}, {u"txtStampLogFileName", u"承認.2026年3月.csv"}}},
    RoundTripCase{"MacAddressWithAnAdapter", HostKind::Word, "",
                  [](Form& f) {
                      ScriptedUser::Tick(f, u"chkDocPropMacAddress", true);
                      // Item 1 is wlan0. One choice fills two settings, the name and the address,
                      // and the list shows them the other way round, as "00-1A-2B-3C-4D-60 wlan0".
                      ScriptedUser::Choose(f, u"cmbDocPropNetworkAdapter", 1);
                  },
                  {"DocPropAddInfoTypes=MacAddress", "NetworkAdapterName=wlan0", "NetworkAdapterMAC=00-1A-2B-3C-4D-60"},
                  {{u"chkDocPropMacAddress", u"1"}, {u"cmbDocPropNetworkAdapter", u"00-1A-2B-3C-4D-60 wlan0"}}},
    RoundTripCase{"MacAddressWithoutAnAdapter", HostKind::Word, "",
                  [](Form& f) { ScriptedUser::Tick(f, u"chkDocPropMacAddress", true); },
                  {"DocPropAddInfoTypes=MacAddress", "NetworkAdapterName=", "NetworkAdapterMAC="},
                  {{u"chkDocPropMacAddress", u"1"}, {u"cmbDocPropNetworkAdapter", u""}}},
    RoundTripCase{"MacAddressTurnedOffClearsTheAdapter", HostKind::Word,
                  "DocPropAddInfoTypes=MacAddress\r\nNetworkAdapterName=eth0\r\nNetworkAdapterMAC=00-1A-2B-3C-4D-5E\r\n",
                  [](Form& f) { ScriptedUser::Tick(f, u"chkDocPropMacAddress", false); },
                  {"DocPropAddInfoTypes=", "NetworkAdapterName=", "NetworkAdapterMAC="},
                  {{u"chkDocPropMacAddress", u"0"}, {u"cmbDocPropNetworkAdapter", u""}}},
    RoundTripCase{"SmartTag", HostKind::Excel, "",
                  [](Form& f) {
                      ScriptedUser::SelectTab(f, u"tabProperty", 1);
                      ScriptedUser::Tick(f, u"chkStampActionPropertyConfirm", true);
                      ScriptedUser::Tick(f, u"chkStampActionTargetClear", true);
                  },
                  {"StampActionPropertyConfirm=True", "StampActionTargetClear=True"},
                  {{u"chkStampActionPropertyConfirm", u"1"}, {u"chkStampActionTargetClear", u"1"}}},
    RoundTripCase{"Other", HostKind::PowerPoint, "",
                  [](Form& f) {
                      ScriptedUser::SelectTab(f, u"tabProperty", 2);
                      for (const auto& box : {u"chkStampOutOfPos01", u"chkSkipBuildToolbar", u"chkReadOnlyCheck",
                                              u"chkIgnoreErrorBuildToolbar"})
                          ScriptedUser::Tick(f, box, true);
                  },
                  {"StampOutOfPos01=True", "SkipBuildToolbar=True", "ReadOnlyCheck=True",
                   "IgnoreErrorBuildToolbar=True"},
                  {{u"chkStampOutOfPos01", u"1"}, {u"chkSkipBuildToolbar", u"1"}, {u"chkReadOnlyCheck", u"1"},
                   {u"chkIgnoreErrorBuildToolbar", u"1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the cases capture nothing.
    void (*leave)(Form&);
};

class UserSettingsLeaving : public PropertyUserTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(UserSettingsLeaving, WithoutApplyLeavesTheSettingsFileByteForByte)
{
    // The saved values include some that the lists do not offer: the pattern yyyy.mm is not a
    // listed one and eth9 is not among the fake adapters. Loading them into the window must not
    // count as a change that gets written later.
    Settings("StampProtectConfirm=True\r\nStampLog=True\r\nStampLogFileDateFormat=yyyy.mm\r\n"
             "NetworkAdapterName=eth9\r\nNetworkAdapterMAC=00-00-5E-00-53-01\r\n");
    // Taken before the connection, so a rewrite of the file at any later step shows up as a
    // difference, even one that only changes line order or line ends.
    const std::string before = Read(SettingsFile());
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    ScriptedUser::Tick(w, u"chkStampProtectConfirm", false);
    ScriptedUser::Type(w, u"txtStampLogFilePrefix", u"別名");
    ScriptedUser::Tick(w, u"chkDocPropMacAddress", true);
    ScriptedUser::Choose(w, u"cmbDocPropNetworkAdapter", 0);
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    ScriptedUser::Tick(w, u"chkReadOnlyCheck", true);
    GetParam().leave(w);
    EXPECT_FALSE(w.IsLoaded());
    // The explicit save and the disconnection both run after the window is left. Neither may carry
    // the dropped edits from the window into the file.
    m_stamp->SaveUserData();
    m_stamp->Disconnection(0);
    EXPECT_EQ(Read(SettingsFile()), before);
    EXPECT_TRUE(m_stamp->UserBook().StampProtectConfirm());
}

INSTANTIATE_TEST_SUITE_P(Ways, UserSettingsLeaving, ::testing::Values(
    LeaveCase{"Cancel", [](Form& f) { ScriptedUser::Click(f, u"cmdCancel"); }},
    LeaveCase{"Escape", [](Form& f) { f.UserPressEscape(); }},
    LeaveCase{"CloseBox", [](Form& f) { ScriptedUser::Close(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyUserTest, ApplyWritesOnlyEditsAndUndoGoesBackToTheSettings)
{
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    // Called directly because cmdApply is off while nothing is edited and could not be clicked.
    w.ApllyUserProperty();   // nothing edited: nothing written
    EXPECT_FALSE(m_stamp->UserBook().Modify());

    ScriptedUser::Tick(w, u"chkStampVersionUpConfirm", true);
    // Undo fills the window again from the user book, which an edit alone does not touch. The tick
    // is gone and the book still holds the old value.
    ScriptedUser::Click(w, u"cmdUndo");
    EXPECT_EQ(w.chkStampVersionUpConfirm.Value(), 0);
    EXPECT_FALSE(w.cmdApply.Enabled());
    EXPECT_FALSE(m_stamp->UserBook().StampVersionUpConfirm());

    ScriptedUser::Tick(w, u"chkStampVersionUpConfirm", true);
    ScriptedUser::Click(w, u"cmdApply");
    // Apply stores the edits like OK but leaves the window open. After that nothing is pending, so
    // both buttons go off again.
    EXPECT_TRUE(w.IsVisible());
    EXPECT_TRUE(m_stamp->UserBook().StampVersionUpConfirm());
    EXPECT_FALSE(w.cmdApply.Enabled());
    EXPECT_FALSE(w.cmdUndo.Enabled());
}

TEST_F(PropertyUserTest, AFailedApplyKeepsTheWindowAndItsEdits)
{
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    ScriptedUser::Tick(w, u"chkStampProtectConfirm", true);
    w.RemoveForm();   // the add-in object is gone: nothing can be written
    ScriptedUser::Click(w, u"cmdOK");
    EXPECT_TRUE(w.IsVisible());
    EXPECT_TRUE(w.cmdApply.Enabled());
    EXPECT_EQ(w.chkStampProtectConfirm.Value(), 1);
    // The single box has to name the method that failed. The ASSERT on the count protects the
    // access to texts[0] below it.
    auto texts = NewBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(u"frmPropertyUser.ApllyUserProperty"), std::u16string::npos);
    EXPECT_FALSE(m_stamp->UserBook().StampProtectConfirm());
    // With the add-in object linked again, the same window can finish the job: the edit survived
    // the failed attempt, so a second OK stores it and unloads the window.
    w.BuildForm(m_stamp.Get());
    ScriptedUser::Click(w, u"cmdOK");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(m_stamp->UserBook().StampProtectConfirm());
}

TEST_F(PropertyUserTest, APositionOutsideTheListStopsThePageWithTheErrorBox)
{
    // 5 lies past the end of the position list. StampLog=True is there as a marker: its box is
    // filled after the positions, so it stays cleared when the page stops at the bad value.
    Settings("StampHorzPosition=5\r\nStampLog=True\r\n");
    Connect(HostKind::Excel);
    frmPropertyUser& w = Open();
    // The load at connection showed it; the window opens all the same.
    auto texts = BoxTexts();
    // One box for the whole run, although the window was loaded at connection and then shown.
    // Showing it does not report the error a second time.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(u"frmPropertyUser.RefreshUserOptionPage"), std::u16string::npos);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.chkStampLog.Value(), 0);   // the page stopped before it
}

struct SampleCase {
    const char* name;
    std::u16string prefix;
    std::u16string dateFormat;
    std::u16string ext;
    // Either the full file name or the fixed text kStampLogFileNameRefused, which the window shows
    // in place of a name.
    std::u16string sample;
};

class UserSettingsLogSample : public PropertyUserTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(UserSettingsLogSample, FollowsEveryKeystrokeAndRefusesNamesWithASeparator)
{
    const SampleCase& c = GetParam();
    Settings("StampLog=True\r\n");
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    EXPECT_EQ(w.txtStampLogFileName.Text(), u"#ZmStamp.Log.2026.03.txt");   // the defaults, this month
    // Typed instead of chosen, because yyyy.mm in the last case is not in the list of patterns.
    // The extensions of all cases are listed, so they can be chosen.
    ScriptedUser::Type(w, u"cmboxStampLogFileDateFormat", c.dateFormat);
    ScriptedUser::Choose(w, u"cmboxStampLogFileExt", c.ext);
    // Checks the sample halfway through the input. For the prefix a\b the first character is a
    // plain "a" without a separator, so that prefix becomes a reason to refuse only with the next
    // step.
    ScriptedUser::Type(w, u"txtStampLogFilePrefix", c.prefix.substr(0, 1));
    EXPECT_EQ(w.txtStampLogFileName.Text(),
              StampLogFileSample::Of(c.prefix.substr(0, 1), c.dateFormat, c.ext, m_clock->NowDate()).name);
    // Typing replaces what the box held, so the result is the full prefix and not the first
    // character followed by it.
    ScriptedUser::Type(w, u"txtStampLogFilePrefix", c.prefix);
    EXPECT_EQ(zm::text::ToUtf8(w.txtStampLogFileName.Text()), zm::text::ToUtf8(c.sample));
    // A refused pattern stays choosable and is stored as chosen; the sample tells why the log
    // will not be written under it.
    ScriptedUser::Click(w, u"cmdApply");
    EXPECT_EQ(m_stamp->UserBook().StampLogFileDateFormat(), c.dateFormat);
}

// The clock stands in March 2026, which is year 8 of the Reiwa era, so ggge年m月 gives 令和8年3月 and
// mmm-yy gives Mar-26. A slash from the date pattern is refused, and so is a backslash in the
// prefix.
INSTANTIATE_TEST_SUITE_P(Patterns, UserSettingsLogSample, ::testing::Values(
    SampleCase{"Era", u"承認", u"ggge年m月", u"log", u"承認.令和8年3月.log"},
    SampleCase{"MonthName", u"log", u"mmm-yy", u"stamp", u"log.Mar-26.stamp"},
    SampleCase{"YearSlashMonth", u"承認", u"yyyy/m", u"log", kStampLogFileNameRefused},
    SampleCase{"MonthSlashYear", u"承認", u"m/yy", u"txt", kStampLogFileNameRefused},
    SampleCase{"PrefixWithAFolder", u"a\\b", u"yyyy.mm", u"txt", kStampLogFileNameRefused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyUserTest, TheDatePatternsAndExtensionsAreListed)
{
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    // The comparison covers order and repeats as well as content, so a pattern added, dropped or
    // moved has to be changed here too.
    EXPECT_EQ(w.cmboxStampLogFileDateFormat.Items(),
              (Names{u"ge.m", u"ggge年m月", u"yyyy年m月", u"yyyy年m月", u"m月", u"mmm", u"mmm-yy", u"mmmm-yy", u"m",
                     u"m/yy", u"mm/yy", u"yyyy/m"}));
    EXPECT_EQ(w.cmboxStampLogFileExt.Items(), (Names{u"txt", u"log", u"stamp"}));
}

struct AdapterCase {
    const char* name;
    std::string settings;
    // No value means that the query itself fails, while an empty list means that it worked and
    // found nothing. Only the first brings an error box.
    std::optional<std::vector<zm::system::NetworkAdapter>> adapters;
    int selected;
    std::u16string keptName, keptMac;   // in the settings after another setting was applied
    bool modified;                      // by the showing alone
};

class UserSettingsAdapters : public PropertyUserTest, public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(UserSettingsAdapters, TheSavedAdapterIsSelectedOrKept)
{
    const AdapterCase& c = GetParam();
    // Replaced before the connection, so no step of the window can see the fixture's default list.
    m_adapters->adapters = c.adapters;
    Settings("DocPropAddInfoTypes=MacAddress\r\n" + c.settings);
    Connect(HostKind::Word);
    // Moves the mark past anything shown during the connection. The box checks below then count
    // only what opening and activating the window brings up.
    m_seenBoxes = m_boxes->Shown().size();
    frmPropertyUser& w = Open();
    const std::size_t listed = c.adapters ? c.adapters->size() : 0;
    EXPECT_EQ(w.cmbDocPropNetworkAdapter.ListCount(), int(listed));
    EXPECT_EQ(w.cmbDocPropNetworkAdapter.ListIndex(), c.selected);
    EXPECT_EQ(w.UserPropertyModify(), c.modified);
    if (!c.adapters) {
        auto texts = NewBoxTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(u"frmPropertyUser.Form_Activate"), std::u16string::npos);
    } else {
        EXPECT_EQ(NewBoxTexts(), Names{});
    }
    // Another activation asks no more.
    w.UserActivate();
    EXPECT_EQ(m_boxes->Shown().size(), m_seenBoxes + (c.adapters ? 0 : 1));

    // An apply without edits writes nothing, so an unrelated setting is changed to make OK store
    // the whole buffer. Only then does the check show that an unlisted adapter is carried through
    // unchanged.
    ScriptedUser::Tick(w, u"chkStampProtectConfirm", true);
    ScriptedUser::Click(w, u"cmdOK");
    EXPECT_EQ(m_stamp->UserBook().NetworkAdapterName(), c.keptName);
    EXPECT_EQ(m_stamp->UserBook().NetworkAdapterMAC(), c.keptMac);
}

const std::vector<zm::system::NetworkAdapter> kTwo = {Adapter(2, u"eth0", u"00-1A-2B-3C-4D-5E"),
                                                      Adapter(3, u"wlan0", u"00-1A-2B-3C-4D-60")};

// The saved adapter is matched by name. In ListedWithANewAddress wlan0 is found as item 1 and its
// saved address gives way to the listed 00-1A-2B-3C-4D-60, which counts as an edit. With eth9
// nothing matches, so the selection is -1 and the saved name and address stay.
INSTANTIATE_TEST_SUITE_P(Saved, UserSettingsAdapters, ::testing::Values(
    AdapterCase{"Listed", "NetworkAdapterName=wlan0\r\nNetworkAdapterMAC=00-1A-2B-3C-4D-60\r\n", kTwo, 1, u"wlan0",
                u"00-1A-2B-3C-4D-60", false},
    AdapterCase{"ListedWithANewAddress", "NetworkAdapterName=wlan0\r\nNetworkAdapterMAC=00-00-5E-00-53-01\r\n", kTwo,
                1, u"wlan0", u"00-1A-2B-3C-4D-60", true},
    AdapterCase{"NotListed", "NetworkAdapterName=eth9\r\nNetworkAdapterMAC=00-00-5E-00-53-01\r\n", kTwo, -1, u"eth9",
                u"00-00-5E-00-53-01", false},
    AdapterCase{"NoAdapterAtAll", "NetworkAdapterName=eth9\r\nNetworkAdapterMAC=00-00-5E-00-53-01\r\n",
                std::vector<zm::system::NetworkAdapter>{}, -1, u"eth9", u"00-00-5E-00-53-01", false},
    AdapterCase{"QueryFails", "NetworkAdapterName=eth9\r\nNetworkAdapterMAC=00-00-5E-00-53-01\r\n", std::nullopt, -1,
                u"eth9", u"00-00-5E-00-53-01", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyUserTest, PickingAnotherAdapterReplacesTheUnlistedOne)
{
    Settings("DocPropAddInfoTypes=MacAddress\r\nNetworkAdapterName=eth9\r\nNetworkAdapterMAC=00-00-5E-00-53-01\r\n");
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    // The saved eth9 is not added to the list. It lives on only in the settings until the user
    // picks a listed adapter.
    EXPECT_EQ(w.cmbDocPropNetworkAdapter.Items(), (Names{u"00-1A-2B-3C-4D-5E eth0", u"00-1A-2B-3C-4D-60 wlan0"}));
    ScriptedUser::Choose(w, u"cmbDocPropNetworkAdapter", u"00-1A-2B-3C-4D-5E eth0");
    ScriptedUser::Click(w, u"cmdApply");
    EXPECT_EQ(m_stamp->UserBook().NetworkAdapterName(), u"eth0");
    EXPECT_EQ(m_stamp->UserBook().NetworkAdapterMAC(), u"00-1A-2B-3C-4D-5E");
}

TEST_F(PropertyUserTest, UndoShowsTheSavedAdapterAgain)
{
    Settings("DocPropAddInfoTypes=MacAddress\r\nNetworkAdapterName=wlan0\r\nNetworkAdapterMAC=00-1A-2B-3C-4D-60\r\n");
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    // Item 0 is eth0. Undo must return both the selection, to item 1, and the buffered name, to
    // wlan0.
    ScriptedUser::Choose(w, u"cmbDocPropNetworkAdapter", 0);
    ScriptedUser::Click(w, u"cmdUndo");
    EXPECT_EQ(w.cmbDocPropNetworkAdapter.ListIndex(), 1);
    EXPECT_EQ(w.UserProperty().NetworkAdapterName, u"wlan0");
    EXPECT_FALSE(w.cmdApply.Enabled());

    // Saved but not listed: undo leaves no item selected and the saved adapter in place.
    m_stamp->UserBook().NetworkAdapterName(u"eth9");
    m_stamp->UserBook().NetworkAdapterMAC(u"00-00-5E-00-53-01");
    // The first undo left nothing to undo. Picking an item makes a new edit, so that cmdUndo can
    // be clicked again and reads the adapter just put into the user book.
    ScriptedUser::Choose(w, u"cmbDocPropNetworkAdapter", 0);
    ScriptedUser::Click(w, u"cmdUndo");
    EXPECT_EQ(w.cmbDocPropNetworkAdapter.ListIndex(), -1);
    EXPECT_EQ(w.UserProperty().NetworkAdapterName, u"eth9");
    EXPECT_EQ(w.UserProperty().NetworkAdapterMAC, u"00-00-5E-00-53-01");
}

struct FolderCase {
    const char* name;
    std::optional<std::u16string> chosen;   // none: cancelled
    std::u16string folder;
};

class UserSettingsLogFolder : public PropertyUserTest, public ::testing::WithParamInterface<FolderCase> {};

// The folder is the chosen path up to and including its last backslash: D:\記録\2026\stamp.log gives
// D:\記録\2026\. A bare file name gives a single backslash, and a cancelled dialog leaves the old
// folder alone and makes no edit.
TEST_P(UserSettingsLogFolder, TakesTheChosenFilesFolder)
{
    Settings("StampLog=True\r\nStampLogFolderPath=C:\\Old\\\r\n");
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    // The answer has to be queued before the click, because the dialog is asked for while the
    // click is being handled.
    m_dialogs->QueueOpenFile(GetParam().chosen);
    ScriptedUser::Click(w, u"cmdStampLogFile");
    EXPECT_EQ(w.txtStampLogFolderPath.Text(), GetParam().folder);
    EXPECT_EQ(w.UserPropertyModify(), GetParam().chosen.has_value());
    auto requests = m_dialogs->OpenFileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].flags, 0x804u);
    // The filter index counts from 1, so 2 preselects the log file filter and not the one for all
    // files.
    EXPECT_EQ(requests[0].filterIndex, 2);
    EXPECT_EQ(requests[0].filters,
              (std::vector<zm::ui::FileFilter>{{u"すべてのファイル (*.*)", u"*.*"},
                                               {u"ログ ファイル (*.txt; *.log; *.stamp)", u"*.txt; *.log; *.stamp"}}));
    EXPECT_EQ(NewBoxTexts(), Names{});
}

INSTANTIATE_TEST_SUITE_P(Choices, UserSettingsLogFolder, ::testing::Values(
    FolderCase{"AFileInAFolder", u"D:\\記録\\2026\\stamp.log", u"D:\\記録\\2026\\"},
    FolderCase{"ANameWithoutAFolder", u"stamp.log", u"\\"},
    FolderCase{"Cancelled", std::nullopt, u"C:\\Old\\"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyUserTest, TheMenusOffsetToggleReachesTheWindow)
{
    Connect(HostKind::Word);
    // Loaded hidden since the connection: the buffer follows, nothing counts as an edit.
    m_stamp->SetStampOutOfPos01(true);
    // Taken through Window and not Open, as the window has to stay hidden for this half of the
    // test.
    frmPropertyUser& w = Window();
    EXPECT_TRUE(w.UserProperty().StampOutOfPos01.Bool());
    EXPECT_FALSE(w.UserPropertyModify());

    Open();
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    // With the window visible, the same call acts like a tick by the user: the box changes and the
    // edit waits for apply or undo. While hidden, the window took the value over without marking
    // an edit.
    m_stamp->SetStampOutOfPos01(false);
    EXPECT_EQ(w.chkStampOutOfPos01.Value(), 0);
    EXPECT_TRUE(w.cmdApply.Enabled());
    EXPECT_TRUE(w.cmdUndo.Enabled());

    // Stores the pending False and unloads the window, so the True set next is a real change that
    // must reach the user book without loading the window again.
    ScriptedUser::Click(w, u"cmdOK");
    m_stamp->SetStampOutOfPos01(true);   // unloaded: the window stays so
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(m_stamp->UserBook().StampOutOfPos01());
}

TEST_F(PropertyUserTest, TheToolbarButtonsRemoveAndRebuildTheBars)
{
    Connect(HostKind::Word);
    // Asks the host for its bars on every call, so it sees a removal or a rebuild made in between.
    // The collection is counted from 1, as in the Office object model.
    auto hasToolbar = [this] {
        const auto bars = m_stamp->HostApp()->CommandBars();
        for (std::int32_t i = 1; i <= bars->Count(); ++i)
            if (bars->Item(i)->Name() == u"Perlinde")
                return true;
        return false;
    };
    // The bar must exist before the removal is tried; otherwise the check after the first button
    // would pass without proving anything.
    ASSERT_TRUE(hasToolbar());
    frmPropertyUser& w = Open();
    ScriptedUser::SelectTab(w, u"tabProperty", 2);
    ScriptedUser::Click(w, u"cmdRemoveMenuAndToolbar");
    EXPECT_FALSE(hasToolbar());
    ScriptedUser::Click(w, u"cmdReBuildToolbar");
    EXPECT_TRUE(hasToolbar());
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(NewBoxTexts(), Names{});
}

TEST_F(PropertyUserTest, DisconnectionUnloadsTheWindow)
{
    Connect(HostKind::PowerPoint);
    Open();
    // The user has not closed the window; the disconnection alone has to take it down. The loop
    // accepts other loaded forms and passes when none are left.
    m_stamp->Disconnection(0);
    for (Form* form : Form::LoadedForms())
        EXPECT_NE(form->Name(), kWindow);
}

TEST_F(PropertyUserTest, PicturesOfEveryTabHaveNoLayoutFaults)
{
    // Chosen so that the pictures show the pages well filled: the log and the adapter controls are
    // open, and yyyy/m makes the sample box show the refusal text.
    Settings("StampLog=True\r\nStampLogFileDateFormat=yyyy/m\r\nDocPropAddInfoTypes=MacAddress\r\n"
             "NetworkAdapterName=wlan0\r\n");
    Connect(HostKind::Word);
    frmPropertyUser& w = Open();
    for (int tab = 0; tab < 3; ++tab) {
        ScriptedUser::SelectTab(w, u"tabProperty", tab);
        // Each tab has a picture name of its own, from frmPropertyUser-tab0 to
        // frmPropertyUser-tab2.
        ExpectFormPicture(w, "frmPropertyUser-tab" + std::to_string(tab));
    }
    ScriptedUser::SelectTab(w, u"tabProperty", 0);
    // A pattern without a slash brings a real file name back into the sample box, which gets a
    // picture of its own besides the refusal.
    ScriptedUser::Type(w, u"cmboxStampLogFileDateFormat", u"yyyy.mm");
    ExpectFormPicture(w, "frmPropertyUser-tab0-sample");
}

} // namespace
