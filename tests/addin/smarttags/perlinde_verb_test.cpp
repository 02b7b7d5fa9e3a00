// perlinde run --verb on real documents: a stamp name of the user's book
// typed in a .docx or an .xlsx is recognised, and its verb puts the stamp
// there; the recognised text is cleared only where the user asks for it.
#include "tests/addin/perlinde_program.h"

#include "host/object_model/host_object_impl.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/word/word_application.h"
#include "host/ooxml/opc_package.h"
#include "host/smarttags/smart_tag_text_source.h"

namespace {

namespace fs = std::filesystem;

struct VerbCase {
    const char* name;
    const char* file;
    zm::host::HostKind kind;
    const char* stamp;        // a stamp of the user's index, typed in the fixture
    const char* picturePart;  // where the stamp's picture goes
    const char* settings;     // the user settings file
    bool textStays;
};

class PerlindeVerb : public PerlindeProgram, public ::testing::WithParamInterface<VerbCase> {
protected:
    // The text the smart tags see in the saved document.
    static std::u16string TextOf(const fs::path& doc, zm::host::HostKind kind)
    {
        zm::host::ooxml::OoxmlDocumentOpener opener;
        zm::host::OpenRequest request;
        request.path = doc;
        request.kind = kind;
        request.readOnly = true;
        auto app = opener.Open(request);
        std::u16string text;
        ComPtr<zm::host::ISmartTagTextSource> source;
        if (auto w = zm::host::QueryAs<zm::host::word::IApplication>(app))
            source = zm::host::QueryAs<zm::host::ISmartTagTextSource>(w->ActiveDocument());
        else if (auto x = zm::host::QueryAs<zm::host::excel::IApplication>(app))
            source = zm::host::QueryAs<zm::host::ISmartTagTextSource>(x->ActiveWorkbook());
        if (source)
            for (auto& piece : source->SmartTagTexts())
                text += piece.text + u"\n";
        return text;
    }
};

TEST_P(PerlindeVerb, TheVerbOfARecognisedStampNameStampsThere)
{
    const VerbCase& c = GetParam();
    const fs::path doc = Copy(c.file);
    Write(Data() / "#ZmStamp.IDX", std::string("SelectStamp=*\r\n@Stamp=") + c.stamp + ",e1\r\n");
    Write(Data() / "#ZmStamp.USR", c.settings);

    const zmtest::ProgramResult r = Perlinde({"run", doc.string(), "--verb", c.stamp});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("perlinde:"), std::string::npos) << r.output;

    zm::ooxml::OpcPackage package(doc);
    bool pictured = false;
    for (auto& part : package.PartNames())
        if (part.rfind(c.picturePart, 0) == 0 && package.ReadPart(part).find("Perlinde.") != std::string::npos)
            pictured = true;
    EXPECT_TRUE(pictured) << "no stamp picture in " << c.picturePart;
    const bool textThere = TextOf(doc, c.kind).find(zm::text::FromUtf8(c.stamp)) != std::u16string::npos;
    EXPECT_EQ(textThere, c.textStays);
}

TEST_P(PerlindeVerb, AVerbNobodyOffersIsRefusedAndTheDocumentKept)
{
    const VerbCase& c = GetParam();
    const fs::path doc = Copy(c.file);
    const std::string before = Read(doc);
    // Without the stamp in the user's book its name is not recognised.
    const zmtest::ProgramResult r = Perlinde({"run", doc.string(), "--verb", c.stamp});
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("offers the verb"), std::string::npos) << r.output;
    EXPECT_EQ(Read(doc), before);
}

INSTANTIATE_TEST_SUITE_P(Documents, PerlindeVerb, ::testing::Values(
    VerbCase{"Word", "report.docx", zm::host::HostKind::Word, "大阪支社", "word/document.xml", "", true},
    VerbCase{"Excel", "expense.xlsx", zm::host::HostKind::Excel, "承認", "xl/drawings/", "", true},
    VerbCase{"ExcelClearingTheCell", "expense.xlsx", zm::host::HostKind::Excel, "承認", "xl/drawings/",
             "StampActionTargetClear=True\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
