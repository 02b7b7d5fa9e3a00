// Approval-stamp records: appended whole or not at all, read back after a real save,
// and read without harm when a record was damaged elsewhere.
#include "addin/approval_stamp_records.h"
#include "tests/addin/open_document.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace zm::host;
using zmtest::ErrorOf;
using zmtest::Model;
using zmtest::OpenDocument;

namespace {

// All ten items are filled in, so appending this record adds a property for each of them; the
// fault cases below count on that.
ApprovalStampRecord First()
{
    return {u"報告書.docx", u"2026.12.19 09:05:03", u"承認", 2, u"yamada", u"ZELMARC", u"PC-01", u"T-77", u"1025",
            u"MacAddress[00-11-22-33-44-55]"};
}

// A stamp without shape, trust ID or additional information.
ApprovalStampRecord Second()
{
    // The domain is empty as well, so four of the ten items have nothing to store.
    return {u"Sheet1.expense.xlsx", u"2026.12.19 17:45:00", u"課長", 1, u"suzuki", u"", u"PC-02", u"", u"", u""};
}

// The icon index goes through ItemInteger because it is the one number in a record. The trace puts
// the record number into a failure message.
void ExpectRecord(ApprovalStampRecords& records, std::int16_t n, const ApprovalStampRecord& r)
{
    SCOPED_TRACE(n);
    EXPECT_EQ(records.Item(kApprovalStampDocument, n), r.document);
    EXPECT_EQ(records.Item(kApprovalStampDate, n), r.date);
    EXPECT_EQ(records.Item(kApprovalStampName, n), r.stampName);
    EXPECT_EQ(records.ItemInteger(kApprovalStampIconIndex, n), r.iconIndex);
    EXPECT_EQ(records.Item(kApprovalStampUser, n), r.user);
    EXPECT_EQ(records.Item(kApprovalStampDomain, n), r.domain);
    EXPECT_EQ(records.Item(kApprovalStampComputerName, n), r.computer);
    EXPECT_EQ(records.Item(kApprovalStampTrustID, n), r.trustID);
    EXPECT_EQ(records.Item(kApprovalStampShapeID, n), r.shapeID);
    EXPECT_EQ(records.Item(kApprovalStampAddInfo, n), r.addInfo);
}

// Two document models times three hosts give six runs of each test.
class Records : public ::testing::TestWithParam<std::tuple<Model, HostKind>> {
protected:
    Records() : m_doc(std::get<0>(GetParam()), std::get<1>(GetParam())) { m_props.SetDoc(m_doc.Document()); }

