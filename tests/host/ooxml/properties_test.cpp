/*
 * Takes document properties through real Office files: custom ones are set, saved and read back
 * from a second package, and built-in ones are read as found, changed and read again. Each test
 * works on its own copy in a temporary folder, so the fixtures stay as they are. The property
 * objects work on an open package, and the round trips call Save and let that package go before
 * opening the file again. Some checks look beneath the property classes at the XML part itself,
 * with its content type and property ids.
 */
#include "host/ooxml/builtin_properties.h"
#include "host/ooxml/custom_properties.h"
#include "tests/host/ooxml/temp_folder.h"

#include <gtest/gtest.h>

using namespace zm::ooxml;
using zm::ooxml::test::TempFolder;

namespace {

constexpr const char* kCustomRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";

class CustomOn : public ::testing::TestWithParam<const char*> {};

TEST_P(CustomOn, EveryKindRoundTripsThroughTheFile)
{
    TempFolder tmp;
    auto path = tmp.Copy(GetParam());
    // One item of each kind, with values that are easily damaged: the string needs XML escaping,
    // -32768 is the lowest 16-bit number, and 0.1 has no exact binary form, so it must be written
    // with enough digits to compare equal again.
    const std::vector<CustomProperties::Item> items{
        {u"@_SPP", PropertyValue::OfString(u"印鑑&<\"x\">")},
        {u"@_RLD", PropertyValue::OfDate(46374.5)},   // 2026-12-18 12:00 local
        {u"count", PropertyValue::OfNumber(-32768)},
        {u"flag", PropertyValue::OfBool(true)},
        {u"ratio", PropertyValue::OfFloat(0.1)},
    };
    {
        // The block ends the first package's life, so the values compared below can come only from
        // the saved file.
        OpcPackage pkg(path);
        CustomProperties props(pkg);
        for (const auto& i : items)
            props.Set(i.name, i.value);
        pkg.Save();
    }
    OpcPackage pkg(path);
    CustomProperties props(pkg);
    auto all = props.All();
    ASSERT_EQ(all.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(all[i].name, items[i].name);
        EXPECT_EQ(all[i].value, items[i].value) << i;
    }
    EXPECT_EQ(props.Get(u"@_spp"), items[0].value);   // names ignore letter case
    // The part is reachable the way other programs look for it.
    std::string part = pkg.MainPart(kCustomRel);
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(pkg.Types().Of(part), "application/vnd.openxmlformats-officedocument.custom-properties+xml");
    // Ids run without gaps from 2 in the order of setting, here 2 to 6 for five items; 0 and 1 are
    // reserved in property sets.
    int pid = 2;
    for (auto p : pkg.Xml(part).document_element().children()) {
        EXPECT_STREQ(p.attribute("fmtid").value(), "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}");
        EXPECT_EQ(p.attribute("pid").as_int(), pid++);
    }
}

INSTANTIATE_TEST_SUITE_P(Office, CustomOn,
                         ::testing::Values("memo.docx", "report.docx", "expense.xlsx", "expense-lo.xlsx", "slides.pptx"));

TEST(CustomProperties, ReplacingKeepsThePidAndRemovingLeavesTheOthers)
{
    TempFolder tmp;
    auto path = tmp.Copy("report.docx");
    OpcPackage pkg(path);
    CustomProperties props(pkg);
    props.Set(u"a", PropertyValue::OfString(u"1"));
    props.Set(u"b", PropertyValue::OfString(u"2"));
    // Names ignore case, so this replaces "a" in its place, turning a string into a number and
    // keeping pid 2.
    props.Set(u"A", PropertyValue::OfNumber(3));
    EXPECT_TRUE(props.Remove(u"b"));
    EXPECT_FALSE(props.Remove(u"b"));
    // With "b" gone only pid 2 is in use, so "c" gets 3, the number "b" had.
    props.Set(u"c", PropertyValue::OfString(u"4"));
    auto all = props.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].value, PropertyValue::OfNumber(3));
    auto root = pkg.Xml(pkg.MainPart(kCustomRel)).document_element();
    EXPECT_EQ(root.first_child().attribute("pid").as_int(), 2);
    EXPECT_EQ(root.last_child().attribute("pid").as_int(), 3);   // unique among the properties
}

TEST(CustomProperties, AMissingPropertyIsNoneAndAddsNoPart)
{
    TempFolder tmp;
    auto path = tmp.Copy("expense.xlsx");
    OpcPackage pkg(path);
    CustomProperties props(pkg);
    EXPECT_FALSE(props.Get(u"@_SPP").has_value());
    EXPECT_FALSE(props.Remove(u"@_SPP"));
    EXPECT_TRUE(props.All().empty());
    // Reading and removing must not create the part, or merely looking at a document would change
    // it.
    EXPECT_FALSE(pkg.HasPart("docProps/custom.xml"));
}

TEST(BuiltinProperties, ReadWhatOtherProgramsWroteAndWriteBack)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    {
        OpcPackage pkg(path);
        BuiltinProperties props(pkg);
        EXPECT_EQ(props.Get(u"Title"), PropertyValue::OfString(u"稟議書"));
        // Zero counts as a value here, while Company, which the file lacks, gives none.
        EXPECT_EQ(props.Get(u"Total Editing Time"), PropertyValue::OfNumber(0));
        EXPECT_FALSE(props.Get(u"Company").has_value());
        props.Set(u"Company", PropertyValue::OfString(u"Zelmarc"));
        // The quarter is 6:00 in the morning of day 46374, so the time of day has to survive as
        // well as the date.
        props.Set(u"Last Save Time", PropertyValue::OfDate(46374.25));
        props.Set(u"author", PropertyValue::OfString(u"山田"));
        pkg.Save();
    }
    OpcPackage pkg(path);
    BuiltinProperties props(pkg);
    EXPECT_EQ(props.Get(u"Company"), PropertyValue::OfString(u"Zelmarc"));
    EXPECT_EQ(props.Get(u"Last Save Time"), PropertyValue::OfDate(46374.25));
    EXPECT_EQ(props.Get(u"Author"), PropertyValue::OfString(u"山田"));
    EXPECT_FALSE(BuiltinProperties::KindOf(u"No such").has_value());
}

} // namespace
