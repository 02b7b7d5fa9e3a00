// The object model over real files, driven the way the add-in's host operations drive it.
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/powerpoint/powerpoint_slides.h"
#include "host/object_model/powerpoint/powerpoint_slide.h"
#include "host/object_model/powerpoint/powerpoint_presentation.h"
#include "host/object_model/excel/excel_drawing_object.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "host/object_model/word/word_application.h"
#include "host/ooxml/custom_properties.h"
#include "host/ooxml/excel_workbook.h"
#include "host/ooxml/opc_package.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "host/ooxml/powerpoint_presentation.h"
#include "host/ooxml/word_document.h"
#include "host/smarttags/smart_tag_text_source.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"
#include "tests/host/ooxml/temp_folder.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>

using namespace zm::host;
using zm::ooxml::test::TempFolder;

namespace {

// The object model takes file names as UTF-16, so the path is converted once here for all the
// tests.
const std::u16string kSeal = zm::text::FromUtf8(std::string(ZM_OFFICE_DATA) + "/seal-96.png");

// Opens a file and asks the application for the interface the test wants. The opener is a local
// and is gone on return, so the application must work without it. A refused file or place raises
// from Open, which is what several tests below check.
template <typename App>
ComPtr<App> Open(const std::filesystem::path& path, HostKind kind, DocumentPlace place = {})
{
    ooxml::OoxmlDocumentOpener opener;
    OpenRequest request;
    request.path = path;
    request.kind = kind;
    request.place = place;
    return QueryAs<App>(opener.Open(request));
}

using zmtest::ErrorOf;

// Each host's floating shapes and its document, for the tests that run in all three.
struct HostCase {
    const char* name;
    const char* fixture;
    HostKind kind;
    // Both functions start from the general application interface and query for the host's own, so
    // a test body can stay the same for the three hosts. For PowerPoint the shapes are those of
    // slide 1.
    std::function<ComPtr<IShapes>(IHostApplication&)> shapes;
    std::function<ComPtr<IHostDocument>(IHostApplication&)> document;
};

const HostCase kHosts[] = {
    {"Word", "memo.docx", HostKind::Word,
     [](IHostApplication& a) { return QueryAs<word::IApplication>(&a)->ActiveDocument()->Shapes(); },
     [](IHostApplication& a) { return QueryAs<IHostDocument>(QueryAs<word::IApplication>(&a)->ActiveDocument()); }},
    {"Excel", "expense.xlsx", HostKind::Excel,
     [](IHostApplication& a) { return QueryAs<excel::IApplication>(&a)->ActiveSheet()->Shapes(); },
     [](IHostApplication& a) { return QueryAs<IHostDocument>(QueryAs<excel::IApplication>(&a)->ActiveWorkbook()); }},
    {"PowerPoint", "slides.pptx", HostKind::PowerPoint,
     [](IHostApplication& a) { return QueryAs<powerpoint::IApplication>(&a)->ActivePresentation()->Slides()->Item(1)->Shapes(); },
     [](IHostApplication& a) {
         return QueryAs<IHostDocument>(QueryAs<powerpoint::IApplication>(&a)->ActivePresentation());
     }},
};

class EveryHost : public ::testing::TestWithParam<HostCase> {};

// Shapes that were in the file before it was opened keep every change made to them.
TEST_P(EveryHost, EditsOfShapesAlreadyInTheFileAreSaved)
{
    const HostCase& host = GetParam();
    TempFolder tmp;
    auto path = tmp.Copy(host.fixture);
    auto open = [&] { return Open<IHostApplication>(path, host.kind); };
    // Ids identify the shapes after reopening, because sending one to the back and deleting
    // another shifts the indexes.
    std::int32_t edited = 0, moved = 0, before = 0;
    {
        auto app = open();
        auto shapes = host.shapes(*app);
        // The fixture may hold shapes of its own, so the expected counts and indexes are relative
        // to this number.
        before = shapes->Count();
        // Adds the pictures and saves them in a session of their own, so that the next block edits
        // shapes read from the file and not ones it has just created.
        for (int i = 0; i < 3; ++i)
            shapes->AddPicture(kSeal, false, true, 0, 0);
        host.document(*app)->Save();
    }
    {
        auto app = open();
        auto shapes = host.shapes(*app);
        ASSERT_EQ(shapes->Count(), before + 3);
        // New pictures go on top, so they sit at before + 1 to before + 3. The three objects are
        // fetched before any reordering, since an index such as before + 1 means another shape
        // once one is sent to the back.
        auto shape = shapes->Item(before + 1);
        auto back = shapes->Item(before + 2), gone = shapes->Item(before + 3);
        edited = shape->Id();
        moved = back->Id();
        shape->SetAlternativeText(u"Perlinde.dom.user.承認");
        shape->SetRotation(30);
        // The ratio is unlocked first, so that width and height can be set independently; a locked
        // ratio would tie one to the other and 50 by 20 might not hold.
        shape->SetLockAspectRatio(false);
        shape->SetWidth(50);
        shape->SetHeight(20);
        shape->SetLeft(15);
        shape->SetTop(25);
        shape->PictureFormat()->SetTransparentBackground(msoTrue);
        shape->Fill()->SetVisible(msoFalse);
        // With before = 2 and new shapes A, B and C, the order goes from 1, 2, A, B, C to B, 1, 2,
        // A, C, and after the delete to B, 1, 2, A. So B is item 1 and A is item 4, which is
        // before + 2.
        back->ZOrder(msoSendToBack);
        gone->Delete();
        host.document(*app)->Save();
    }
    auto app = open();
    auto shapes = host.shapes(*app);
    ASSERT_EQ(shapes->Count(), before + 2);
    EXPECT_EQ(shapes->Item(1)->Id(), moved);
    auto shape = shapes->Item(before + 2);
    // Stops here if another shape is found, because the checks below would then compare the wrong
    // one.
    ASSERT_EQ(shape->Id(), edited);
    EXPECT_EQ(shape->AlternativeText(), u"Perlinde.dom.user.承認");
    EXPECT_FLOAT_EQ(shape->Rotation(), 30);
    EXPECT_FALSE(shape->LockAspectRatio());
    EXPECT_FLOAT_EQ(shape->Width(), 50);
    EXPECT_FLOAT_EQ(shape->Height(), 20);
    // Position may drift by 0.01 point on its way through the file, while size and rotation must
    // match to float precision.
    EXPECT_NEAR(shape->Left(), 15, 0.01);
    EXPECT_NEAR(shape->Top(), 25, 0.01);
    EXPECT_EQ(shape->PictureFormat()->TransparentBackground(), msoTrue);
    EXPECT_EQ(shape->Fill()->Visible(), msoFalse);
}

INSTANTIATE_TEST_SUITE_P(Hosts, EveryHost, ::testing::ValuesIn(kHosts),
                         [](const auto& info) { return std::string(info.param.name); });

// The spreadsheet's drawing objects change and delete shapes already in the file too.
TEST(OoxmlExcel, DrawingObjectEditsOfShapesAlreadyInTheFileAreSaved)
{
    TempFolder tmp;
    auto path = tmp.Copy("expense.xlsx");
    {
        auto app = Open<excel::IApplication>(path, HostKind::Excel);
        app->ActiveSheet()->Shapes()->AddPicture(kSeal, false, true, 0, 0);
        app->ActiveSheet()->Shapes()->AddPicture(kSeal, false, true, 0, 0);
        app->ActiveWorkbook()->Save();
    }
    {
        auto app = Open<excel::IApplication>(path, HostKind::Excel);
        app->ActiveSheet()->Shapes()->Item(1)->Select();
        // The selection is whatever was selected last, so the drawing object is reached by
        // selecting the shape and querying the selection, not from the shape itself.
        auto drawing = QueryAs<excel::IDrawingObject>(app->Selection().Get());
        ASSERT_TRUE(drawing);
        drawing->SetLeft(40);
        drawing->SetTop(30);
        app->ActiveSheet()->Shapes()->Item(2)->Select();
        // Selects the second shape afresh before deleting it; the first keeps its new position.
        QueryAs<excel::IDrawingObject>(app->Selection().Get())->Delete();
        app->ActiveWorkbook()->Save();
    }
    auto app = Open<excel::IApplication>(path, HostKind::Excel);
    auto shapes = app->ActiveSheet()->Shapes();
    // Two pictures were added and one deleted, so a count of 1 also shows that the fixture has no
    // shapes of its own.
    ASSERT_EQ(shapes->Count(), 1);
    EXPECT_NEAR(shapes->Item(1)->Left(), 40, 0.01);
    EXPECT_NEAR(shapes->Item(1)->Top(), 30, 0.01);
}

// A selected drawing object is named by the kind of its shape, as the host names them:
// the spreadsheet placement takes the area of a rectangle, picture, drawing, line or group,
// not of a text box or chart.
TEST(OoxmlExcel, DrawingObjectsAreNamedByTheKindOfTheirShape)
{
    TempFolder tmp;
    auto path = tmp.Copy("expense.xlsx");
    {
        auto app = Open<excel::IApplication>(path, HostKind::Excel);
        // Saving one picture makes sure that the drawing part edited below exists. The picture
        // also takes place 1 among the shapes.
        app->ActiveSheet()->Shapes()->AddPicture(kSeal, false, true, 0, 0);
        app->ActiveWorkbook()->Save();
    }
    // Builds the markup of a plain shape. The nv text lands inside the cNvSpPr tag, so it must
    // start with a space, as " txBox" does. ID is a placeholder that the loop below replaces.
    auto sp = [](const std::string& props, const std::string& nv = "") {
        return "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"ID\" name=\"S\"/><xdr:cNvSpPr" + nv +
               "/></xdr:nvSpPr><xdr:spPr>" + props + "</xdr:spPr></xdr:sp>";
    };
    const std::string rect = sp("<a:prstGeom prst=\"rect\"/>"), oval = sp("<a:prstGeom prst=\"ellipse\"/>");
    // Pairs of shape markup and the type name expected for it. A rectangle with txBox set counts
    // as a text box, so the outline alone does not decide. The last row wraps an oval in
    // AlternateContent, whose Choice must be looked into to find the kind.
    const std::string kinds[][2] = {
        {rect, "Rectangle"},
        {sp("<a:prstGeom prst=\"roundRect\"/>"), "Rectangle"},
        {sp("<a:prstGeom prst=\"rect\"/>", " txBox=\"1\""), "TextBox"},
        {oval, "Oval"},
        {sp("<a:prstGeom prst=\"line\"/>"), "Line"},
        {sp("<a:prstGeom prst=\"arc\"/>"), "Arc"},
        {sp("<a:custGeom/>"), "Drawing"},
        {"<xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr id=\"ID\" name=\"C\"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr><xdr:spPr/></xdr:cxnSp>",
         "Line"},
        {"<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"ID\" name=\"G\"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr/>" + rect +
             "</xdr:grpSp>",
         "GroupObject"},
        {"<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"ID\" name=\"Chart\"/><xdr:cNvGraphicFramePr/>"
         "</xdr:nvGraphicFramePr><xdr:xfrm/><a:graphic/></xdr:graphicFrame>",
         "ChartObject"},
        {"<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Choice "
         "Requires=\"a14\">" + oval + "</mc:Choice><mc:Fallback/></mc:AlternateContent>",
         "Oval"},
    };
    {
        zm::ooxml::OpcPackage pkg(path);
        // Works on the raw XML because the object model calls used here add pictures, not these
        // kinds of shape. The fragments use the xdr and a prefixes without declaring them and rely
        // on the drawing's root for that.
        pugi::xml_node root = pkg.XmlToChange("xl/drawings/drawing1.xml").document_element();
        int id = 100;
        for (const auto& k : kinds) {
            std::string shape = k[0];
            // Replaces just the first ID. The counter rises before use, so the rows get 101 to
            // 111; the group gets 109 and the rectangle inside it keeps the placeholder.
            shape.replace(shape.find("ID"), 2, std::to_string(++id));
            // There are 12700 EMU to a point, so each shape is one point square at the sheet's
            // origin.
            std::string anchor = "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"12700\" cy=\"12700\"/>" +
                                 shape + "<xdr:clientData/></xdr:absoluteAnchor>";
            // append_buffer returns a parse result that converts to false when the fragment is
            // malformed, so a typing error in the table shows up here and not as a wrong count
            // later.
            ASSERT_TRUE(root.append_buffer(anchor.data(), anchor.size()));
        }
        pkg.Save();
    }
    auto app = Open<excel::IApplication>(path, HostKind::Excel);
    auto shapes = app->ActiveSheet()->Shapes();
    // Eleven rows and the picture make 12. The group counts once, without the rectangle inside it.
    ASSERT_EQ(shapes->Count(), static_cast<std::int32_t>(std::size(kinds)) + 1);
    shapes->Item(1)->Select();
    EXPECT_EQ(app->Selection()->TypeName(), u"Picture");
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i][1]);
        // Shapes count from 1 and the picture is the first, so row 0 of the table is shape 2.
        shapes->Item(static_cast<std::int32_t>(i) + 2)->Select();
        EXPECT_EQ(app->Selection()->TypeName(), zm::text::FromUtf8(kinds[i][1]));
    }
}

