// Typed access to document properties, on both host models and through a real save.
#include "addin/CZm_DocProps_Builtin.h"
#include "addin/CZm_DocProps_Custom.h"
#include "host/object_model/host_errors.h"
#include "platform/text/utf.h"
#include "tests/addin/open_document.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace zm::host;
using zmtest::ErrorOf;
using zmtest::ModelAndKind;
using zmtest::Model;
using zmtest::OpenDocument;

namespace {

// Checks the custom and builtin property classes: typed reads and writes, coded strings, refused
// input, type changes, faults in the host, and use without a document. The CustomProps tests run
// on the in-memory and the file model for three host kinds each; the round trip also saves and
// reopens on the file model. ReplaceUnderFaults uses the in-memory host alone, because it needs
// its fault log and state. Throughout, refused input comes back as a return code, while host
// failures and damaged codes surface as errors caught by ErrorOf.
constexpr HRESULT kErrObjectNotSet = MakeHresult(0x800A005B);

struct TypeCase {
    const char* label;
    std::int32_t type;
    Variant in;
    Variant stored;   // what the host hands back
};

// Type codes run from 1 to 5. Input and stored value differ only in the second row, where the text
// "-7" given for type 1 must come back as the integer -7.
const TypeCase kTypes[] = {
    {"number", 1, Variant(std::int32_t{12345}), Variant(std::int32_t{12345})},
    {"negative number from text", 1, Variant(u"-7"), Variant(std::int32_t{-7})},
    {"yes/no", 2, Variant(true), Variant(true)},
    {"date", 3, Variant::Date(46374.5), Variant::Date(46374.5)},
    {"string", 4, Variant(u"承認 Quiet 7"), Variant(u"承認 Quiet 7")},
    {"float", 5, Variant(2.5), Variant(2.5)},
};

class CustomProps : public ::testing::TestWithParam<std::tuple<Model, HostKind>> {
protected:
    CustomProps() : m_doc(std::get<0>(GetParam()), std::get<1>(GetParam())) { Bind(); }
    // Has to run again after Reopen, because the properties object would otherwise still be bound
    // to the document from before.
    void Bind() { m_props.SetDoc(m_doc.Document()); }
    // True for the Ooxml model, where the round trip goes through a saved file.
    bool Files() const { return std::get<0>(GetParam()) == Model::Ooxml; }

