// The add-in object's protection, row-lock and approval-record members over the
// real host operation classes, on both host models.
#include "addin/CZm_DocProps_Custom.h"
#include "addin/approval_stamp_records.h"
#include "tests/addin/host_ope.h"
#include "tests/addin/commandbars/fake_com_add_in.h"
#include "tests/addin/open_document.h"
#include "tests/addin/zm_stamp_fixture.h"
#include "tests/support/error_of.h"

#include "platform/registry/registry_key.h"
#include "platform/system/network_adapters.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace zm::host;
using zmtest::ErrorOf;
using zmtest::ModelAndKind;
using zmtest::Model;
using zmtest::OpenDocument;

namespace {

// Drives the add-in object against a real host operation object and then compares its answers with
// the document's custom properties, the protection state and the message boxes shown. A shared
// base fixture opens the document, sets up the operation object over it and connects the add-in
// object; the parameterised fixtures repeat their tests over the memory and file models and over
// several host kinds. Connecting comes before the protection and record calls, because those
// members work through the operation object. After a save and reopen the operation object must be
// set up again before the test goes on.
constexpr char16_t kRowLock[] = u"Quiet.Morning7";
// Mixes ASCII and kanji, so a recorded password has to survive coding and decoding outside ASCII.
// The word Stamp in it is what the coded property text is searched for.
constexpr char16_t kStampPassword[] = u"Stamp.承認7";

// An add-in object connected to a host operation object over a fresh document.
class Connected : public ZmStampTest {
protected:
    // Does not store the model: a fixture that runs on files must set m_model first, or
    // SaveAndReopen silently does nothing. The add-in object gets m_ope as a bare pointer, so the
    // fixture keeps ownership.
    void Connect(Model model, HostKind kind)
    {
        m_doc = std::make_unique<OpenDocument>(model, kind);
        m_ope = zmtest::MakeHostOpe(kind);
        m_ope->Setup(m_doc->App(), m_stamp.Get());
        m_stamp->Connection(m_doc->App(), MakeHostObject<FakeComAddIn>(), m_ope.get());
        // Set after the connection, so the tests start from a known stamp password.
        m_stamp->StampProtectPassword(kStampPassword);
    }
    void TearDown() override
    {
        // Disconnects while the operation object still exists, since the add-in object was given a
        // bare pointer to it. The check covers a SetUp that ended before m_stamp was made.
        if (m_stamp)
            m_stamp->Disconnection(0);
        ZmStampTest::TearDown();
        // Released only after the base has torn down the add-in object's world, so nothing there
        // is left with a dangling pointer.
        m_ope.reset();
    }
    // After the file model reopened the document, the same objects go on over it.
    void Activate(const std::u16string& sheet, std::int32_t row, const std::u16string& cell)
    {
        // The row number and the cell address must name the same place, as 3 and A3 do; neither is
        // derived from the other here.
        m_doc->Activate(sheet, row, 1, cell);
        m_ope->Setup(m_doc->App(), m_stamp.Get());
    }
    // Returns at once on the memory model, which lets one test body serve both models. On the file
    // model, what follows is read from the saved file and no longer from the objects that wrote
    // it.
    void SaveAndReopen()
    {
        if (!Files())
            return;
        m_doc->Document()->Save();
        m_doc->Reopen();
        // The operation object was set up over the document as it was before the reopening, so it
        // is given what App() returns now.
        m_ope->Setup(m_doc->App(), m_stamp.Get());
    }
    bool Files() const { return m_model == Model::Ooxml; }

    // Built anew on each call from the current document, so no reader is carried over a reopening.
    CZm_DocProps_Custom Props()
    {
        CZm_DocProps_Custom props;
        props.SetDoc(m_doc->Document());
        return props;
    }
    // Gives the property text as stored, which for a password is its coded form;
    // GetDocPropPasswordString gives the plain one.
    std::u16string Raw(const std::u16string& name) { return Props().GetDocPropString(name); }
    // A missing property reads as VT_NULL, which tells it apart from one that holds an empty
    // string.
    bool Has(const std::u16string& name) { return Props().GetDocProp(name).vt() != VT_NULL; }