TEST(OoxmlWord, FloatingStampWithRotationZOrderTransparencyPropertiesAndProtection)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    {
        auto app = Open<word::IApplication>(path, HostKind::Word);
        auto doc = app->ActiveDocument();
        EXPECT_EQ(doc->Name(), u"memo.docx");
        EXPECT_FALSE(doc->ReadOnly());
        auto anchor = app->Selection()->Range();
        // The empty arguments leave position and size open; the last one ties the shape to the
        // selected text.
        auto shape = doc->Shapes()->AddPicture(kSeal, false, true, {}, {}, {}, {}, ComPtr<IDispatch>(anchor));
        shape->Select();
        // The edits below go through the range of selected shapes, which must hold just the new
        // picture.
        auto range = app->Selection()->ShapeRange();
        ASSERT_EQ(range->Count(), 1);
        range->SetRotation(20);
        range->ZOrder(msoSendBehindText);
        range->SetAlternativeText(u"Perlinde.dom.user.承認");
        range->PictureFormat()->SetTransparentBackground(msoTrue);
        range->PictureFormat()->SetTransparencyColor(0x00FFFFFF);
        range->Fill()->SetVisible(msoFalse);
        EXPECT_GT(range->Id(), 0);
        // No size was passed to AddPicture, so 72 points is the width taken from the picture
        // itself.
        EXPECT_FLOAT_EQ(range->Width(), 72);
        auto props = doc->CustomDocumentProperties();
        props->Add(u"@_SPP", false, msoPropertyTypeString, Variant(u"coded"));
        // Property names are compared without regard to case, so @_spp clashes with the existing
        // @_SPP and Add raises instead of overwriting.
        EXPECT_EQ(ErrorOf([&] { props->Add(u"@_spp", false, msoPropertyTypeString, Variant(u"x")); }), kErrInvalidCall);
        props->Item(u"@_SPP")->SetValue(Variant(u"coded2"));
        doc->Protect(wdAllowOnlyComments, false, u"pw");
        // A second Protect is refused even with the same password, and so is a new shape while
        // just comments are allowed. Saving the protected document still works.
        EXPECT_EQ(ErrorOf([&] { doc->Protect(wdAllowOnlyComments, false, u"pw"); }), kErrDocumentProtected);
        EXPECT_EQ(ErrorOf([&] { doc->Shapes()->AddPicture(kSeal, false, true); }), kErrDocumentProtected);
        doc->Save();
    }
    auto app = Open<word::IApplication>(path, HostKind::Word);
    auto doc = app->ActiveDocument();
    EXPECT_EQ(doc->ProtectionType(), wdAllowOnlyComments);
    // Passwords are case-sensitive, and the failed try leaves the document protected, so the right
    // password still has work to do on the next line.
    EXPECT_EQ(ErrorOf([&] { doc->Unprotect(u"PW"); }), kErrWrongPassword);
    doc->Unprotect(u"pw");
    // Removing protection that is no longer there raises the same error as protecting twice.
    EXPECT_EQ(ErrorOf([&] { doc->Unprotect(u"pw"); }), kErrDocumentProtected);
    ASSERT_EQ(doc->Shapes()->Count(), 1);
    auto s = doc->Shapes()->Item(1);
    EXPECT_EQ(s->AlternativeText(), u"Perlinde.dom.user.承認");
    EXPECT_FLOAT_EQ(s->Rotation(), 20);
    EXPECT_EQ(s->PictureFormat()->TransparentBackground(), msoTrue);
    EXPECT_EQ(s->PictureFormat()->TransparencyColor(), 0x00FFFFFF);
    EXPECT_EQ(s->Fill()->Visible(), msoFalse);
    EXPECT_EQ(doc->CustomDocumentProperties()->Item(u"@_SPP")->Value(), Variant(u"coded2"));
    EXPECT_EQ(doc->BuiltinDocumentProperties()->Item(u"Title")->Value(), Variant(u"稟議書"));
}