    OpenDocument m_doc;
    CZm_DocProps_Custom m_props;
};

TEST_P(CustomProps, EveryTypeAndCodedStringRoundTripsAndSurvivesASaveAndReopen)
{
    // Each label becomes a property name with the prefix "t.", such as "t.number", which the
    // checks below use again. ResetDocProp answers 0 when it has stored the value.
    for (const TypeCase& c : kTypes)
        ASSERT_EQ(m_props.ResetDocProp(std::u16string(u"t.") + zm::text::FromUtf8(c.label), c.type, c.in, false,
                                       Variant(u"")),
                  0)
            << c.label;
    m_props.SetDocPropPasswordString(u"@_SPP", u"Secret.承認");
    m_props.SetDocPropNumberString(u"@#SNM1", u"課長");
    // Digits stored as a string, to show below that the integer getter does not parse text.
    m_props.SetDocPropString(u"plain", u"12");

    // Kept as a lambda so that exactly the same expectations hold before the save and after the
    // reopen.
    auto check = [&] {
        for (const TypeCase& c : kTypes) {
            SCOPED_TRACE(c.label);
            std::u16string name = std::u16string(u"t.") + zm::text::FromUtf8(c.label);
            EXPECT_EQ(m_props.GetDocProp(name), c.stored);
            EXPECT_EQ(m_doc.Document()->CustomDocumentProperties()->Item(name)->Type(), c.type);
        }
        EXPECT_EQ(m_props.GetDocPropInteger(u"t.number"), 12345);
        EXPECT_EQ(m_props.GetDocPropDate(u"t.date"), 46374.5);
        EXPECT_EQ(m_props.GetDocPropString(u"t.string"), u"承認 Quiet 7");
        // No conversion between types: a number is no string, digits are no number.
        EXPECT_EQ(m_props.GetDocPropString(u"t.number"), u"");
        EXPECT_EQ(m_props.GetDocPropInteger(u"plain"), 0);
        EXPECT_EQ(m_props.GetDocPropDate(u"t.string"), 0.0);
        // A stored float of 2.5 is not rounded or cut to an integer; the getter answers 0 as for
        // any other type mismatch tried here.
        EXPECT_EQ(m_props.GetDocPropInteger(u"t.float"), 0);
        EXPECT_EQ(m_props.GetDocPropPasswordString(u"@_SPP"), u"Secret.承認");
        EXPECT_EQ(m_props.GetDocPropNumberString(u"@#SNM1"), u"課長");
        // The document holds only the coded text.
        std::u16string raw = m_props.GetDocPropString(u"@_SPP");
        // Password coding adds 12 characters: the 9 of the plain text become 21.
        EXPECT_EQ(raw.size(), std::u16string(u"Secret.承認").size() + 12);
        EXPECT_EQ(raw.find(u"Secret"), std::u16string::npos);
        // The number coding leaves only digits and hyphens, so even Japanese text is stored as
        // plain ASCII.
        EXPECT_EQ(m_props.GetDocPropString(u"@#SNM1").find_first_not_of(u"0123456789-"), std::u16string::npos);
    };
    check();
    if (Files()) {
        m_doc.Document()->Save();
        m_doc.Reopen();
        Bind();
        check();
    }
}

// Only GetDocProp tells a missing property apart, by VT_NULL. The typed getters answer "", 0 or
// 0.0, which for the numbers is also what a stored zero would give.
TEST_P(CustomProps, AMissingPropertyReadsAsNothingOfEachType)
{
    EXPECT_EQ(m_props.GetDocProp(u"@_none").vt(), VT_NULL);
    EXPECT_EQ(m_props.GetDocPropString(u"@_none"), u"");
    EXPECT_EQ(m_props.GetDocPropPasswordString(u"@_none"), u"");
    EXPECT_EQ(m_props.GetDocPropNumberString(u"@_none"), u"");
    EXPECT_EQ(m_props.GetDocPropInteger(u"@_none"), 0);
    EXPECT_EQ(m_props.GetDocPropDate(u"@_none"), 0.0);
    EXPECT_EQ(m_props.DeleteIfExisting(u"@_none").vt(), VT_EMPTY);
    // SetDocProp never creates a property.
    EXPECT_FALSE(m_props.SetDocProp(u"@_none", Variant(u"x")));
    EXPECT_EQ(m_props.GetDocProp(u"@_none").vt(), VT_NULL);
}

// The existing property's type decides the conversion: the text "42" is stored as the integer 42.
// Text that does not convert makes SetDocProp return false without raising, and the 42 stays.
TEST_P(CustomProps, SetDocPropPutsIntoTheExistingPropertyOfItsType)
{
    m_props.ResetDocProp(u"n", 1, Variant(std::int32_t{1}), false, Variant(u""));
    EXPECT_TRUE(m_props.SetDocProp(u"n", Variant(u"42")));
    EXPECT_EQ(m_props.GetDocProp(u"n"), Variant(std::int32_t{42}));
    EXPECT_FALSE(m_props.SetDocProp(u"n", Variant(u"not a number")));
    EXPECT_EQ(m_props.GetDocProp(u"n"), Variant(std::int32_t{42}));
    // Names compare without letter case, as in the hosts.
    EXPECT_EQ(m_props.GetDocPropInteger(u"N"), 42);
}

struct RefusalCase {
    const char* label;
    std::u16string name;
    std::int32_t type;
    Variant value;
    bool link;
    Variant linkSource;
    std::int32_t code;
};

TEST_P(CustomProps, InvalidReplacementsAnswerTheirCodeAndChangeNothing)
{
    // Each row names the code expected for one bad input. The row with both value and name empty
    // answers the value's code, which fixes the order of those two checks. Types 0 and 6 lie just
    // outside the valid range of 1 to 5.
    const RefusalCase cases[] = {
        {"empty value", u"keep", 4, Variant(u""), false, Variant(u""), kResetDocPropEmptyValue},
        {"empty value and name", u"", 4, Variant(u""), false, Variant(u""), kResetDocPropEmptyValue},
        {"link without source", u"keep", 4, Variant(u"v"), true, Variant(u""), kResetDocPropNoLinkSource},
        {"type 0", u"keep", 0, Variant(u"v"), false, Variant(u""), kResetDocPropBadType},
        {"type 6", u"keep", 6, Variant(u"v"), false, Variant(u""), kResetDocPropBadType},
        {"empty name", u"", 4, Variant(u"v"), false, Variant(u""), kResetDocPropNoName},
    };
    m_props.SetDocPropString(u"keep", u"old");
    // Taken after "keep" exists, so a refused call that added or removed a property would show as
    // a changed count.
    const std::int32_t count = m_doc.Document()->CustomDocumentProperties()->Count();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(m_props.ResetDocProp(c.name, c.type, c.value, c.link, c.linkSource), c.code);
        EXPECT_EQ(m_props.GetDocPropString(u"keep"), u"old");
        EXPECT_EQ(m_doc.Document()->CustomDocumentProperties()->Count(), count);
    }
    // The setters pass an empty value on: it is refused, so nothing is stored.
    m_props.SetDocPropString(u"keep", u"");
    // The empty text must not be coded first: coding lengthens a string, so the result would pass
    // as a value and overwrite "old".
    m_props.SetDocPropPasswordString(u"keep", u"");
    m_props.SetDocPropNumberString(u"fresh", u"");
    EXPECT_EQ(m_props.GetDocPropString(u"keep"), u"old");
    EXPECT_EQ(m_props.GetDocProp(u"fresh").vt(), VT_NULL);
}