    // Takes a RegValue and not a string, so a test can also store a value of the wrong type. The
    // ASSERT macros return from this helper alone; the calling test runs on after a failure.
    static void SetRowLockSetting(const RegValue& value)
    {
        RegistryKey key;
        ASSERT_TRUE(RegistryKey::Create(HKEY_LOCAL_MACHINE, u"Software\\Zelmarc\\Perlinde", KEY_ALL_ACCESS, key));
        ASSERT_TRUE(key.SetValue(u"StampProtectPassword_RowLock", value));
    }
    // No message, error text included, shows a password.
    void ExpectNoPasswordShown(std::initializer_list<std::u16string> passwords)
    {
        // Passes when no box was shown. The passwords given must not be empty, because an empty
        // string is found in any text.
        for (const auto& box : m_boxes->Shown())
            for (const auto& p : passwords)
                EXPECT_EQ(box.text.find(p), std::u16string::npos) << "a box shows a password";
    }

    // Stays Memory unless a fixture sets it before connecting.
    Model m_model = Model::Memory;
    // Declared before m_ope, so the document outlives the operation object that was set up over
    // it.
    std::unique_ptr<OpenDocument> m_doc;
    std::unique_ptr<IZmStampOpe> m_ope;
};

// Runs each test for a pair of model and host kind. Records derives from it to reuse this setup
// with the presentation host added.
class Protection : public Connected, public ::testing::WithParamInterface<std::tuple<Model, HostKind>> {
protected:
    void SetUp() override
    {
        Connected::SetUp();
        // Set before Connect, so that Files() already answers for the right model.
        m_model = std::get<0>(GetParam());
        Connect(m_model, std::get<1>(GetParam()));
    }
    HostKind Kind() const { return std::get<1>(GetParam()); }
};

// The record must be unreadable as stored yet decode to the exact password. A wrong password
// returns False without a message box and leaves both the protection and the record; the right one
// removes both.
TEST_P(Protection, DocProtectRecordsThePasswordCodedAndDocUnprotectRemovesIt)
{
    m_stamp->DocProtect(kStampPassword);
    EXPECT_TRUE(m_ope->IsProtected());
    const std::u16string coded = Raw(u"@_SPP");
    EXPECT_FALSE(coded.empty());
    EXPECT_EQ(coded.find(u"Stamp"), std::u16string::npos);
    EXPECT_EQ(Props().GetDocPropPasswordString(u"@_SPP"), kStampPassword);

    SaveAndReopen();
    EXPECT_FALSE(m_stamp->DocUnprotect(u"wrong").ToBool());
    EXPECT_EQ(Raw(u"@_SPP"), coded);
    EXPECT_TRUE(m_stamp->DocUnprotect(kStampPassword).ToBool());
    EXPECT_FALSE(m_ope->IsProtected());
    EXPECT_FALSE(Has(u"@_SPP"));
    EXPECT_TRUE(m_boxes->Shown().empty());
}

// An empty password still protects the document but must not overwrite the record, or the password
// recorded earlier would be lost.
TEST_P(Protection, ProtectingWithAnEmptyPasswordKeepsTheRecordedOne)
{
    m_stamp->DocProtect(kStampPassword);
    const std::u16string coded = Raw(u"@_SPP");
    ASSERT_TRUE(m_stamp->DocUnprotect(kStampPassword).ToBool());
    // Unprotecting removed the record, so its coded text is put back by hand. This gives an
    // unprotected document that still has a recorded password.
    Props().SetDocPropString(u"@_SPP", coded);
    m_stamp->DocProtect(u"");
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_EQ(Raw(u"@_SPP"), coded);
}

// One document state for PowerUnprotect: the password that really protects it, the one recorded,
// and the outcome. openedWith is the expected out argument, which is also checked when nothing
// opens the document.
struct SourceCase {
    const char* label;
    const char16_t* protectedWith;
    const char16_t* recorded;   // "@_SPP", nullptr for none
    bool opens;
    const char16_t* openedWith;
};

// The order is the stamp's password, then the recorded one, then, on the spreadsheet alone, the
// row-lock password. The out argument keeps the last one tried even on failure: for "another" that
// is the row-lock password in Excel and Recorded.1 in Word.
TEST_P(Protection, PowerUnprotectTriesTheStampsTheRecordedAndTheRowLockPassword)
{
    const bool rowLocks = Kind() == HostKind::Excel;
    const SourceCase cases[] = {
        {"stamp's own", kStampPassword, u"Recorded.1", true, kStampPassword},
        {"recorded", u"Recorded.1", u"Recorded.1", true, u"Recorded.1"},
        {"row-lock", kRowLock, nullptr, rowLocks, rowLocks ? kRowLock : u""},
        {"another", u"Another.9", u"Recorded.1", false, rowLocks ? kRowLock : u"Recorded.1"},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Protects through the operation object and not through DocProtect, which would write its
        // own record. The record can then differ from the real password.
        m_ope->Protect(c.protectedWith);
        ASSERT_TRUE(m_ope->IsProtected());
        if (c.recorded)
            Props().SetDocPropPasswordString(u"@_SPP", c.recorded);
        std::u16string used;
        EXPECT_EQ(m_stamp->PowerUnprotect(kStampPassword, used), c.opens);
        EXPECT_EQ(used, c.openedWith);
        EXPECT_EQ(m_ope->IsProtected(), !c.opens);
        // Success removes the record. After a failure the document is opened with its real
        // password, because the next case has to protect it afresh.
        if (c.opens)
            EXPECT_FALSE(Has(u"@_SPP"));
        else
            ASSERT_TRUE(m_ope->Unprotect(c.protectedWith));
        // A failed case leaves its record behind, and the row-lock case depends on starting
        // without one.
        Props().DeleteIfExisting(u"@_SPP");
    }
}

// Covers undoing a stamp action: the coded record is kept first, the document is opened, and then
// both the protection and the record are put back.
TEST_P(Protection, RestoringAfterAFailedStampProtectsAsBeforeWithTheRecord)
{
    m_stamp->DocProtect(u"Recorded.1");
    // Has to be read before PowerUnprotect, which deletes the record. It is the coded text and is
    // written back unchanged.
    const std::u16string kept = m_stamp->KeepDocProps_StampProtectPassword();
    ASSERT_FALSE(kept.empty());
    std::u16string used;
    // The stamp's password does not fit, so the recorded one opens the document and used becomes
    // Recorded.1, the password to protect with again.
    ASSERT_TRUE(m_stamp->PowerUnprotect(kStampPassword, used));
    EXPECT_FALSE(Has(u"@_SPP"));

    m_stamp->RestoreDocProtection(used, kept);
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_EQ(Raw(u"@_SPP"), kept);
    SaveAndReopen();
    EXPECT_TRUE(m_ope->Unprotect(u"Recorded.1"));

    // The action's own protection step already ran: nothing to restore.
    m_stamp->DocProtect(kStampPassword);
    const std::u16string own = Raw(u"@_SPP");
    // The document is already protected with another password. Writing the kept record over the
    // present one would leave a record that does not open the document.
    m_stamp->RestoreDocProtection(u"Recorded.1", kept);
    EXPECT_EQ(Raw(u"@_SPP"), own);
    EXPECT_TRUE(m_ope->Unprotect(kStampPassword));
    EXPECT_TRUE(m_boxes->Shown().empty());
}

// DocLockRow returns the locked row, or 0 when it locked nothing. On the other host the refusal
// must also leave no custom property behind.
TEST_P(Protection, OnlyTheSpreadsheetLocksRows)
{
    const std::int16_t row = m_stamp->DocLockRow().ToInt16();
    if (Kind() != HostKind::Excel) {
        EXPECT_EQ(row, 0);
        EXPECT_EQ(m_stamp->IsRowLockDoc(), u"False");
        EXPECT_FALSE(m_stamp->DocUnlockRow(1));
        EXPECT_EQ(m_doc->Document()->CustomDocumentProperties()->Count(), 0);
        return;
    }
    EXPECT_GT(row, 0);
    EXPECT_EQ(m_stamp->IsRowLockDoc(), u"True");
}

INSTANTIATE_TEST_SUITE_P(Hosts, Protection,
                         ::testing::Combine(::testing::Values(Model::Memory, Model::Ooxml),
                                            ::testing::Values(HostKind::Word, HostKind::Excel)),
                         ModelAndKind);

// Spreadsheet tests with a named stamp selected, so that the name shows up in the row-lock
// password.
class RowLocks : public Connected, public ::testing::WithParamInterface<Model> {
protected:
    void SetUp() override
    {
        Connected::SetUp();
        m_model = GetParam();
        Connect(m_model, HostKind::Excel);
        m_stamp->StampBook().NewStamp(u"Kacho");
        m_stamp->StampBook().SelectStamp(u"Kacho");
        // The password from Connect was set before Kacho was made and selected, so it is set once
        // more for this stamp.
        m_stamp->StampProtectPassword(kStampPassword);
    }
};

// Row records are named by row number, as in @_RLP5, with no sheet in the name; hence the three
// rows differ although they lie on two sheets. The date is a single one for the document.
TEST_P(RowLocks, RowsOfTwoSheetsKeepARecordEachAndOneDate)
{
    Activate(u"申請", 3, u"A3");
    EXPECT_EQ(m_stamp->DocLockRow().ToInt16(), 3);
    Activate(u"申請", 7, u"A7");
    EXPECT_EQ(m_stamp->DocLockRow().ToInt16(), 7);
    Activate(u"明細", 5, u"A5");
    EXPECT_EQ(m_stamp->DocLockRow().ToInt16(), 5);

    // Two passwords are in play: the sheet is protected with the row-lock setting, while the row's
    // record holds name, full stop and stamp password, here Kacho.Stamp.承認7.
    const std::u16string rowLockPassword = std::u16string(u"Kacho.") + kStampPassword;
    EXPECT_EQ(m_stamp->RowLockPassword(), rowLockPassword);
    for (std::int16_t row : {3, 5, 7})
        EXPECT_EQ(m_stamp->GetDocProps_RowLockPassword(row), rowLockPassword) << row;
    EXPECT_EQ(m_stamp->GetDocProps_RowLockPassword(4), u"");
    EXPECT_EQ(Raw(u"@_RLP3").find(u"Kacho"), std::u16string::npos);
    EXPECT_EQ(m_stamp->GetDocProps_RowLockDate(), m_clock->Now().ToOleDate());
    EXPECT_EQ(m_stamp->IsRowLockDoc(), u"True");

    // The sheet is protected with the row-lock password: the row unlocks with it.
    Activate(u"明細", 5, u"A5");
    EXPECT_TRUE(m_stamp->DocUnlockRow(5));
    EXPECT_FALSE(Has(u"@_RLP5"));
    EXPECT_TRUE(Has(u"@_RLP3"));
    EXPECT_TRUE(Has(u"@_RLP7"));
    EXPECT_EQ(m_stamp->IsRowLockDoc(), u"True");   // the date stays with the last row
    ExpectNoPasswordShown({rowLockPassword, kRowLock});
}

// The date goes and IsRowLockDoc turns False with it, but the row's own record stays.
TEST_P(RowLocks, AnOrdinaryProtectionEndsTheRowLockButKeepsTheRowRecords)
{
    Activate(u"申請", 4, u"A4");
    ASSERT_EQ(m_stamp->DocLockRow().ToInt16(), 4);
    std::u16string used;
    // The password given does not fit, and the built-in row-lock password is what opens the sheet.
    ASSERT_TRUE(m_stamp->PowerUnprotect(u"other", used));
    EXPECT_EQ(used, kRowLock);
    m_stamp->DocProtect(kStampPassword);
    EXPECT_EQ(m_stamp->IsRowLockDoc(), u"False");
    EXPECT_FALSE(Has(u"@_RLD"));
    EXPECT_TRUE(Has(u"@_RLP4"));
    EXPECT_EQ(Props().GetDocPropPasswordString(u"@_SPP"), kStampPassword);
    // Every cell is locked again under the stamp's password.
    EXPECT_FALSE(m_ope->Unprotect(kRowLock));
    EXPECT_TRUE(m_ope->Unprotect(kStampPassword));
    EXPECT_TRUE(m_boxes->Shown().empty());
}

// The setting replaces the built-in password and does not add to it: the built-in one no longer
// opens the sheet. It is written after connecting, so the value is not fixed at connection.
TEST_P(RowLocks, TheInstallationsRowLockPasswordProtectsTheSheet)
{
    SetRowLockSetting(RegValue::String(u"Site.Lock9"));
    EXPECT_EQ(m_stamp->StampProtectPassword_RowLock(), u"Site.Lock9");
    EXPECT_GT(m_stamp->DocLockRow().ToInt16(), 0);
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_FALSE(m_ope->Unprotect(kRowLock));
    std::u16string used;
    EXPECT_TRUE(m_stamp->PowerUnprotect(u"other", used));
    EXPECT_EQ(used, u"Site.Lock9");
}

// The sheet is protected without a record, so no password the add-in knows opens it. The lock must
// then give 0, leave the protection as it was and write no row record.
TEST_P(RowLocks, ARowLockOnASheetProtectedByAnotherPasswordIsRefused)
{
    m_ope->Protect(u"Another.9");
    EXPECT_EQ(m_stamp->DocLockRow().ToInt16(), 0);
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_EQ(m_stamp->IsRowLockDoc(), u"False");
    EXPECT_FALSE(Has(u"@_RLP1"));
}

INSTANTIATE_TEST_SUITE_P(Models, RowLocks, ::testing::Values(Model::Memory, Model::Ooxml),
                         [](const auto& info) { return std::string(info.param == Model::Memory ? "Memory" : "File"); });

// Not parameterised and not connected by its setup: a test that needs a host calls Connect itself,
// and the others check the members without one.
class RowLockSetting : public Connected {};

// The record is written even though the host protects nothing, so a record alone does not mean
// that the document is protected.
TEST_F(RowLockSetting, APresentationIsNeverProtectedButKeepsTheRecordedPassword)
{
    Connect(Model::Memory, HostKind::PowerPoint);
    m_stamp->DocProtect(kStampPassword);
    EXPECT_FALSE(m_ope->IsProtected());
    EXPECT_EQ(Props().GetDocPropPasswordString(u"@_SPP"), kStampPassword);
    std::u16string used;
    EXPECT_FALSE(m_stamp->PowerUnprotect(kStampPassword, used));
    EXPECT_EQ(m_stamp->DocLockRow().ToInt16(), 0);
}

TEST_F(RowLockSetting, DefaultsToTheBuiltInValueWhenUnsetOrEmpty)
{
    EXPECT_EQ(m_stamp->StampProtectPassword_RowLock(), kRowLock);
    SetRowLockSetting(RegValue::String(u""));
    EXPECT_EQ(m_stamp->StampProtectPassword_RowLock(), kRowLock);
}

// The failure code is left open; what counts is that the error text names the setting to correct.
TEST_F(RowLockSetting, AValueThatIsNoTextIsAnErrorThatNamesTheSetting)
{
    SetRowLockSetting(RegValue::Dword(7));
    std::u16string text;
    EXPECT_NE(ErrorOf([&] { m_stamp->StampProtectPassword_RowLock(); }, &text), S_OK);
    EXPECT_NE(text.find(u"StampProtectPassword_RowLock"), std::u16string::npos);
}

// The full stop stays even when the password is empty, so the result is never just the stamp's
// name.
TEST_F(RowLockSetting, TheStampsRowLockPasswordIsItsNameAFullStopAndItsPassword)
{
    m_stamp->StampProtectPassword(u"");
    EXPECT_EQ(m_stamp->RowLockPassword(), m_stamp->StampName() + u".");
    m_stamp->StampProtectPassword(u"pw");
    EXPECT_EQ(m_stamp->RowLockPassword(), m_stamp->StampName() + u".pw");
}

// The members fail in two ways: the record reader passes the error to its caller, while DocProtect
// traps it and shows one box, which must not contain the password.
TEST_F(RowLockSetting, WithoutAConnectedHostTheMembersSayWhatIsMissing)
{
    std::u16string text;
    EXPECT_EQ(ErrorOf([&] { m_stamp->GetDocProps_ApprovalStampCount(); }, &text), AddinError(151));
    EXPECT_EQ(text, u"m_objOpe is Nothing");
    m_stamp->DocProtect(kStampPassword);   // traps and reports
    ASSERT_EQ(m_boxes->Shown().size(), 1u);
    ExpectNoPasswordShown({kStampPassword});
}

class Records : public Protection {};

// Writes two records under different settings, so that values leaking from one into the other
// would show. Records count from 1; index 0 answers with a domain but is not counted, and index 3,
// past the end, gives an empty name and icon 0.
TEST_P(Records, RecordsReadBackAfterASaveAndReopen)
{
    m_stamp->StampBook().StampTrustID(u"T-77");
    m_stamp->UserBook().DocPropAddInfoTypes(u"Name MacAddress");
    m_stamp->UserBook().NetworkAdapterMAC(u"00-11-22-33-44-55");
    m_stamp->AddDocProps_ApprovalStamp(1025, {true, false, true, true});
    m_stamp->StampBook().StampTrustID(u"");
    m_stamp->UserBook().DocPropAddInfoTypes(u"macaddress");
    m_stamp->AddDocProps_ApprovalStamp(-1, {true, true, false, false});
    SaveAndReopen();

    const HostKind kind = std::get<1>(GetParam());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampCount(), 2);
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampDomain(0), u"Zelmarc");
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampDocument(1), m_ope->ActiveContentsName());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampDate(1), u"2026.03.05 14:07:09");
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampName(1), m_stamp->StampBook().SelectStamp());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampUser(1), m_stamp->UserName());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampDomain(1), m_stamp->DomainName());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampComputerName(1), m_stamp->ComputerName());
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampTrustID(1), u"T-77");
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampShapeID(1), u"1025");
    // Of the two types asked for, only the address appears in the text; Name adds nothing.
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampAddInfo(1), u"MacAddress[00-11-22-33-44-55]");
    // What the host cannot do is not shown: the spreadsheet keeps no versions,
    // the presentation protects nothing.
    const std::int16_t icon[] = {6, 2, 1};
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampIconIndex(1), icon[static_cast<int>(kind)]);
    // A row lock is recorded like a plain stamp; no shape, trust ID or information.
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampIconIndex(2), 1);
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampShapeID(2), u"");
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampTrustID(2), u"");
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampAddInfo(2), u"");
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampName(3), u"");
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampIconIndex(3), 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, Records,
                         ::testing::Combine(::testing::Values(Model::Memory, Model::Ooxml),
                                            ::testing::Values(HostKind::Word, HostKind::Excel, HostKind::PowerPoint)),
                         ModelAndKind);