TEST(OoxmlWord, InlineStampAtATextPositionSplitsTheRunThere)
{
    TempFolder tmp;
    auto path = tmp.Copy("report.docx");
    std::u16string text;
    {
        auto app = Open<word::IApplication>(path, HostKind::Word);
        text = app->Selection()->Range()->Text();
        zm::ooxml::OpcPackage pkg(path);
        // The text before the stamp, read straight from the file, to compare with the saved result
        // at the end.
        text = zm::ooxml::WordDocument(pkg).MainText();
    }
    DocumentPlace place;
    // Equal start and end make an insertion point, here after the third character, so nothing is
    // replaced.
    place.selectionStart = place.selectionEnd = 3;
    auto app = Open<word::IApplication>(path, HostKind::Word, place);
    auto shape = app->Selection()->InlineShapes()->AddPicture(kSeal, false, true);
    EXPECT_EQ(shape->TypeName(), u"InlineShape");
    // An inline shape has no Rotation at all, so the call fails like a call to an unknown member
    // and not like one with a bad value.
    EXPECT_EQ(ErrorOf([&] { shape->Rotation(); }), ComError::MissingMember(u"Rotation", u"InlineShape").Number());
    // The picture counts as one character and the selection moves past it, from 3 to 4.
    EXPECT_EQ(app->Selection()->Range()->Start(), 4);
    app->ActiveDocument()->Save();
    zm::ooxml::OpcPackage pkg(path);
    std::u16string after = zm::ooxml::WordDocument(pkg).MainText();
    // The picture appears in the text as the character 1, so a text "abcdef" would become "abc",
    // that character, then "def", with nothing lost on either side.
    EXPECT_EQ(after, text.substr(0, 3) + u"\x01" + text.substr(3));
    // Far beyond the text: refused with a clear error.
    place.selectionStart = place.selectionEnd = 100000;
    // The position is checked on opening, before any stamp is placed.
    EXPECT_EQ(ErrorOf([&] { Open<word::IApplication>(path, HostKind::Word, place); }), kErrInvalidCall);
}

