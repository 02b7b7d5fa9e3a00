// Stamped files as an office suite sees them: converted headless to flat ODF and PDF.
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "host/object_model/word/word_application.h"
#include "host/ooxml/custom_properties.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "platform/text/utf.h"
#include "host/ooxml/excel_workbook.h"
#include "host/ooxml/powerpoint_presentation.h"
#include "host/ooxml/word_document.h"
#include "tests/host/ooxml/temp_folder.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zm::ooxml;
using zm::ooxml::test::TempFolder;

namespace {

// Converts with the office suite; answers its exit status (-1 when it did not finish).
int Convert(const std::string& office, const std::filesystem::path& file, const std::string& to,
            const std::filesystem::path& outDir, const std::filesystem::path& profile)
{
    // The time limit turns a conversion that hangs into a status the tests reject, instead of a
    // test run that never ends.
    return zmtest::RunProgram(zmtest::OfficeConvertArgs(office, profile, to, outDir, file), std::chrono::minutes(3))
        .exitCode;
}

// Fixtures are looked up under the folder the build names in ZM_OFFICE_DATA, so the tests do not
// depend on the working directory.
std::filesystem::path Data(const char* name)
{
    return std::filesystem::path(ZM_OFFICE_DATA) / name;
}

// One row of the parameter table. The label does two jobs: it becomes the suffix of the test's
// name, so it must be unique and made of characters gtest accepts there, and the test compares it
// with "word" to decide on the extra round trip.
struct Stamped {
    const char* label;
    const char* fixture;
    const char* flat;       // flat ODF filter extension
    // Changes the open package but does not save it; the test adds its properties to the same
    // package and then saves once.
    void (*stamp)(OpcPackage&);
    const char* protection; // what the flat file shows of the protection, "" for none
};

void StampWord(OpcPackage& pkg)
{
    WordDocument doc(pkg);
    PictureShape s = doc.AddFloatingPicture(PictureFile(Data("seal-96.png")));
    // The test searches for this text as one literal for every row, so the three stamp functions
    // must use the same string. Its non-ASCII end also shows that the text survives the change
    // between UTF-16 and UTF-8.
    s.SetAlternativeText(u"Perlinde.dom.yamada.承認");
    s.SetBehindText(true);
    // Type 1 is what the test later finds in the file as w:edit="comments" and reads back from
    // ProtectionType. The password must match the one given to Unprotect there.
    doc.Protect(1, u"Stamp.pw");
}

void StampExcel(OpcPackage& pkg)
{
    ExcelWorkbook wb(pkg);
    // Measures the merged area around the active cell, not the cell alone, so the picture starts
    // at the corner of the whole merged block.
    SheetGeometry g = wb.Geometry(0, wb.MergeArea(0, wb.ActiveCell(0)));
    PictureShape s = wb.AddPicture(0, PictureFile(Data("seal-96.png")), g.left, g.top);
    s.SetAlternativeText(u"Perlinde.dom.yamada.承認");
    wb.Protect(0, u"Quiet.Morning7");
}

void StampSlides(OpcPackage& pkg)
{
    PowerPointPresentation pres(pkg);
    PictureShape s = pres.AddPicture(1, PictureFile(Data("seal-96.png")), 0, 0);
    s.SetAlternativeText(u"Perlinde.dom.yamada.承認");
}

class Interop : public ::testing::TestWithParam<Stamped> {};

TEST_P(Interop, TheOfficeSuiteSeesPictureDescriptionPropertiesAndProtection)
{
    auto office = zmtest::FindOffice();
    // A machine without the suite skips the test, so a missing program is not reported as a broken
    // file.
    if (!office)
        GTEST_SKIP() << "no office suite installed";
    TempFolder tmp;
    // Only the presence of ZM_KEEP counts, not its value: ZM_KEEP=0 calls Keep as well.
    if (std::getenv("ZM_KEEP")) tmp.Keep();
    // The copy gets a fixed stem because the converter names its output after its input: memo.docx
    // becomes stamped.docx, then stamped.fodt and stamped.pdf, which are the names read below.
    auto path = tmp.Copy(GetParam().fixture, std::string("stamped") + std::filesystem::path(GetParam().fixture).extension().string());
    {
        // The inner block closes the package before another process reads the file.
        OpcPackage pkg(path);
        GetParam().stamp(pkg);
        CustomProperties props(pkg);
        props.Set(u"@_SPP", PropertyValue::OfString(u"coded"));
        props.Set(u"@#SCX", PropertyValue::OfString(u"1"));
        props.Set(u"@_RLD", PropertyValue::OfDate(46374.5));
        pkg.Save();
    }
    auto out = tmp.Path() / "out";
    std::filesystem::create_directories(out);
    // A failed conversion leaves nothing worth inspecting, so this stops the test. The conversions
    // run one after the other and share a profile folder inside the temp folder.
    ASSERT_EQ(Convert(*office, path, GetParam().flat, out, tmp.Path() / "profile"), 0);
    ASSERT_EQ(Convert(*office, path, "pdf", out, tmp.Path() / "profile"), 0);

    // Flat ODF keeps content, pictures and metadata in a single XML file, so plain text searches
    // can reach them without unpacking an archive.
    std::string flat = TempFolder::Bytes(out / (std::string("stamped.") + GetParam().flat));
    ASSERT_FALSE(flat.empty());
    EXPECT_NE(flat.find("<svg:desc>Perlinde.dom.yamada.承認</svg:desc>"), std::string::npos);
    EXPECT_NE(flat.find("<office:binary-data>"), std::string::npos);   // the picture itself
    EXPECT_NE(flat.find("meta:name=\"@_SPP\">coded<"), std::string::npos);
    EXPECT_NE(flat.find("meta:name=\"@#SCX\">1<"), std::string::npos);
    // Checks that the property arrives as a date; the value itself is not compared.
    EXPECT_NE(flat.find("meta:name=\"@_RLD\" meta:value-type=\"date\""), std::string::npos);
    if (*GetParam().protection) {
        EXPECT_NE(flat.find(GetParam().protection), std::string::npos);
    }
    if (std::string(GetParam().label) == "word") {
        // The suite shows no comments-only protection, but keeps it, password hash included.
        auto again = tmp.Path() / "again";
        std::filesystem::create_directories(again);
        ASSERT_EQ(Convert(*office, path, "docx:MS Word 2007 XML", again, tmp.Path() / "profile"), 0);
        OpcPackage mine(path), theirs(again / "stamped.docx");
        // pugixml answers a missing node with empty attributes instead of failing, so the edit and
        // enforcement checks below also prove that the suite wrote the element.
        auto p = mine.Xml("word/settings.xml").select_node("//w:documentProtection").node();
        auto q = theirs.Xml("word/settings.xml").select_node("//w:documentProtection").node();
        EXPECT_STREQ(q.attribute("w:edit").value(), "comments");
        EXPECT_STREQ(q.attribute("w:enforcement").value(), "1");
        EXPECT_STREQ(q.attribute("w:hash").value(), p.attribute("w:hash").value());
        EXPECT_STREQ(q.attribute("w:salt").value(), p.attribute("w:salt").value());
        EXPECT_EQ(WordDocument(theirs).ProtectionType(), 1);
        // With hash and salt carried over unchanged, the password set before the conversion must
        // still open the converted file.
        EXPECT_TRUE(WordDocument(theirs).Unprotect(u"Stamp.pw"));
    }
    std::string pdf = TempFolder::Bytes(out / "stamped.pdf");
    // Every PDF starts with this marker; the image entry searched for next shows that the stamp
    // was drawn as a picture.
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Subtype/Image"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Interop,
    ::testing::Values(Stamped{"word", "memo.docx", "fodt", StampWord, ""},
                      Stamped{"excel", "expense.xlsx", "fods", StampExcel, "table:protected=\"true\""},
                      Stamped{"powerpoint", "slides.pptx", "fodp", StampSlides, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The same through the object model, the way the add-in's host operations place a stamp.
class InteropThroughTheObjectModel : public ::testing::TestWithParam<zm::host::HostKind> {};

TEST_P(InteropThroughTheObjectModel, StampedFilesOpenWithTheStampAndItsProperties)
{
    using namespace zm::host;
    auto office = zmtest::FindOffice();
    if (!office)
        GTEST_SKIP() << "no office suite installed";
    TempFolder tmp;
    const char* fixture = GetParam() == HostKind::Word ? "report.docx" : GetParam() == HostKind::Excel ? "expense-lo.xlsx" : "slides.pptx";
    const char* flatExt = GetParam() == HostKind::Word ? "fodt" : GetParam() == HostKind::Excel ? "fods" : "fodp";
    auto path = tmp.Copy(fixture, std::string("om") + std::filesystem::path(fixture).extension().string());
    std::u16string seal = zm::text::FromUtf8(Data("seal-96.png").string());
    {
        // The application and the objects taken from it live in this block, so they are released
        // before the suite opens the saved file.
        OpenRequest request;
        request.path = path;
        request.kind = GetParam();
        auto app = zm::host::ooxml::OoxmlDocumentOpener().Open(request);
        ComPtr<IShape> shape;
        ComPtr<IHostDocument> doc;
        // QueryAs gives an empty pointer when the application lacks the interface, so the first
        // match tells the host. The last branch needs no test because the parameters name just
        // three kinds.
        if (auto w = QueryAs<word::IApplication>(app)) {
            auto s = w->ActiveDocument()->Shapes()->AddPicture(seal, false, true, {}, {}, {}, {},
                                                               ComPtr<IDispatch>(w->Selection()->Range()));
            // Selects the new shape and takes it up again as the selection's ShapeRange, so the
            // edits that follow run through the range.
            s->Select();
            shape = w->Selection()->ShapeRange();
            shape->SetRotation(15);
            shape->ZOrder(msoSendBehindText);
            doc = w->ActiveDocument();
        } else if (auto x = QueryAs<excel::IApplication>(app)) {
            auto area = x->ActiveCell()->MergeArea();
            shape = x->ActiveSheet()->Shapes()->AddPicture(seal, false, true, area->Left(), area->Top(), 100, 100);
            // Scaling by 1 relative to the original size undoes the 100 by 100 given above and
            // brings back the picture's own size.
            shape->ScaleHeight(1, true);
            shape->ScaleWidth(1, true);
            shape->SetLockAspectRatio(true);
            x->ActiveSheet()->Protect(u"pw", true, true, true);
            doc = x->ActiveWorkbook();
        } else {
            auto p = QueryAs<powerpoint::IApplication>(app);
            shape = p->ActiveWindow()->Selection()->SlideRange()->Shapes()->AddPicture(seal, false, true, 0, 0, -1, -1);
            // Slides refuse msoSendBehindText, so the stamp goes to the back of the drawing order
            // instead.
            shape->ZOrder(msoSendToBack);
            doc = p->ActivePresentation();
        }
        // These edits are common to the three hosts. In the spreadsheet they come after Protect,
        // so the test also needs them to succeed on a protected sheet.
        shape->SetAlternativeText(u"Perlinde.dom.yamada.承認");
        shape->PictureFormat()->SetTransparentBackground(msoTrue);
        shape->PictureFormat()->SetTransparencyColor(0xFFFFFF);
        shape->Fill()->SetVisible(msoFalse);
        doc->CustomDocumentProperties()->Add(u"@#SCX", false, msoPropertyTypeString, Variant(u"1"));
        doc->Save();
    }
    auto out = tmp.Path() / "out";
    std::filesystem::create_directories(out);
    ASSERT_EQ(Convert(*office, path, flatExt, out, tmp.Path() / "profile"), 0);
    std::string flat = TempFolder::Bytes(out / (std::string("om.") + flatExt));
    EXPECT_NE(flat.find("<svg:desc>Perlinde.dom.yamada.承認</svg:desc>"), std::string::npos);
    EXPECT_NE(flat.find("meta:name=\"@#SCX\">1<"), std::string::npos);
    // The spreadsheet branch is the one that protects anything, so the other kinds have no
    // protection to look for.
    if (GetParam() == HostKind::Excel) {
        EXPECT_NE(flat.find("table:protected=\"true\""), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InteropThroughTheObjectModel,
                         ::testing::Values(zm::host::HostKind::Word, zm::host::HostKind::Excel,
                                           zm::host::HostKind::PowerPoint));

} // namespace