// The same name goes from string to date and back to string. While it is a date the string getter
// reads "", so nothing of the earlier text shows through.
TEST_P(CustomProps, AReplacementMayChangeTheType)
{
    m_props.SetDocPropString(u"@_RLD", u"text");
    EXPECT_EQ(m_props.ResetDocProp(u"@_RLD", 3, Variant::Date(46000.25), false, Variant(u"")), 0);
    EXPECT_EQ(m_props.GetDocPropDate(u"@_RLD"), 46000.25);
    EXPECT_EQ(m_props.GetDocPropString(u"@_RLD"), u"");
    m_props.SetDocPropString(u"@_RLD", u"again");
    EXPECT_EQ(m_props.GetDocPropString(u"@_RLD"), u"again");
}

// The integer getter covers -32768 to 32767, although the property holds 32 bits. 40000 is
// therefore stored but raises an overflow when read, while -32768, the lowest value that fits,
// reads normally.
TEST_P(CustomProps, AnIntegerBeyondSixteenBitsIsAnOverflow)
{
    m_props.ResetDocProp(u"big", 1, Variant(std::int32_t{40000}), false, Variant(u""));
    m_props.ResetDocProp(u"low", 1, Variant(std::int32_t{-32768}), false, Variant(u""));
    EXPECT_EQ(ErrorOf([&] { m_props.GetDocPropInteger(u"big"); }), ::kErrOverflow);
    EXPECT_EQ(m_props.GetDocPropInteger(u"low"), -32768);
}