TEST(OoxmlWord, AnInlineStampReplacesTheSelectedText)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    auto app = Open<word::IApplication>(path, HostKind::Word);
    auto source = QueryAs<ISmartTagTextSource>(app->ActiveDocument());
    std::u16string second = source->SmartTagTexts()[1].text;
    // Pieces count from 0 but characters from 1, and the last argument is a length: this is the
    // first two characters of the second paragraph.
    auto target = QueryAs<word::IRange>(source->SmartTagTarget(1, 1, 2).Get());
    target->Select();
    app->Selection()->InlineShapes()->AddPicture(kSeal, false, true);
    // Asks for the texts again, because the copy taken earlier does not change. "abcdef" would now
    // read as the picture's character followed by "cdef".
    EXPECT_EQ(source->SmartTagTexts()[1].text, u"\x01" + second.substr(2));
    // The selection ends up just after the picture, one character past the place where the
    // replaced text began.
    EXPECT_EQ(app->Selection()->Range()->Start(), target->Start() + 1);
    // Across a paragraph mark it is refused and nothing changes.
    std::u16string before = source->SmartTagTexts()[1].text;
    QueryAs<word::IRange>(source->SmartTagTarget(0, 1, 1).Get())->Select();
    // Extends the selection from the first character to the end of the document, so it must cross
    // at least the first paragraph mark.
    app->Selection()->EndKey(wdStory, wdExtend);
    EXPECT_EQ(ErrorOf([&] { app->Selection()->InlineShapes()->AddPicture(kSeal, false, true); }), kErrObjectDefined);
    EXPECT_EQ(source->SmartTagTexts()[1].text, before);
}

