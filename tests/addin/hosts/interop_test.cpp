// Files stamped through the host operation classes, as the office suite sees them:
// the stamp picture with its key, and the protection the class set.
#include "addin/hosts/CZmStampOpeExcel.h"
#include "addin/hosts/CZmStampOpePowerPoint.h"
#include "addin/hosts/CZmStampOpeWord.h"
#include "tests/addin/hosts/ope_fixture.h"
#include "tests/support/run_program.h"

#include <chrono>
#include <functional>

using namespace zm::host;
using namespace zmtest;

namespace {

// With an office suite installed, each case copies a fixture, stamps it through one host's
// operation class, saves it, and has the suite convert the result to a flat ODF file that can be
// searched as text. A table row joins the host kind with the factory for its class, the output
// filter and the protection text to look for. The save must come before the conversion, since the
// converter reads the file from disk.
struct InteropCase {
    const char* label;
    const char* fixture;
    HostKind kind;
    const char* flat;   // flat ODF filter extension
    std::function<std::unique_ptr<IZmStampOpe>()> make;
    const char* protection;   // what the flat file shows of the protection, "" for none
};

class StampedThroughTheClasses : public ::testing::TestWithParam<InteropCase> {};

TEST_P(StampedThroughTheClasses, OpenInTheOfficeSuiteWithTheStamp)
{
    auto office = FindOffice();
    if (!office)
        GTEST_SKIP() << "no office suite installed";
    const auto& c = GetParam();
    zm::ooxml::test::TempFolder tmp;
    // The copy is renamed, so report.docx becomes stamped.docx and the converted file is found
    // later as stamped.fodt.
    auto path = tmp.Copy(c.fixture, std::string("stamped") + std::filesystem::path(c.fixture).extension().string());
    {
        OpenRequest request;
        request.path = path;
        request.kind = c.kind;
        if (c.kind == HostKind::Word)
            request.place.selectionStart = request.place.selectionEnd = 0;
        if (c.kind == HostKind::Excel)
            request.place.cell = u"F4";
        auto app = ooxml::OoxmlDocumentOpener().Open(request);
        FakeOpeSite site;
        site.rotation = 10;
        site.behindText = true;
        auto ope = c.make();
        ope->Setup(app, &site);
        ASSERT_TRUE(ope->DoStamp(Seal(), kKey));
        // The workbook is protected through LockRow, which answers the row it locked; the other
        // hosts go through Protect.
        if (c.kind == HostKind::Excel) {
            EXPECT_EQ(ope->LockRow(), 4);   // the active cell F4
        } else {
            ope->Protect(u"Stamp.pw");
        }
        ope->DocumentObject()->Save();
    }
    auto out = tmp.Path() / "out";
    std::filesystem::create_directories(out);
    // The suite runs on a profile inside the temporary folder and gets three minutes; a non-zero
    // exit code ends the test before the output is read.
    ASSERT_EQ(RunProgram(OfficeConvertArgs(*office, tmp.Path() / "profile", c.flat, out, path), std::chrono::minutes(3))
                  .exitCode,
              0);
    std::string flat = zm::ooxml::test::TempFolder::Bytes(out / (std::string("stamped.") + c.flat));
    ASSERT_FALSE(flat.empty());
    // The key given to DoStamp comes back as the picture's description, in UTF-8 here while kKey
    // is UTF-16.
    EXPECT_NE(flat.find("<svg:desc>Perlinde.dom.yamada.承認</svg:desc>"), std::string::npos);
    EXPECT_NE(flat.find("<office:binary-data>"), std::string::npos);
    // A null first character means the case has no protection text, and the search is left out.
    if (*c.protection) {
        EXPECT_NE(flat.find(c.protection), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StampedThroughTheClasses,
    ::testing::Values(
        InteropCase{"word", "report.docx", HostKind::Word, "fodt", [] { return std::make_unique<CZmStampOpeWord>(); }, ""},
        InteropCase{"excel", "expense-lo.xlsx", HostKind::Excel, "fods",
                    [] { return std::make_unique<CZmStampOpeExcel>(); }, "table:protected=\"true\""},
        InteropCase{"powerpoint", "slides.pptx", HostKind::PowerPoint, "fodp",
                    [] { return std::make_unique<CZmStampOpePowerPoint>(); }, ""}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