class AddInfo : public Connected {};

// The fake adapters and the wanted types must be in place before Connect, because the address is
// looked up during the connection. Emptying the list afterwards shows that the record takes the
// address kept in the user's book.
TEST_F(AddInfo, TheConnectionResolvesTheMacAddressOnceAndRecordsCarryIt)
{
    auto adapters = std::make_shared<zm::system::FakeNetworkAdapters>();
    adapters->adapters = std::vector<zm::system::NetworkAdapter>{{3, u"eth0", u"00-1A-2B-3C-4D-5E", u"Intel"}};
    zm::system::ScopedPort<zm::system::NetworkAdapters> port{adapters};
    m_stamp->UserBook().DocPropAddInfoTypes(u"Stamp MacAddress");
    Connect(Model::Memory, HostKind::Word);
    EXPECT_EQ(m_stamp->UserBook().NetworkAdapterMAC(), u"00-1A-2B-3C-4D-5E");

    adapters->adapters = std::vector<zm::system::NetworkAdapter>{};   // asked no more
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampAddInfo(1), u"MacAddress[00-1A-2B-3C-4D-5E]");
}

class RecordFaults : public Connected {
protected:
    void SetUp() override
    {
        Connected::SetUp();
        Connect(Model::Memory, HostKind::Word);
    }
};

// The count must stay at 1 and no property of the half-written second record may remain. The next
// record then takes number 2, and its empty shape ID shows that nothing of the failed one, shape
// 8, was picked up.
TEST_F(RecordFaults, AFailureInTheMiddleOfTheWriterLeavesNoCountedRecord)
{
    m_stamp->AddDocProps_ApprovalStamp(7, {});
    m_doc->State()->log->FailOn("DocumentProperties.Add", E_OUTOFMEMORY, 4, 1);
    EXPECT_EQ(ErrorOf([&] { m_stamp->AddDocProps_ApprovalStamp(8, {}); }), E_OUTOFMEMORY);
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampCount(), 1);
    EXPECT_FALSE(Has(u"@#SDC2"));
    EXPECT_FALSE(Has(u"@#IDB2"));
    m_stamp->AddDocProps_ApprovalStamp(-1, {});
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampCount(), 2);
    EXPECT_EQ(m_stamp->GetDocProps_ApprovalStampShapeID(2), u"");
}

} // namespace