TEST(OoxmlWord, APlaceByParagraphPutsTheStampAtItsEnd)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    DocumentPlace place;
    // The position is worked out from the file before it is opened. Paragraphs count from 1 here,
    // so 2 is the piece with index 1 below.
    place.selectionStart = ooxml::OoxmlDocumentOpener::WordPosition(path, 2, std::nullopt);
    auto app = Open<word::IApplication>(path, HostKind::Word, place);
    std::u16string text = app->Selection()->Range()->Text();
    app->Selection()->InlineShapes()->AddPicture(kSeal, false, true);
    auto pieces = QueryAs<ISmartTagTextSource>(app->ActiveDocument())->SmartTagTexts();
    EXPECT_EQ(pieces[1].text.back(), u'\x01');
    // A paragraph the memo does not have raises an error; the position does not fall back to the
    // last paragraph.
    EXPECT_EQ(ErrorOf([&] { ooxml::OoxmlDocumentOpener::WordPosition(path, 99, std::nullopt); }), kErrObjectDefined);
    EXPECT_EQ(ErrorOf([&] { ooxml::OoxmlDocumentOpener::WordPosition(path, std::nullopt, "none"); }), kErrObjectDefined);
}

struct IdCase {
    const char* fixture;
    HostKind kind;
};

class ShapeIds : public ::testing::TestWithParam<IdCase> {};

// Taking the highest id present plus one would fail here: with 7 as the highest, the new picture
// gets 8, and once it is deleted the next one would get 8 again. A caller still holding the old id
// would then reach the wrong shape.
TEST_P(ShapeIds, AreNotGivenTwiceAfterADelete)
{
    TempFolder tmp;
    OpenRequest request;
    request.path = tmp.Copy(GetParam().fixture);
    request.kind = GetParam().kind;
    auto app = ooxml::OoxmlDocumentOpener().Open(request);
    ComPtr<IShapes> shapes;
    if (auto w = QueryAs<word::IApplication>(app))
        shapes = w->ActiveDocument()->Shapes();
    else if (auto x = QueryAs<excel::IApplication>(app))
        shapes = x->ActiveSheet()->Shapes();
    else
        shapes = QueryAs<powerpoint::IApplication>(app)->ActivePresentation()->Slides()->Item(1)->Shapes();
    auto first = shapes->AddPicture(kSeal, false, true);
    std::int32_t id = first->Id();
    // Taken after the picture was added, so the delete must bring it down by one whatever the
    // fixture holds.
    std::int32_t count = shapes->Count();
    first->Delete();
    EXPECT_EQ(shapes->Count(), count - 1);
    EXPECT_NE(shapes->AddPicture(kSeal, false, true)->Id(), id);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapeIds,
                         ::testing::Values(IdCase{"memo.docx", HostKind::Word}, IdCase{"expense.xlsx", HostKind::Excel},
                                           IdCase{"slides.pptx", HostKind::PowerPoint}));