    OpenDocument m_doc;
    CZm_DocProps_Custom m_props;
};

TEST_P(Records, TwoRecordsReadBackAfterASaveAndReopen)
{
    ApprovalStampRecords records(m_props);
    EXPECT_EQ(records.ItemInteger(kApprovalStampCount, 0), 0);
    EXPECT_EQ(records.Append(First()), 1);
    EXPECT_EQ(records.ItemInteger(kApprovalStampCount, 0), 1);
    EXPECT_EQ(records.Append(Second()), 2);
    // Empty items are not stored at all.
    EXPECT_EQ(m_props.GetDocProp(u"@#IDB2").vt(), VT_NULL);
    // The digit that ends a property name is the record number, so both names belong to Second().
    EXPECT_EQ(m_props.GetDocProp(u"@#SDM2").vt(), VT_NULL);
    if (std::get<0>(GetParam()) == Model::Ooxml) {
        m_doc.Document()->Save();
        m_doc.Reopen();
        // Reopening gives another document object, so m_props is pointed at it; records works
        // through m_props and needs no rebuilding.
        m_props.SetDoc(m_doc.Document());
    }
    EXPECT_EQ(records.ItemInteger(kApprovalStampCount, 0), 2);
    EXPECT_EQ(records.Item(kApprovalStampDomain, 0), u"Zelmarc");   // the bare name is the marker
    ExpectRecord(records, 1, First());
    ExpectRecord(records, 2, Second());
    // Only coded text is stored, the count included.
    EXPECT_NE(m_props.GetDocPropString(u"@#SCX"), u"2");
    // The result is npos when the text holds digits and hyphens only, which shows that the name
    // was coded and not stored as typed.
    EXPECT_EQ(m_props.GetDocPropString(u"@#SNM1").find_first_not_of(u"0123456789-"), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Hosts, Records,
                         ::testing::Combine(::testing::Values(Model::Memory, Model::Ooxml),
                                            ::testing::Values(HostKind::Word, HostKind::Excel, HostKind::PowerPoint)));

// The host refuses a write in the middle of the second record.
struct FaultCase {
    const char* label;
    const char* member;
    int skip;   // calls of the member that succeed first
};

// The constructor writes the first record before a test arms a fault, so the marker and the count
// already exist. The second append changes those through SetValue, while its own items go through
// Add.
class RecordUnderFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    RecordUnderFaults() : m_doc(Model::Memory, HostKind::Word)
    {
        m_props.SetDoc(m_doc.Document());
        m_records.Append(First());
    }
    // Gives the names in document order, so a comparison also notices a property that was moved.
    // Item counts from 1.
    std::vector<std::u16string> Names()
    {
        std::vector<std::u16string> out;
        auto props = m_doc.Document()->CustomDocumentProperties();
        for (std::int32_t i = 1; i <= props->Count(); ++i)
            out.push_back(props->Item(i)->Name());
        return out;
    }

    OpenDocument m_doc;
    CZm_DocProps_Custom m_props;
    // Built on m_props, so it has to stay declared after it; the constructor body sets the
    // document before the first append.
    ApprovalStampRecords m_records{m_props};
};

TEST_P(RecordUnderFaults, LeavesNoCountedHalfRecordAndTheNextStampWritesItWhole)
{
    const std::vector<std::u16string> before = Names();
    // Lets the first skip calls through and fails the one after them. With skip 3, three items are
    // written and the fourth is refused.
    m_doc.State()->log->FailOn(GetParam().member, E_OUTOFMEMORY, GetParam().skip, 1);
    // Made from First() because it needs ten Add calls. Second() would need six, and the LastItem
    // fault, which lets nine pass, would not be reached.
    ApprovalStampRecord full = First();
    full.stampName = u"部長";
    EXPECT_EQ(ErrorOf([&] { m_records.Append(full); }), E_OUTOFMEMORY);
    EXPECT_EQ(m_records.ItemInteger(kApprovalStampCount, 0), 1);
    EXPECT_EQ(Names(), before);
    ExpectRecord(m_records, 1, First());

    m_doc.State()->log->StopFailing();
    EXPECT_EQ(m_records.Append(Second()), 2);
    ExpectRecord(m_records, 2, Second());
}

TEST_P(RecordUnderFaults, ItemsLeftByAFailedRemovalStayUncountedAndNeverJoinTheNextRecord)
{
    m_doc.State()->log->FailOn(GetParam().member, E_OUTOFMEMORY, GetParam().skip, 1);
    // Undoing a failed append deletes what it wrote, so with Delete failing too, items already
    // written stay in the document under number 2.
    m_doc.State()->log->FailOn("DocumentProperty.Delete", E_OUTOFMEMORY);
    ApprovalStampRecord full = First();
    full.stampName = u"部長";
    // Some failure is enough here; the test does not fix which code comes out.
    EXPECT_NE(ErrorOf([&] { m_records.Append(full); }), S_OK);
    EXPECT_EQ(m_records.ItemInteger(kApprovalStampCount, 0), 1);

    m_doc.State()->log->StopFailing();
    // The retry takes number 2 again and with it the names of the leftovers. Second() has four
    // empty items, so a leftover would show as a value where none is expected.
    EXPECT_EQ(m_records.Append(Second()), 2);
    ExpectRecord(m_records, 2, Second());   // no shape id, trust ID or domain from the failed one
}

// The skips follow the order of writing: ten items by Add, then the marker and last the count by
// SetValue. The count coming last keeps a broken record uncounted; another order would move these
// faults to other steps.
INSTANTIATE_TEST_SUITE_P(
    Writes, RecordUnderFaults,
    ::testing::Values(FaultCase{"FirstItem", "DocumentProperties.Add", 0}, FaultCase{"IconIndex", "DocumentProperties.Add", 3},
                      FaultCase{"LastItem", "DocumentProperties.Add", 9},
                      FaultCase{"Marker", "DocumentProperty.SetValue", 0},
                      FaultCase{"Count", "DocumentProperty.SetValue", 1}),
    [](const auto& info) { return std::string(info.param.label); });

class DamagedRecords : public ::testing::Test {
protected:
    DamagedRecords() : m_doc(Model::Memory, HostKind::Excel) { m_props.SetDoc(m_doc.Document()); }
    OpenDocument m_doc;
    CZm_DocProps_Custom m_props;
    ApprovalStampRecords m_records{m_props};
};

TEST_F(DamagedRecords, ACountThatIsNoNumberReadsAsNoneAndTakesNoFurtherRecord)
{
    m_props.SetDocPropNumberString(u"@#SCX", u"3 records");
    EXPECT_EQ(m_records.ItemInteger(kApprovalStampCount, 0), 0);
    // Reading takes the bad count as 0, but appending must not: starting again at 1 could write
    // over records that are still there.
    EXPECT_EQ(ErrorOf([&] { m_records.Append(First()); }), kErrTypeMismatch);
    EXPECT_EQ(m_props.GetDocProp(u"@#SNM1").vt(), VT_NULL);
}

TEST_F(DamagedRecords, AFullDocumentTakesNoFurtherRecord)
{
    // 32767 is the largest value of std::int16_t, the type of a record number, so there is no
    // number for one more record.
    m_props.SetDocPropNumberString(u"@#SCX", u"32767");
    EXPECT_EQ(ErrorOf([&] { m_records.Append(First()); }), ::kErrOverflow);
}

TEST_F(DamagedRecords, MissingAndUndecodableItemsReadAsEmpty)
{
    m_props.SetDocPropNumberString(u"@#SCX", u"2");
    m_props.SetDocPropNumberString(u"@#SNM1", u"承認");
    m_props.SetDocPropString(u"@#SUS1", u"not a number code");
    m_props.SetDocPropString(u"@#SDT1", u"12");   // decodes to fewer than twelve code units
    // The coding is sound here but the text is no number, so this reaches the conversion in
    // ItemInteger, which gives 0.
    m_props.SetDocPropNumberString(u"@#SII1", u"seven");
    m_props.ResetDocProp(u"@#SCN1", 1, Variant(std::int32_t{5}), false, Variant(u""));   // not a string
    EXPECT_EQ(m_records.ItemInteger(kApprovalStampCount, 0), 2);
    EXPECT_EQ(m_records.Item(kApprovalStampName, 1), u"承認");
    EXPECT_EQ(m_records.Item(kApprovalStampUser, 1), u"");
    EXPECT_EQ(m_records.Item(kApprovalStampDate, 1), u"");
    EXPECT_EQ(m_records.ItemInteger(kApprovalStampIconIndex, 1), 0);
    EXPECT_EQ(m_records.Item(kApprovalStampComputerName, 1), u"");
    // The count promises a second record of which no item exists; reading it gives empty text and
    // does not raise.
    EXPECT_EQ(m_records.Item(kApprovalStampName, 2), u"");
}

// The cases settle how the switches combine: protect together with row lock gives 1 whatever the
// rest, row lock alone changes nothing, and version-up protect matters only with version up, where
// it turns 3 into 5 and 4 into 6.
struct KindCase {
    ApprovalStampKind kind;
    std::int16_t icon;
};

class IconIndex : public ::testing::TestWithParam<KindCase> {};

TEST_P(IconIndex, ShowsWhatTheStampDid)
{
    EXPECT_EQ(ApprovalStampRecords::IconIndex(GetParam().kind), GetParam().icon);
}

// protect, row lock, version up, version-up protect
INSTANTIATE_TEST_SUITE_P(Kinds, IconIndex,
                         ::testing::Values(KindCase{{false, false, false, false}, 1}, KindCase{{false, true, false, true}, 1},
                                           KindCase{{true, false, false, false}, 2}, KindCase{{true, false, false, true}, 2},
                                           KindCase{{false, false, true, false}, 3}, KindCase{{false, true, true, false}, 3},
                                           KindCase{{true, false, true, false}, 4}, KindCase{{false, false, true, true}, 5},
                                           KindCase{{true, false, true, true}, 6}, KindCase{{true, true, false, false}, 1},
                                           KindCase{{true, true, true, true}, 1}));

} // namespace
