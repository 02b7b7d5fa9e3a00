/*
 * Checks that pictures, protection, text positions and layout are read from and written to Word,
 * Excel and PowerPoint packages correctly. A test copies a sample into a TempFolder, opens it as
 * an OpcPackage and hands that package to the document object, which works on the package's XML
 * parts. Tests of stored results edit and Save in an inner block, then open the same path again,
 * so their final checks see what was written and not what was still in memory. Other tests plant
 * XML through XmlToChange and expect the document object to notice it without a save. Positions
 * count from 1 for paragraphs, slides, rows and columns, but sheet indexes count from 0.
 */
#include "host/ooxml/custom_properties.h"
#include "host/ooxml/excel_workbook.h"
#include "host/ooxml/package_error.h"
#include "host/ooxml/password_hash.h"
#include "host/ooxml/powerpoint_presentation.h"
#include "host/ooxml/word_document.h"
#include "platform/text/utf.h"
#include "tests/host/ooxml/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace zm::ooxml;
using zm::ooxml::test::TempFolder;

namespace {

// ZM_OFFICE_DATA has to come from the build as a path or string. Tests that save work on a
// TempFolder copy, so the samples under this folder stay unchanged between runs.
std::filesystem::path Data(const char* name)
{
    return std::filesystem::path(ZM_OFFICE_DATA) / name;
}

struct SizeCase {
    const char* file;
    PictureFile::Format format;
    // Expected size in EMU, 914400 to the inch.
    std::int64_t cx, cy;
};

class NativeSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(NativeSize, ComesFromTheFilesResolutionOr96Dpi)
{
    PictureFile p(Data(GetParam().file));
    EXPECT_EQ(p.Kind(), GetParam().format);
    EXPECT_EQ(p.WidthEmu(), GetParam().cx);
    EXPECT_EQ(p.HeightEmu(), GetParam().cy);
}

// At 96 dpi one pixel is 914400 / 96 = 9525 EMU, so the 10 by 5 bitmap must give 95250 by 47625.
// The 192 dpi case has 4762.5 EMU to the pixel, so code that ignored the stored resolution would
// report twice the expected size.
INSTANTIATE_TEST_SUITE_P(Pictures, NativeSize,
                         ::testing::Values(SizeCase{"seal-96.png", PictureFile::Format::Png, 914400, 457200},
                                           SizeCase{"seal-192dpi.png", PictureFile::Format::Png, 457200, 228600},
                                           SizeCase{"seal-10x5.bmp", PictureFile::Format::Bmp, 95250, 47625},
                                           SizeCase{"seal-frame.emf", PictureFile::Format::Emf, 914400, 457200}));

TEST(PictureFile, SomethingElseIsRefused)
{
    // Four bytes of another format must end in PackageError, not in a read past the end of the
    // data.
    EXPECT_THROW(PictureFile(std::string("GIF8"), "x.gif"), PackageError);
    // The content decides, not the name: 100 filler bytes are refused although the name ends in
    // .png.
    EXPECT_THROW(PictureFile(std::string(100, 'x'), "x.png"), PackageError);
    // A file that can't be opened is reported with the same exception type as bad content, so
    // callers need only one handler.
    EXPECT_THROW(PictureFile(Data("missing.png")), PackageError);
}

// ---- Word

struct WordPlacement {
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* label;
    // A default-constructed selection stands for the end of the document.
    WordSelection selection;
    int paragraph;   // where the picture must end up (1-based), 0 = last
};

class WordPictures : public ::testing::TestWithParam<WordPlacement> {};

TEST_P(WordPictures, InlineGoesIntoANewRunOfTheSelectedParagraph)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    // Declared outside the block because the expected paragraph is worked out after the reopening.
    // The count taken before the insertion is still right then, as the picture joins an existing
    // paragraph and adds none.
    int count = 0;
    {
        OpcPackage pkg(path);
        WordDocument doc(pkg);
        count = doc.ParagraphCount();
        doc.Select(GetParam().selection);
        PictureShape s = doc.AddInlinePicture(PictureFile(Data("seal-96.png")));
        // The non-ASCII characters show that the text survives the way from UTF-16 into the XML
        // and back.
        s.SetAlternativeText(u"Perlinde.dom.user.承認");
        pkg.Save();
    }
    OpcPackage pkg(path);
    WordDocument doc(pkg);
    auto inl = doc.InlineShapes();
    // Has to stop the test on failure, since the lines below index the first element.
    ASSERT_EQ(inl.size(), 1u);
    EXPECT_EQ(inl[0].AlternativeText(), u"Perlinde.dom.user.承認");
    // The picture is 914400 by 457200 EMU; at 12700 EMU to the point that makes 72 by 36.
    EXPECT_FLOAT_EQ(inl[0].Width(), 72);
    EXPECT_FLOAT_EQ(inl[0].Height(), 36);
    // Going up from the inline frame, the three parents are the drawing, its run and the
    // paragraph.
    pugi::xml_node para = inl[0].Frame().parent().parent().parent();
    EXPECT_EQ(std::string(para.name()), "w:p");
    int want = GetParam().paragraph ? GetParam().paragraph : count;
    auto paras = pkg.Xml(doc.MainPart()).select_nodes("//w:body//w:p");
    // The wanted number counts from 1 and the node set from 0. pugixml compares nodes by identity,
    // not by content, so both sides must come from the same loaded tree.
    EXPECT_EQ(paras[static_cast<std::size_t>(want - 1)].node(), para);
    // The picture's part, its relationship and its content type are in place.
    std::string rel = inl[0].Frame().select_node(".//a:blip").node().attribute("r:embed").value();
    // Relationships takes a mutable document while Xml returns a const one. The cast is only for
    // the lookup; a real change has to go through XmlToChange.
    auto target = Relationships(const_cast<pugi::xml_document&>(pkg.Xml("word/_rels/document.xml.rels")), doc.MainPart()).FindById(rel);
    ASSERT_TRUE(target.has_value());
    // The stored target is relative to the main part, so it must be resolved to a full part name
    // before ReadPart and Types can use it.
    std::string media = Relationships::Resolve(doc.MainPart(), target->target);
    EXPECT_EQ(pkg.ReadPart(media), PictureFile(Data("seal-96.png")).Bytes());
    EXPECT_EQ(pkg.Types().Of(media), "image/png");
}