TEST(OoxmlWord, AVersionCommentCutForTheFileNameKeepsWholeCharacters)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    auto app = Open<word::IApplication>(path, HostKind::Word);
    // 39 letters, then a character of two UTF-16 units across the cut at 40.
    const std::u16string comment = std::u16string(39, u'a') + u"\U0001F4AE" + u"tail";
    app->ActiveDocument()->Versions()->Save(comment);
    std::filesystem::path copy;
    // The folder holds just the document and its version copy, so the path that differs is the
    // copy.
    for (auto& e : std::filesystem::directory_iterator(tmp.Path()))
        if (e.path() != path)
            copy = e.path();
    const std::string name = copy.filename().string();
    EXPECT_TRUE(zm::text::FromUtf8Strict(name).has_value()) << "the file name is not valid UTF-8";
    // The comment stands in brackets in the file name. The bracket right after the 39 letters
    // shows that the split character was dropped whole.
    EXPECT_NE(name.find(std::string(39, 'a') + ")"), std::string::npos) << name;
}

TEST(OoxmlWord, VersionsSaveACopyBesideTheDocument)
{
    TempFolder tmp;
    auto path = tmp.Copy("memo.docx");
    std::string before = TempFolder::Bytes(path);
    auto app = Open<word::IApplication>(path, HostKind::Word);
    auto versions = app->ActiveDocument()->Versions();
    EXPECT_EQ(versions->Count(), 0);
    versions->Save(u"承認 a/b");
    EXPECT_EQ(versions->Count(), 1);
    // Saving a version writes a new file and must leave the document on disk unchanged, byte for
    // byte.
    EXPECT_EQ(TempFolder::Bytes(path), before);
    std::filesystem::path copy;
    for (auto& e : std::filesystem::directory_iterator(tmp.Path()))
        if (e.path() != path)
            copy = e.path();
    // A slash would be taken as a folder separator, so the file name has an underscore in its
    // place. The property in the copy, checked below, keeps the comment as it was given.
    EXPECT_NE(copy.filename().string().find("承認 a_b"), std::string::npos) << copy;
    zm::ooxml::OpcPackage pkg(copy);
    EXPECT_EQ(zm::ooxml::CustomProperties(pkg).Get(u"Version comment"),
              zm::ooxml::PropertyValue::OfString(u"承認 a/b"));
    // The document itself keeps no version properties.
    EXPECT_FALSE(app->ActiveDocument()->CustomDocumentProperties()->Count());
}

