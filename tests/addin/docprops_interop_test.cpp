// Files the add-in wrote properties into open in the office suite, which shows the
// custom properties (File > Properties > Custom) with their types and values.
#include "addin/CZm_DocProps_Custom.h"
#include "addin/approval_stamp_records.h"
#include "tests/addin/open_document.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zm::host;
using zmtest::Model;
using zmtest::OpenDocument;

namespace {

// Writes custom properties of several types and one approval record through the add-in, saves,
// lets the office suite convert the file to flat ODF XML, and looks the properties up in that
// text. Each Kind pairs a host with the extension that names both the conversion filter and the
// output file. The order matters: the conversion reads what Save left on disk, so writing and
// saving come first. Without an installed suite the test skips.
struct Kind {
    HostKind kind;
    const char* flat;   // flat ODF filter extension
};

// The type and text of a custom property as the suite writes it ("string" where it
// leaves the type out); "missing" when it shows no such property.
std::pair<std::string, std::string> UserDefined(const std::string& flat, const std::string& name)
{
    // The closing quote is part of the search text, so looking for "count" cannot hit a longer
    // name such as "count2".
    const std::string open = "<meta:user-defined meta:name=\"" + name + "\"";
    const std::size_t at = flat.find(open);
    if (at == std::string::npos)
        return {"missing", ""};
    // A second element of the same name means a replacement left the old property behind. "twice"
    // equals no real type, so the caller's comparison fails with a telling value.
    if (flat.find(open, at + 1) != std::string::npos)
        return {"twice", ""};
    const std::size_t end = flat.find('>', at);
    const std::string attributes = flat.substr(at + open.size(), end - at - open.size());
    std::string type = "string";
    // 17 is the length of meta:value-type=" including its quote, so the type starts there and runs
    // to the next quote. Searching only this element's attributes keeps a later property's type
    // from being picked up.
    if (auto t = attributes.find("meta:value-type=\""); t != std::string::npos)
        type = attributes.substr(t + 17, attributes.find('"', t + 17) - t - 17);
    const std::size_t close = flat.find("</meta:user-defined>", end);
    return {type, flat.substr(end + 1, close - end - 1)};
}

using Shown = std::pair<std::string, std::string>;

class PropertiesInTheOfficeSuite : public ::testing::TestWithParam<Kind> {};

TEST_P(PropertiesInTheOfficeSuite, ShowsEveryPropertyTheAddInWrote)
{
    auto office = zmtest::FindOffice();
    if (!office)
        GTEST_SKIP() << "no office suite installed";
    OpenDocument doc(Model::Ooxml, GetParam().kind);
    if (std::getenv("ZM_KEEP")) doc.Folder().Keep();
    {
        CZm_DocProps_Custom props;
        props.SetDoc(doc.Document());
        props.SetDocPropPasswordString(u"@_SPP", u"Stamp.pw");
        // Dates count days from 1899-12-30: 46374 is 18 December 2026 and the half day is noon,
        // hence the 2026-12-18T12:00:00 expected below.
        props.ResetDocProp(u"@_RLD", 3, Variant::Date(46374.5), false, Variant(u""));
        props.ResetDocProp(u"count", 1, Variant(std::int32_t{42}), false, Variant(u""));
        props.ResetDocProp(u"approved", 2, Variant(true), false, Variant(u""));
        props.ResetDocProp(u"ratio", 5, Variant(2.5), false, Variant(u""));
        props.SetDocPropString(u"note", u"承認済み");
        // Replaced in place and across types: still one property each.
        props.SetDocPropString(u"note", u"承認済み2");
        props.ResetDocProp(u"count", 1, Variant(std::int32_t{43}), false, Variant(u""));
        ApprovalStampRecords(props).Append({u"doc", u"2026.12.19 09:05:03", u"承認", 2, u"yamada", u"ZELMARC",
                                            u"PC-01", u"", u"1025", u""});
        doc.Document()->Save();
    }
    const auto out = doc.Folder().Path() / "out";
    std::filesystem::create_directories(out);
    const auto profile = doc.Folder().Path() / "profile";
    ASSERT_EQ(zmtest::RunProgram(zmtest::OfficeConvertArgs(*office, profile, GetParam().flat, out, doc.Path()),
                                 std::chrono::minutes(3))
                  .exitCode,
              0);
    // The converted file keeps the document's stem and takes the flat extension.
    const std::string flat = zm::ooxml::test::TempFolder::Bytes(
        out / (doc.Path().stem().string() + "." + GetParam().flat));
    ASSERT_FALSE(flat.empty());
    // Only the type is compared, since the stored text is the coded form of the password.
    EXPECT_EQ(UserDefined(flat, "@_SPP").first, "string");
    EXPECT_EQ(UserDefined(flat, "@_RLD"), Shown("date", "2026-12-18T12:00:00"));
    // An integer property arrives as ODF's float type, and 43 shows that the second write won over
    // 42.
    EXPECT_EQ(UserDefined(flat, "count"), Shown("float", "43"));
    EXPECT_EQ(UserDefined(flat, "approved"), Shown("boolean", "true"));
    EXPECT_EQ(UserDefined(flat, "ratio"), Shown("float", "2.5"));
    EXPECT_EQ(UserDefined(flat, "note"), Shown("string", "承認済み2"));
    // None of these names is set directly above; they come from the appended approval record.
    for (const char* name : {"@#SCX", "@#SDM", "@#SDC1", "@#SNM1", "@#SII1", "@#IDB1"})
        EXPECT_EQ(UserDefined(flat, name).first, "string") << name;
    // The plain password appears nowhere in the file.
    EXPECT_EQ(flat.find("Stamp.pw"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropertiesInTheOfficeSuite,
                         ::testing::Values(Kind{HostKind::Word, "fodt"}, Kind{HostKind::Excel, "fods"},
                                           Kind{HostKind::PowerPoint, "fodp"}),
                         [](const auto& info) { return std::string(info.param.flat); });

} // namespace