INSTANTIATE_TEST_SUITE_P(Selections, WordPictures,
                         ::testing::Values(WordPlacement{"end", {}, 0},
                                           WordPlacement{"second", {WordSelection::Kind::Paragraph, 2, {}}, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WordDocument, SelectionsThatAreNotThereAreRefused)
{
    TempFolder tmp;
    OpcPackage pkg(tmp.Copy("memo.docx"));
    WordDocument doc(pkg);
    // Paragraphs count from 1, so 0 and count + 1 are the nearest invalid numbers on either side.
    EXPECT_THROW(doc.Select({WordSelection::Kind::Paragraph, 0, {}}), PackageError);
    EXPECT_THROW(doc.Select({WordSelection::Kind::Paragraph, doc.ParagraphCount() + 1, {}}), PackageError);
    EXPECT_THROW(doc.Select({WordSelection::Kind::Bookmark, 0, "nowhere"}), PackageError);
}

// Any name Word allows, quotes too.
TEST(WordDocument, ABookmarkSelectsTheSpotAfterItsStart)
{
    TempFolder tmp;
    auto path = tmp.Copy("report.docx");
    OpcPackage pkg(path);
    WordDocument doc(pkg);
    // The bookmark exists only in memory, added after doc was built, so Select must search the
    // current tree and not a list made at construction.
    auto& xml = pkg.XmlToChange(doc.MainPart());
    pugi::xml_node p2 = xml.select_nodes("//w:body/w:p")[1].node();
    pugi::xml_node b = p2.prepend_child("w:bookmarkStart");
    b.append_attribute("w:id") = "7";
    // An XPath 1.0 string literal can't contain both kinds of quote, so a lookup that pastes the
    // name into a query would fail on this one.
    b.append_attribute("w:name") = "Jo's \"seal\"";
    doc.Select({WordSelection::Kind::Bookmark, 0, "Jo's \"seal\""});
    PictureShape s = doc.AddInlinePicture(PictureFile(Data("seal-10x5.bmp")));
    // Two parents above the frame is the new run. It must directly follow the bookmark start,
    // ahead of the text the paragraph already had.
    EXPECT_EQ(s.Frame().parent().parent().previous_sibling(), b);
    EXPECT_EQ(pkg.Types().Of("word/media/perlinde1.bmp"), "image/bmp");
}

TEST(WordDocument, ParagraphsAndBookmarksNameTextPositions)
{
    TempFolder tmp;
    OpcPackage pkg(tmp.Copy("report.docx"));
    WordDocument doc(pkg);
    std::u16string text = doc.MainText();
    // In the main text a carriage return ends a paragraph, so the first one marks the end of
    // paragraph 1.
    std::size_t firstMark = text.find(u'\r');
    pugi::xml_node p2 = pkg.XmlToChange(doc.MainPart()).select_nodes("//w:body/w:p")[1].node();
    pugi::xml_node run = p2.child("w:r");
    // Calls on a null pugixml node quietly do nothing, so without this stop a sample lacking a run
    // would fail later with misleading offsets.
    ASSERT_TRUE(run);
    pugi::xml_node b = p2.insert_child_after("w:bookmarkStart", run);
    b.append_attribute("w:id") = "1";
    b.append_attribute("w:name") = "After";
    // Converted from UTF-8 first, so that the length is in the same units as the offsets into
    // MainText; a byte count would be too large for non-ASCII text.
    std::size_t runLength = zm::text::FromUtf8(run.child("w:t").text().get()).size();
    EXPECT_EQ(doc.OffsetOf({WordSelection::Kind::Paragraph, 1, {}}), static_cast<int>(firstMark));
    // The 1 skips the first paragraph's mark. With that mark at 5 and a run of 3 units, the
    // bookmark would lie at 5 + 1 + 3 = 9.
    EXPECT_EQ(doc.OffsetOf({WordSelection::Kind::Bookmark, 0, "After"}), static_cast<int>(firstMark + 1 + runLength));
    // The default selection lies before the final paragraph mark, not after it: a text of 6 units
    // gives 5.
    EXPECT_EQ(doc.OffsetOf({}), static_cast<int>(text.size()) - 1);
    // An unknown name with an apostrophe must give the ordinary PackageError, not a query syntax
    // error.
    EXPECT_THROW(doc.OffsetOf({WordSelection::Kind::Bookmark, 0, "it's"}), PackageError);
}

TEST(WordDocument, FloatingPicturesAreShapesWithUniqueIdsRotationTransparencyAndZOrder)
{
    TempFolder tmp;
    auto path = tmp.Copy("report.docx");
    {
        OpcPackage pkg(path);
        WordDocument doc(pkg);
        PictureShape a = doc.AddFloatingPicture(PictureFile(Data("seal-frame.emf")));
        PictureShape b = doc.AddFloatingPicture(PictureFile(Data("seal-96.png")));
        // Rotation is read back within a full turn, so -30 returns as 330.
        b.SetRotation(-30);
        b.SetBehindText(true);
        // The mask leaves 0x0000FF. Red is the low byte of this colour value, whereas the XML
        // writes red first, hence FF0000 in the check on the saved file.
        b.SetTransparentColor(0x00FFFFFF & 0x0000FF);   // red
        b.SetFillVisible(false);
        b.SetAlternativeText(u"key");
        EXPECT_NE(a.Id(), b.Id());
        pkg.Save();
    }
    OpcPackage pkg(path);
    WordDocument doc(pkg);
    auto shapes = doc.Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_TRUE(doc.InlineShapes().empty());
    EXPECT_FALSE(shapes[0].BehindText());
    EXPECT_TRUE(shapes[1].BehindText());
    EXPECT_FLOAT_EQ(shapes[1].Rotation(), 330);
    EXPECT_EQ(shapes[1].TransparentColor(), 0x0000FFu);
    EXPECT_FALSE(shapes[1].FillVisible());
    EXPECT_TRUE(shapes[0].FillVisible());
    EXPECT_EQ(shapes[1].AlternativeText(), u"key");
    EXPECT_STREQ(shapes[1].Frame().select_node(".//a:clrChange/a:clrFrom/a:srgbClr").node().attribute("val").value(), "FF0000");
    // The later picture keeps the higher stacking value even though it was sent behind the text:
    // that flag and the order among the pictures are separate.
    EXPECT_GT(shapes[1].Frame().attribute("relativeHeight").as_llong(), shapes[0].Frame().attribute("relativeHeight").as_llong());
}

TEST(WordDocument, ProtectionForCommentsWithAVerifiedPassword)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    {
        OpcPackage pkg(path);
        WordDocument doc(pkg);
        EXPECT_EQ(doc.ProtectionType(), -1);
        // With no protection in place there is nothing to remove, and the result is false rather
        // than an exception.
        EXPECT_FALSE(doc.Unprotect(u"x"));
        EXPECT_TRUE(doc.Protect(1, u"Stamp.pw"));
        // A refused second call must leave the first password in force, which the Unprotect calls
        // after the reopening confirm.
        EXPECT_FALSE(doc.Protect(1, u"other"));   // already protected
        pkg.Save();
    }
    OpcPackage pkg(path);
    WordDocument doc(pkg);
    EXPECT_EQ(doc.ProtectionType(), 1);
    pugi::xml_node p = pkg.Xml("word/settings.xml").select_node("//w:documentProtection").node();
    EXPECT_STREQ(p.attribute("w:edit").value(), "comments");
    EXPECT_STREQ(p.attribute("w:enforcement").value(), "1");
    EXPECT_STREQ(p.attribute("w:cryptAlgorithmSid").value(), "14");   // SHA-512
    EXPECT_STREQ(p.attribute("w:cryptSpinCount").value(), "100000");
    EXPECT_EQ(PasswordHash::FromBase64(p.attribute("w:salt").value()).size(), 16u);
    // The schema puts it after the zoom and before the tab stops.
    EXPECT_STREQ(p.previous_sibling().name(), "w:zoom");
    // Passwords are case-sensitive, and a failed attempt must leave the protection as it was.
    EXPECT_FALSE(doc.Unprotect(u"stamp.pw"));
    EXPECT_EQ(doc.ProtectionType(), 1);
    EXPECT_TRUE(doc.Unprotect(u"Stamp.pw"));
    EXPECT_EQ(doc.ProtectionType(), -1);
}

TEST(WordDocument, ProtectionByAlgorithmNameOpensToo)
{
    TempFolder tmp;
    OpcPackage pkg(tmp.Copy("memo.docx"));
    WordDocument doc(pkg);
    pugi::xml_node settings = pkg.XmlToChange("word/settings.xml").document_element();
    pugi::xml_node p = settings.append_child("w:documentProtection");
    // One element has to name std::pair so that the list's type can be deduced; the other braces
    // then convert to it. These attribute names differ from the crypt ones Protect writes, and
    // both sets must be understood.
    for (auto [n, v] : {std::pair{"w:edit", "comments"}, {"w:enforcement", "1"}, {"w:algorithmName", "SHA-512"},
                        {"w:hashValue", "zSViQTZZkgb6lsOMrmMptQGwJQFzgT20w2v9BTDj/fEq0fzZU/xgF9/oXKRxzRAF1Ce9k7x77MgJpsvdFf0eCA=="},
                        {"w:saltValue", "AAECAwQFBgcICQoLDA0ODw=="}, {"w:spinCount", "100000"}})
        p.append_attribute(n) = v;
    EXPECT_EQ(doc.ProtectionType(), 1);
    EXPECT_FALSE(doc.Unprotect(u"Examples"));
    EXPECT_TRUE(doc.Unprotect(u"Example"));
}

TEST(WordDocument, LegacyProtectionOfOlderWritersOpens)
{
    TempFolder tmp;
    OpcPackage pkg(tmp.Copy("memo.docx"));
    WordDocument doc(pkg);
    pugi::xml_node settings = pkg.XmlToChange("word/settings.xml").document_element();
    pugi::xml_node p = settings.append_child("w:documentProtection");
    // Enforcement is spelled "true" here and "1" elsewhere, and both must count as on. The
    // algorithm number and spin count also differ from what Protect writes, so Unprotect must take
    // them from the element instead of assuming its own.
    for (auto [n, v] : {std::pair{"w:edit", "readOnly"}, {"w:enforcement", "true"}, {"w:cryptProviderType", "rsaFull"},
                        {"w:cryptAlgorithmClass", "hash"}, {"w:cryptAlgorithmType", "typeAny"},
                        {"w:cryptAlgorithmSid", "4"}, {"w:cryptSpinCount", "10"},
                        {"w:hash", "VANNzMrIksS5HyzsyPzk3m+OOTs="}, {"w:salt", "AAECAwQFBgcICQoLDA0ODw=="}})
        p.append_attribute(n) = v;
    EXPECT_EQ(doc.ProtectionType(), 3);
    EXPECT_FALSE(doc.Unprotect(u"example"));
    EXPECT_TRUE(doc.Unprotect(u"Example"));
}

// ---- Excel

TEST(ExcelWorkbook, ActiveSheetCellMergeAreaAndGeometryComeFromTheFile)
{
    TempFolder tmp;
    OpcPackage pkg(tmp.Copy("expense.xlsx"));
    ExcelWorkbook wb(pkg);
    ASSERT_EQ(wb.SheetCount(), 2);
    EXPECT_EQ(wb.SheetName(0), u"申請");
    EXPECT_EQ(wb.ActiveSheet(), 0);
    // Cell references are row first, then column: {4, 6} is F4.
    EXPECT_EQ(wb.ActiveCell(0), (CellRef{4, 6}));
    // Asking for G5, inside the merge and not its first cell, must still return the whole of
    // F4:G6.
    CellArea merge = wb.MergeArea(0, {5, 7});
    EXPECT_EQ(merge, (CellArea{{4, 6}, {6, 7}}));
    // An unmerged cell is its own area.
    EXPECT_EQ(wb.MergeArea(0, {2, 2}), (CellArea{{2, 2}, {2, 2}}));
    SheetGeometry g = wb.Geometry(0, merge);
    // A is 14 digits wide (98 px), B to E have the default 64 px, F 10 digits (70 px).
    EXPECT_FLOAT_EQ(g.left, 73.5f + 4 * 48);
    // Geometry is in points, 0.75 to the pixel: F is 70 px or 52.5 points, G has the default 64 px
    // or 48, together 100.5.
    EXPECT_FLOAT_EQ(g.width, 52.5f + 48);
    // Three standard rows of 15 points lie above row 4. The area's height is then row 4 at 30 plus
    // rows 5 and 6 at 15.
    EXPECT_FLOAT_EQ(g.top, 45);
    EXPECT_FLOAT_EQ(g.height, 30 + 15 + 15);
    wb.SetActiveSheet(1);
    wb.SetActiveCell(1, {2, 3});
    EXPECT_EQ(wb.ActiveCell(1), (CellRef{2, 3}));
    EXPECT_THROW(wb.SetActiveSheet(2), PackageError);
}

TEST(ExcelWorkbook, APointBelowTheListedRowsFindsItsRowAndOffset)
{
    TempFolder tmp;
    OpcPackage pkg(tmp.Copy("expense.xlsx"));
    ExcelWorkbook wb(pkg);
    // Rows 1 to 6 take 105 points (row 4 is 30 high); ten more standard rows are 150.
    PictureShape s = wb.AddPicture(0, PictureFile(Data("seal-96.png")), 2, 105 + 150 + 3);
    pugi::xml_node from = s.Frame().child("xdr:from");
    // The point lies 258 down and the first 16 rows take 255, so it falls in the 17th row with 3
    // points left over. Anchor rows count from 0, which makes that 16, and the offset is in EMU,
    // 12700 to the point.
    EXPECT_STREQ(from.child_value("xdr:row"), "16");
    EXPECT_STREQ(from.child_value("xdr:rowOff"), std::to_string(3 * 12700).c_str());
    EXPECT_STREQ(from.child_value("xdr:col"), "0");
    EXPECT_STREQ(from.child_value("xdr:colOff"), std::to_string(2 * 12700).c_str());
    // A point far below the sheet is held at the last row instead of producing a row number Excel
    // would not accept.
    PictureShape far = wb.AddPicture(0, PictureFile(Data("seal-96.png")), 0, 1e9f);
    EXPECT_STREQ(far.Frame().child("xdr:from").child_value("xdr:row"), std::to_string(CellRef::kMaxRow - 1).c_str());
}

class SheetPictures : public ::testing::TestWithParam<const char*> {};

TEST_P(SheetPictures, APictureSitsAtItsPointAnchoredToTheCellUnderIt)
{
    TempFolder tmp;
    auto path = tmp.Copy(GetParam());
    SheetGeometry at;
    {
        OpcPackage pkg(path);
        ExcelWorkbook wb(pkg);
        at = wb.Geometry(0, wb.MergeArea(0, {4, 6}));
        PictureShape s = wb.AddPicture(0, PictureFile(Data("seal-96.png")), at.left + 10, at.top + 5);
        s.SetAlternativeText(u"key");
        s.SetRotation(15);
        // The second picture shows that ids differ and that shapes come back in the order they
        // were added.
        wb.AddPicture(0, PictureFile(Data("seal-10x5.bmp")), 0, 0);
        pkg.Save();
    }
    OpcPackage pkg(path);
    ExcelWorkbook wb(pkg);
    auto shapes = wb.Shapes(0);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_NE(shapes[0].Id(), shapes[1].Id());
    EXPECT_EQ(shapes[0].AlternativeText(), u"key");
    SheetGeometry g = wb.ShapeGeometry(0, shapes[0]);
    // The position comes back through a cell anchor with EMU offsets, so a small tolerance
    // replaces exact equality.
    EXPECT_NEAR(g.left, at.left + 10, 0.01);
    EXPECT_NEAR(g.top, at.top + 5, 0.01);
    // The width is that of the unrotated picture; the 15 degree turn must not widen it.
    EXPECT_FLOAT_EQ(g.width, 72);
    pugi::xml_node from = shapes[0].Frame().child("xdr:from");
    EXPECT_STREQ(from.child_value("xdr:col"), "5");
    EXPECT_STREQ(from.child_value("xdr:row"), "3");
    EXPECT_TRUE(wb.Shapes(1).empty());
}

// Character 7 is the one after "expense", so "expense-lo.xlsx" gives "lo" and "expense.xlsx" gives
// "openpyxl". A further file needs its own branch, because test names within a suite must be
// unique.
INSTANTIATE_TEST_SUITE_P(Writers, SheetPictures, ::testing::Values("expense.xlsx", "expense-lo.xlsx"),
                         [](const auto& info) { return info.param[7] == '-' ? std::string("lo") : std::string("openpyxl"); });

TEST(ExcelWorkbook, SheetProtectionVerifiesItsPassword)
{
    TempFolder tmp;
    auto path = tmp.Copy("expense-lo.xlsx");
    {
        OpcPackage pkg(path);
        ExcelWorkbook wb(pkg);
        EXPECT_FALSE(wb.IsProtected(0));
        EXPECT_FALSE(wb.Unprotect(0, u""));
        wb.Protect(0, u"Quiet.Morning7");
        // Unlike the Word version, which returns false, protecting a protected sheet throws.
        EXPECT_THROW(wb.Protect(0, u"x"), PackageError);
        pkg.Save();
    }
    OpcPackage pkg(path);
    ExcelWorkbook wb(pkg);
    EXPECT_TRUE(wb.IsProtected(0));
    EXPECT_FALSE(wb.IsProtected(1));
    pugi::xml_node p = pkg.Xml("xl/worksheets/sheet1.xml").document_element().child("sheetProtection");
    // The schema fixes the order of a worksheet's children, so the element must be inserted behind
    // the cell data, not appended at the end.
    EXPECT_STREQ(p.previous_sibling().name(), "sheetData");
    EXPECT_FALSE(wb.Unprotect(0, u"quiet.morning7"));
    EXPECT_TRUE(wb.Unprotect(0, u"Quiet.Morning7"));
    EXPECT_FALSE(wb.IsProtected(0));

    // The 16-bit form of older writers.
    pugi::xml_node root = pkg.XmlToChange("xl/worksheets/sheet2.xml").document_element();
    pugi::xml_node legacy = root.insert_child_after("sheetProtection", root.child("sheetData"));
    legacy.append_attribute("password") = "83AF";
    legacy.append_attribute("sheet") = "true";
    EXPECT_FALSE(wb.Unprotect(1, u"Password"));
    EXPECT_TRUE(wb.Unprotect(1, u"password"));
}

// The sheetProtection element keeps each flag of the protection as it was asked for.
TEST(ExcelWorkbook, SheetProtectionStoresWhatItCovers)
{
    struct Case {
        SheetProtection what;
        // An empty string here means the attribute is missing, because pugixml returns "" as the
        // value of an absent attribute.
        const char* sheet;
        const char* objects;
        const char* scenarios;
    };
    const Case cases[] = {
        {{true, true, true}, "1", "1", "1"},
        {{true, false, false}, "1", "", ""},
        {{true, true, false}, "1", "1", ""},
        {{false, true, true}, "", "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + c.objects + c.scenarios);
        TempFolder tmp;
        auto path = tmp.Copy("expense.xlsx");
        {
            OpcPackage pkg(path);
            ExcelWorkbook wb(pkg);
            wb.Protect(0, u"pw", c.what);
            pkg.Save();
        }
        OpcPackage pkg(path);
        ExcelWorkbook wb(pkg);
        pugi::xml_node p = pkg.Xml("xl/worksheets/sheet1.xml").document_element().child("sheetProtection");
        ASSERT_TRUE(p);
        EXPECT_STREQ(p.attribute("sheet").value(), c.sheet);
        EXPECT_STREQ(p.attribute("objects").value(), c.objects);
        EXPECT_STREQ(p.attribute("scenarios").value(), c.scenarios);
        EXPECT_EQ(wb.IsProtected(0), c.what.contents);
        // The objects flag takes effect only together with protected contents: the last case
        // stores it as "1" and still reports false.
        EXPECT_EQ(wb.ProtectsDrawingObjects(0), c.what.contents && c.what.drawingObjects);
        // A password only guards protected contents.
        EXPECT_EQ(static_cast<bool>(p.attribute("hashValue")), c.what.contents);
    }
}

TEST(ExcelWorkbook, RowLockUnlocksTheSheetThenLocksOneRowKeepingFormats)
{
    TempFolder tmp;
    auto path = tmp.Copy("expense-lo.xlsx");
    std::map<std::string, std::string> before;   // cell -> its format without protection
    float widthBefore = 0;
    // Maps cell names to the text of their format with the protection parts taken out. Locking may
    // point a cell at another style entry, so comparing style numbers would report changes that
    // aren't there.
    auto formats = [](OpcPackage& pkg) {
        std::map<std::string, std::string> out;
        auto xfs = pkg.Xml("xl/styles.xml").document_element().child("cellXfs");
        std::vector<pugi::xml_node> list(xfs.children("xf").begin(), xfs.children("xf").end());
        for (auto c : pkg.Xml("xl/worksheets/sheet1.xml").select_nodes("//c")) {
            pugi::xml_document d;
            // The s attribute is an index into cellXfs, and a cell without one gets 0, the first
            // entry. The copy goes into a scratch document so that removing nodes doesn't alter
            // the package.
            auto x = d.append_copy(list[static_cast<std::size_t>(c.node().attribute("s").as_int())]);
            x.remove_attribute("applyProtection");
            x.remove_child("protection");
            std::ostringstream s;
            x.print(s, "", pugi::format_raw);
            out[c.node().attribute("r").value()] = s.str();
        }
        return out;
    };
    {
        OpcPackage pkg(path);
        before = formats(pkg);
        ExcelWorkbook wb(pkg);
        widthBefore = wb.Geometry(0, {{1, 1}, {1, 300}}).width;
        // Cells count as locked until told otherwise, so unlocking has a visible effect.
        EXPECT_TRUE(wb.Locked(0, {3, 2}));
        // The order matters: unlocking the whole sheet after locking row 4 would undo that lock.
        wb.SetLocked(0, {{1, 1}, {CellRef::kMaxRow, CellRef::kMaxCol}}, false);
        wb.SetLocked(0, {{4, 1}, {4, CellRef::kMaxCol}}, true);
        wb.SetLocked(0, {{9, 3}, {9, 3}}, true);
        pkg.Save();
    }
    OpcPackage pkg(path);
    ExcelWorkbook wb(pkg);
    struct { CellRef cell; bool locked; } cases[] = {
        {{4, 2}, true}, {{4, 200}, true}, {{3, 2}, false}, {{100, 30}, false}, {{1, 1}, false}, {{9, 3}, true}, {{9, 4}, false}};
    for (auto& c : cases)
        EXPECT_EQ(wb.Locked(0, c.cell), c.locked) << c.cell.Text();
    auto after = formats(pkg);
    // Walks the earlier cells only, so cells added by the locking are ignored, while one that
    // vanished yields an empty string and fails.
    for (auto& [cell, format] : before)
        EXPECT_EQ(after[cell], format) << cell;
    // Column widths did not change.
    EXPECT_FLOAT_EQ(wb.Geometry(0, {{1, 1}, {1, 300}}).width, widthBefore);
}

// ---- PowerPoint

TEST(PowerPointPresentation, PicturesGoInFrontOrBehindTheSlidesShapes)
{
    TempFolder tmp;
    auto path = tmp.Copy("slides.pptx");
    {
        OpcPackage pkg(path);
        PowerPointPresentation pres(pkg);
        ASSERT_EQ(pres.SlideCount(), 3);
        EXPECT_EQ(pres.CurrentSlide(), 1);
        // With three slides counted from 1, slide 4 is the first invalid number.
        EXPECT_THROW(pres.SetCurrentSlide(4), PackageError);
        pres.SetCurrentSlide(2);
        PictureShape front = pres.AddPicture(2, PictureFile(Data("seal-96.png")), 0, 0);
        front.SetAlternativeText(u"front");
        PictureShape back = pres.AddPicture(2, PictureFile(Data("seal-frame.emf")), 10, 20);
        back.SetAlternativeText(u"back");
        // Added last, this picture would otherwise lie on top. Shapes are listed from back to
        // front, so it must come first after the reopening.
        pres.SendToBack(back);
        pkg.Save();
    }
    OpcPackage pkg(path);
    PowerPointPresentation pres(pkg);
    auto shapes = pres.Shapes(2);
    ASSERT_GE(shapes.size(), 3u);
    EXPECT_EQ(shapes.front().AlternativeText(), u"back");
    EXPECT_EQ(shapes.back().AlternativeText(), u"front");
    EXPECT_FLOAT_EQ(pres.Left(shapes.front()), 10);
    EXPECT_FLOAT_EQ(pres.Top(shapes.front()), 20);
    std::set<int> ids;
    for (auto& s : shapes)
        EXPECT_TRUE(ids.insert(s.Id()).second) << s.Id();
    // Opened straight from the samples because it is only read, as the baseline for the shape
    // counts.
    OpcPackage original(Data("slides.pptx"));
    EXPECT_EQ(shapes.size(), PowerPointPresentation(original).Shapes(2).size() + 2);
    EXPECT_EQ(pres.Shapes(1).size(), PowerPointPresentation(original).Shapes(1).size());
}

} // namespace