TEST(OoxmlExcel, StampInTheMergeAreaProtectAndRowLock)
{
    TempFolder tmp;
    auto path = tmp.Copy("expense.xlsx");
    {
        auto app = Open<excel::IApplication>(path, HostKind::Excel);
        auto area = app->ActiveCell()->MergeArea();
        // The active cell's merged area starts at row 4, column 6, which is F4. Row 4 is also the
        // row locked further down.
        EXPECT_EQ(area->Row(), 4);
        EXPECT_EQ(area->Column(), 6);
        float left = area->Left(), top = area->Top();
        // The 100 by 100 is a temporary size: scaling both sides by 1 against the original brings
        // the picture back to its own 72 points.
        auto shape = app->ActiveSheet()->Shapes()->AddPicture(kSeal, false, true, left, top, 100, 100);
        shape->ScaleHeight(1, true);
        shape->ScaleWidth(1, true);
        shape->SetLockAspectRatio(true);
        shape->SetAlternativeText(u"key");
        EXPECT_FLOAT_EQ(shape->Width(), 72);
        // Half the room left over centres the stamp across the area: in one 100 points wide, the
        // 72-point picture would move right by 14.
        float offset = (area->Width() - shape->Width()) / 2;
        shape->SetLeft(shape->Left() + offset);
        EXPECT_NEAR(shape->Left(), left + offset, 0.01);
        shape->Select();
        EXPECT_EQ(app->Selection()->TypeName(), u"Picture");
        // A row lock: every cell unlocked, the active row locked, the sheet protected.
        app->Cells()->SetLocked(false);
        app->Rows(u"4:4")->SetLocked(true);
        EXPECT_EQ(app->Rows(u"4:4")->Locked(), Variant(true));
        EXPECT_EQ(app->Cells(3, 2)->Locked(), Variant(false));
        // Cells with different settings have no common answer, so the whole sheet reports null and
        // neither true nor false.
        EXPECT_TRUE(app->Cells()->Locked().vt() == VT_NULL);
        app->ActiveSheet()->Protect(u"Quiet.Morning7", true, true, true);
        // The locks had to be set before Protect, since the protected sheet refuses to change
        // them. It also refuses to be protected again, so another password cannot replace the
        // first.
        EXPECT_EQ(ErrorOf([&] { app->Cells()->SetLocked(true); }), kErrObjectDefined);
        EXPECT_EQ(ErrorOf([&] { app->ActiveSheet()->Protect(u"other"); }), kErrObjectDefined);
        EXPECT_EQ(ErrorOf([&] { app->Rows(u"x"); }), kErrObjectDefined);
        app->ActiveWorkbook()->Save();
    }
    auto app = Open<excel::IApplication>(path, HostKind::Excel);
    auto sheet = app->ActiveSheet();
    EXPECT_TRUE(sheet->ProtectContents());
    // A wrong password raises and leaves the sheet protected; the right one then works.
    EXPECT_EQ(ErrorOf([&] { sheet->Unprotect(u"wrong"); }), kErrObjectDefined);
    sheet->Unprotect(u"Quiet.Morning7");
    EXPECT_FALSE(sheet->ProtectContents());
    ASSERT_EQ(sheet->Shapes()->Count(), 1);
    EXPECT_EQ(sheet->Shapes()->Item(1)->AlternativeText(), u"key");
    // Row and column are swapped between these two checks, so they would catch a mix-up of the
    // arguments. They also show that the lock covers row 4 far to the right and stops there.
    EXPECT_EQ(app->Cells(4, 30)->Locked(), Variant(true));
    EXPECT_EQ(app->Cells(30, 4)->Locked(), Variant(false));
    // Sheets can be asked for by name or by number; a number past the last sheet has an error code
    // of its own.
    EXPECT_EQ(app->Worksheets()->Item(u"明細")->Name(), u"明細");
    EXPECT_EQ(ErrorOf([&] { app->Worksheets()->Item(3); }), kErrSubscriptOutOfRange);
}

TEST(OoxmlExcel, ThePlaceOptionsChooseSheetAndCell)
{
    TempFolder tmp;
    auto path = tmp.Copy("expense-lo.xlsx");
    DocumentPlace place;
    place.sheet = u"明細";
    place.cell = u"C2";
    auto app = Open<excel::IApplication>(path, HostKind::Excel, place);
    EXPECT_EQ(app->ActiveSheet()->Name(), u"明細");
    EXPECT_EQ(app->ActiveWindow()->Zoom(), 100);   // what the file keeps
    // Excel allows a zoom from 10 to 400 percent, so 5 is refused.
    EXPECT_EQ(ErrorOf([&] { app->ActiveWindow()->SetZoom(5); }), kErrObjectDefined);
    // C2 is column 3, row 2.
    EXPECT_EQ(app->ActiveCell()->Row(), 2);
    EXPECT_EQ(app->ActiveCell()->Column(), 3);
    // Rows start at 1, so C0 is no cell, and opening fails instead of falling back to another one.
    place.cell = u"C0";
    EXPECT_EQ(ErrorOf([&] { Open<excel::IApplication>(path, HostKind::Excel, place); }), kErrInvalidCall);
    // The bad cell is cleared first, so that the unknown sheet name is the sole reason for the
    // next failure.
    place.cell.reset();
    place.sheet = u"none";
    EXPECT_EQ(ErrorOf([&] { Open<excel::IApplication>(path, HostKind::Excel, place); }), kErrInvalidCall);
}

TEST(OoxmlPowerPoint, StampOnTheCurrentSlideToTheBack)
{
    TempFolder tmp;
    auto path = tmp.Copy("slides.pptx");
    DocumentPlace place;
    // Slides count from 1, and 3 is the last one in this file, as the refusal of 4 at the end
    // shows.
    place.slide = 3;
    {
        auto app = Open<powerpoint::IApplication>(path, HostKind::PowerPoint, place);
        auto shapes = app->ActiveWindow()->Selection()->SlideRange()->Shapes();
        auto pic = shapes->AddPicture(kSeal, false, true, 0, 0, -1, -1);
        pic->Select();
        auto range = app->ActiveWindow()->Selection()->ShapeRange();
        // The back of the drawing order is the front of the list, which is why the stamp is item 1
        // after reopening.
        range->ZOrder(msoSendToBack);
        range->SetAlternativeText(u"key");
        // A slide has no text layer to go behind, so this order is refused, while sending to the
        // back is accepted.
        EXPECT_EQ(ErrorOf([&] { range->ZOrder(msoSendBehindText); }), kErrInvalidCall);
        app->ActivePresentation()->Save();
    }
    auto app = Open<powerpoint::IApplication>(path, HostKind::PowerPoint);
    auto slide = app->ActivePresentation()->Slides()->Item(3);
    EXPECT_EQ(slide->Shapes()->Item(1)->AlternativeText(), u"key");
    // A freshly opened presentation has no shape selected, and asking for the selected shapes
    // raises an error instead of giving an empty range.
    EXPECT_EQ(ErrorOf([&] { app->ActiveWindow()->Selection()->ShapeRange(); }), kErrNothingSelected);
    place.slide = 4;
    // A slide that does not exist raises kErrObjectDefined, whereas a bad place in a Word or Excel
    // file raises kErrInvalidCall.
    EXPECT_EQ(ErrorOf([&] { Open<powerpoint::IApplication>(path, HostKind::PowerPoint, place); }), kErrObjectDefined);
}