// "short" has 5 characters, fewer than the 12 that coding alone adds, and "12x45" holds a letter
// that number coding does not produce. Both are written with the plain setter to get past the
// coding. For the number string the test asks only for some error, not a particular one.
TEST_P(CustomProps, ADamagedCodeIsAnErrorNotAValue)
{
    m_props.SetDocPropString(u"@_SPP", u"short");
    m_props.SetDocPropString(u"@#SCX", u"12x45");
    EXPECT_EQ(ErrorOf([&] { m_props.GetDocPropPasswordString(u"@_SPP"); }), E_INVALIDARG);
    EXPECT_NE(ErrorOf([&] { m_props.GetDocPropNumberString(u"@#SCX"); }), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Hosts, CustomProps,
                         ::testing::Combine(::testing::Values(Model::Memory, Model::Ooxml),
                                            ::testing::Values(HostKind::Word, HostKind::Excel, HostKind::PowerPoint)),
                         ModelAndKind);

// Faults the in-memory host injects: a replacement that the host refuses halfway
// keeps the property that was there.
class ReplaceUnderFaults : public ::testing::Test {
protected:
    // The old value is stored before a fault is set, so each test starts from a property that
    // exists.
    ReplaceUnderFaults() : m_doc(Model::Memory, HostKind::Excel)
    {
        m_props.SetDoc(m_doc.Document());
        m_props.SetDocPropString(u"@_SPP", u"coded-old");
    }
    OpenDocument m_doc;
    CZm_DocProps_Custom m_props;
};

TEST_F(ReplaceUnderFaults, ARefusedAddOfAnotherTypePutsTheOldPropertyBack)
{
    // The stored property is a string and a date is asked for, so the replacement needs an Add; a
    // put into the existing property would not meet this fault.
    m_doc.State()->log->FailOn("DocumentProperties.Add", E_OUTOFMEMORY, 0, 1);
    EXPECT_EQ(ErrorOf([&] { m_props.ResetDocProp(u"@_SPP", 3, Variant::Date(1.5), false, Variant(u"")); }),
              E_OUTOFMEMORY);
    EXPECT_EQ(m_props.GetDocPropString(u"@_SPP"), u"coded-old");
}

TEST_F(ReplaceUnderFaults, ARefusedPutOfTheSameTypeKeepsTheOldValue)
{
    // String over string goes through SetValue instead of Add. The fault lasts until StopFailing,
    // after which the same call succeeds.
    m_doc.State()->log->FailOn("DocumentProperty.SetValue", E_OUTOFMEMORY);
    EXPECT_EQ(ErrorOf([&] { m_props.SetDocPropString(u"@_SPP", u"coded-new"); }), E_OUTOFMEMORY);
    EXPECT_EQ(m_props.GetDocPropString(u"@_SPP"), u"coded-old");
    m_doc.State()->log->StopFailing();
    m_props.SetDocPropString(u"@_SPP", u"coded-new");
    EXPECT_EQ(m_props.GetDocPropString(u"@_SPP"), u"coded-new");
}

TEST_F(ReplaceUnderFaults, ALinkedPropertyIsAddedAndTheDocumentSaved)
{
    const int saves = m_doc.State()->workbook->saveCount;
    // With a link and its source given, the empty Variant is accepted, unlike the empty value
    // refused for unlinked properties.
    EXPECT_EQ(m_props.ResetDocProp(u"@_SPP", 4, Variant(), true, Variant(u"Sheet1!A1")), 0);
    EXPECT_EQ(m_doc.State()->workbook->saveCount, saves + 1);
    // The last item is inspected because the linked property is added at the end of the list.
    EXPECT_TRUE(m_doc.State()->workbook->custom.items.back().linkToContent);
}

// Without a document, reads look the same as for a missing property, but a write raises the
// object-not-set error, so that it cannot be lost unnoticed. Binding to an empty document raises
// the same error.
TEST(CustomPropsUnbound, ReadsGiveNothingAndWritesRaise)
{
    CZm_DocProps_Custom props;
    EXPECT_EQ(props.GetDocProp(u"@_SPP").vt(), VT_NULL);
    EXPECT_EQ(props.GetDocPropString(u"@_SPP"), u"");
    EXPECT_EQ(ErrorOf([&] { props.SetDocPropString(u"@_SPP", u"x"); }), kErrObjectNotSet);
    EXPECT_EQ(ErrorOf([&] { props.SetDoc({}); }), kErrObjectNotSet);
    // Refused input is answered before the binding is needed.
    EXPECT_EQ(props.ResetDocProp(u"@_SPP", 9, Variant(u"x"), false, Variant(u"")), kResetDocPropBadType);
}

class BuiltinProps : public ::testing::TestWithParam<Model> {};

TEST_P(BuiltinProps, ReadAndWriteByNameButNeverCreate)
{
    OpenDocument doc(GetParam(), HostKind::Word);
    // SetDocProp does not create properties, so the in-memory host needs a Title before the test
    // can write one.
    if (GetParam() == Model::Memory)
        doc.State()->word->builtin.items.push_back({u"Title", 4, Variant(u"Report"), false, {}});
    CZm_DocProps_Builtin props;
    props.SetDoc(doc.Document());
    EXPECT_TRUE(props.SetDocProp(u"Title", Variant(u"承認済み報告")));
    // Written as "Title" and read as "title": builtin names ignore letter case too.
    EXPECT_EQ(props.GetDocProp(u"title"), Variant(u"承認済み報告"));
    EXPECT_FALSE(props.SetDocProp(u"No such property", Variant(u"x")));
    EXPECT_EQ(props.GetDocProp(u"No such property").vt(), VT_NULL);
    // Unbound: nothing to read or write, and no error.
    CZm_DocProps_Builtin unbound;
    EXPECT_EQ(unbound.GetDocProp(u"Title").vt(), VT_NULL);
    // Differs from the custom class, whose setter raises when unbound: here the caller learns of
    // it only from the false result.
    EXPECT_FALSE(unbound.SetDocProp(u"Title", Variant(u"x")));
}

INSTANTIATE_TEST_SUITE_P(Hosts, BuiltinProps, ::testing::Values(Model::Memory, Model::Ooxml),
                         [](const auto& info) { return std::string(info.param == Model::Memory ? "Memory" : "File"); });

} // namespace