TEST(OoxmlSmartTags, ParagraphsAndCellsAreThePiecesAndTargetsAreTheirRanges)
{
    TempFolder tmp;
    auto wordApp = Open<word::IApplication>(tmp.Copy("memo.docx"), HostKind::Word);
    auto source = QueryAs<ISmartTagTextSource>(wordApp->ActiveDocument());
    ASSERT_TRUE(source);
    auto pieces = source->SmartTagTexts();
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, u"稟議書");
    EXPECT_EQ(pieces[0].dataType, IF_TYPE_PARA);
    // The start counts from 1 and is followed by a length: 4 and 3 match substr(3, 3) in the check
    // below.
    auto target = QueryAs<word::IRange>(source->SmartTagTarget(1, 4, 3).Get());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Text(), pieces[1].text.substr(3, 3));
    // Pieces count from 0, so the size is the first index that is out of range.
    EXPECT_EQ(ErrorOf([&] { source->SmartTagTarget(pieces.size(), 1, 1); }), kErrInvalidCall);

    auto excelApp = Open<excel::IApplication>(tmp.Copy("expense-lo.xlsx"), HostKind::Excel);
    auto cells = QueryAs<ISmartTagTextSource>(excelApp->ActiveWorkbook());
    ASSERT_TRUE(cells);
    auto texts = cells->SmartTagTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, u"経費精算書");   // a shared string
    EXPECT_EQ(texts[0].dataType, IF_TYPE_CELL);
    // The target of a cell's text is the cell itself, here A1, even though characters 1 and 2 were
    // asked for.
    auto cell = QueryAs<excel::IRange>(cells->SmartTagTarget(0, 1, 2).Get());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Row(), 1);
    EXPECT_EQ(cell->Column(), 1);
}

TEST(OoxmlOpener, AFullDiskDuringSaveRaisesAndLeavesTheFile)
{
    struct FullDisk : zm::ooxml::SaveSteps {
        // Overrides the write step to report a full disk as an error number, so the failure can be
        // tested without filling one. The other steps keep their normal behaviour. The object is
        // declared before the opener and the application, so it outlives both.
        int Write(int, const void*, std::size_t) override { return ENOSPC; }
    } steps;
    TempFolder tmp;
    auto path = tmp.Copy("slides.pptx");
    std::string before = TempFolder::Bytes(path);
    ooxml::OoxmlDocumentOpener opener({}, steps);
    OpenRequest request;
    request.path = path;
    request.kind = HostKind::PowerPoint;
    auto app = QueryAs<powerpoint::IApplication>(opener.Open(request));
    app->ActivePresentation()->Slides()->Item(1)->Shapes()->AddPicture(kSeal, false, true);
    // Caught by hand because the message is checked as well as the number: the user should see the
    // system's own reason for the failure.
    try {
        app->ActivePresentation()->Save();
        FAIL() << "the save reported success";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), kErrObjectDefined);
        EXPECT_NE(e.Description().find(u"No space left on device"), std::u16string::npos) << zm::text::ToUtf8(e.Description());
    }
    // A save that fails halfway must leave the old file whole, not a partly written one.
    EXPECT_EQ(TempFolder::Bytes(path), before);
}

TEST(OoxmlOpener, AFileThatIsNoDocumentIsRefusedClearly)
{
    TempFolder tmp;
    auto path = tmp.Path() / "x.docx";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened. The name has the right extension, so the content must be what gets it
    // refused.
    std::ofstream(path) << "text";
    try {
        Open<word::IApplication>(path, HostKind::Word);
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), kErrObjectDefined);
        EXPECT_NE(e.Description().find(u"not an Office document"), std::u16string::npos);
    }
    // A sound Word file is refused too when it is opened as a workbook, so being a readable
    // package is not enough: the content must fit the kind asked for.
    EXPECT_EQ(ErrorOf([&] { Open<excel::IApplication>(tmp.Copy("memo.docx"), HostKind::Excel); }), kErrObjectDefined);
}

} // namespace
