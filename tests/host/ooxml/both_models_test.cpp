// The in-memory model and the model over real files answer the add-in alike: the same
// calls on a document opened by either give the same values and the same errors.
#include "host/commandbars/command_bar.h"
#include "host/commandbars/command_bars.h"
#include "host/memory/memory_document_opener.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/excel/excel_drawing_object.h"
#include "host/object_model/excel/excel_pictures.h"
#include "host/object_model/excel/excel_range.h"
#include "host/object_model/excel/excel_window.h"
#include "host/object_model/excel/excel_worksheet.h"
#include "host/object_model/excel/excel_worksheets.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "host/object_model/powerpoint/powerpoint_document_window.h"
#include "host/object_model/powerpoint/powerpoint_selection.h"
#include "host/object_model/powerpoint/powerpoint_slide.h"
#include "host/object_model/powerpoint/powerpoint_slide_range.h"
#include "host/object_model/powerpoint/powerpoint_slides.h"
#include "host/object_model/powerpoint/powerpoint_presentation.h"
#include "host/object_model/word/word_application.h"
#include "host/ooxml/ooxml_document_opener.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"
#include "tests/host/ooxml/temp_folder.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace zm::host;
using zm::ooxml::test::TempFolder;

namespace {

// A 10 x 5 pixel picture: 7.5 x 3.75 points at 96 dots per inch.
const std::u16string kWide = zm::text::FromUtf8(std::string(ZM_OFFICE_DATA) + "/seal-10x5.bmp");
// The 2:1 proportion matters as much as the size: the locked-aspect checks derive one side from
// the other, so width 15 must give height 7.5. Both values are exact in binary floating point.
constexpr float kWideWidth = 7.5f, kWideHeight = 3.75f;

using zmtest::ErrorOf;

// The test parameter. Open, SecondSheet and SecondSlideShapes branch on it; the test bodies
// otherwise make the same calls for both values.
enum class Model { Memory, Ooxml };

// Each test body runs once per model on a fresh fixture, so folder, opener and documents are not
// shared between runs. An expectation added here has to hold for both models.
class BothModels : public ::testing::TestWithParam<Model> {
protected:
    // Works on a copy of the fixture in the temporary folder, so a Save in a test does not change
    // the shared test data. App has to be the application interface that belongs to kind, because
    // the opened object is queried for it.
    template <typename App>
    ComPtr<App> Open(const std::string& fixture, HostKind kind)
    {
        OpenRequest request;
        request.path = m_tmp.Copy(fixture);
        request.kind = kind;
        // A Word document starts with a cursor at position 0 and nothing selected. Tests that
        // insert inline pictures or compare selection positions build on this start; the other two
        // hosts get no place.
        if (kind == HostKind::Word)
            request.place.selectionStart = request.place.selectionEnd = 0;
        // The in-memory opener is a member because SecondSheet and SecondSlideShapes read its
        // LastState afterwards. The opener over files is a temporary, so the application returned
        // from it has to go on working after its opener is destroyed.
        if (GetParam() == Model::Memory)
            return QueryAs<App>(m_memory.Open(request));
        return QueryAs<App>(ooxml::OoxmlDocumentOpener().Open(request));
    }

    // The second sheet of expense.xlsx; the in-memory workbook is given one like it.
    ComPtr<excel::IWorksheet> SecondSheet(excel::IApplication& app)
    {
        // Reaches into the state of the document that m_memory holds as its last one, so call this
        // after opening the workbook and before opening another document with Open.
        if (GetParam() == Model::Memory) {
            auto& sheets = m_memory.LastState()->workbook->sheets;
            // The sheet is added only when fewer than two exist, so a second call finds the same
            // sheet instead of adding a third. It goes straight into the model's data, and is then
            // fetched through the object model like the one from the file.
            if (sheets.size() < 2) {
                sheets.push_back(std::make_shared<memory::SheetData>());
                sheets.back()->name = u"明細";
            }
        }
        return app.Worksheets()->Item(2);
    }
    // The second slide of slides.pptx; the in-memory presentation is given one.
    ComPtr<IShapes> SecondSlideShapes(powerpoint::IApplication& app)
    {
        // Same order of calls as for SecondSheet: the presentation must be the document opened
        // last, or the state read here belongs to something else.
        if (GetParam() == Model::Memory) {
            auto& slides = m_memory.LastState()->presentation->slides;
            // The added slide is left as constructed, while the slide from the file may bring
            // shapes of its own. Tests should therefore not assume the same shape count on it in
            // both models.
            if (slides.size() < 2)
                slides.push_back(std::make_shared<memory::SlideData>());
        }
        return app.ActivePresentation()->Slides()->Item(2)->Shapes();
    }

    // Declared before the opener, so it is destroyed after it: members go in reverse order of
    // declaration.
    TempFolder m_tmp;
    memory::MemoryDocumentOpener m_memory;
};

TEST_P(BothModels, ExcelPictureTakesTheAskedSizeAndScalesBackToItsOwn)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto shapes = app->ActiveSheet()->Shapes();
    // The arguments are path, link to file, save with document, left, top, width and height.
    // Asking for 100 x 100 distorts the 2:1 picture on purpose: a size given here is taken as it
    // is, although the aspect ratio is locked afterwards.
    auto shape = shapes->AddPicture(kWide, false, true, 10, 20, 100, 100);
    EXPECT_FLOAT_EQ(shape->Left(), 10);
    EXPECT_FLOAT_EQ(shape->Top(), 20);
    EXPECT_FLOAT_EQ(shape->Width(), 100);
    EXPECT_FLOAT_EQ(shape->Height(), 100);
    // A new picture keeps its proportions when one side is changed.
    EXPECT_TRUE(shape->LockAspectRatio());
    // Factor 1 with true means the picture's own size, not the present one. The expected 3.75
    // height rules out a lock that keeps the present 1:1 shape, which would go from 100 x 100 to
    // 3.75 x 3.75 and then to 7.5 x 7.5.
    shape->ScaleHeight(1, true);
    shape->ScaleWidth(1, true);
    EXPECT_FLOAT_EQ(shape->Width(), kWideWidth);
    EXPECT_FLOAT_EQ(shape->Height(), kWideHeight);
    // With the lock on, doubling the width from 7.5 to 15 doubles the height from 3.75 to 7.5.
    shape->SetWidth(15);
    EXPECT_FLOAT_EQ(shape->Height(), 7.5f);
    // With false the factor applies to the present size: 15 x 7.5 becomes 30 x 15, the width
    // following through the lock.
    shape->ScaleHeight(2, false);
    EXPECT_FLOAT_EQ(shape->Width(), 30);
    EXPECT_FLOAT_EQ(shape->Height(), 15);
    // Once unlocked, scaling one side leaves the other alone: the width returns from 30 to 7.5
    // while the height stays 15.
    shape->SetLockAspectRatio(false);
    shape->ScaleWidth(1, true);
    EXPECT_FLOAT_EQ(shape->Width(), kWideWidth);
    EXPECT_FLOAT_EQ(shape->Height(), 15);
}

TEST_P(BothModels, ExcelShapeRotationZOrderAndPictureDefaults)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto shapes = app->ActiveSheet()->Shapes();
    auto first = shapes->AddPicture(kWide, false, true, 0, 0, 100, 100);
    auto second = shapes->AddPicture(kWide, false, true, 0, 0, 100, 100);
    // Both pictures come from the same file at the same place, so ids and names have to come from
    // the model and not from the picture.
    EXPECT_GT(first->Id(), 0);
    EXPECT_NE(first->Id(), second->Id());
    EXPECT_NE(first->Name(), second->Name());
    EXPECT_EQ(shapes->Count(), 2);
    EXPECT_EQ(shapes->Item(2)->Id(), second->Id());
    // Angles are read back within one turn: 370 - 360 = 10, and below, -30 + 360 = 330.
    second->SetRotation(370);
    EXPECT_FLOAT_EQ(second->Rotation(), 10);
    second->SetRotation(-30);
    EXPECT_FLOAT_EQ(second->Rotation(), 330);
    // Ordering against text has a meaning in Word only, so the spreadsheet refuses it as an
    // invalid call instead of ignoring it.
    EXPECT_EQ(ErrorOf([&] { second->ZOrder(msoSendBehindText); }), kErrInvalidCall);
    // Items are numbered from back to front. Sending the second picture to the back therefore
    // makes it item 1, while its id stays the same.
    second->ZOrder(msoSendToBack);
    EXPECT_EQ(shapes->Item(1)->Id(), second->Id());
    // The index starts at 1 and ends at Count, so with two shapes 3 is the first refused value.
    EXPECT_EQ(ErrorOf([&] { shapes->Item(3); }), kErrInvalidCall);
    // A new picture has no alternative text, transparency off, white as the transparent colour and
    // a visible fill. These are the values a caller sees before it sets anything.
    EXPECT_EQ(first->AlternativeText(), u"");
    EXPECT_EQ(first->PictureFormat()->TransparentBackground(), msoFalse);
    EXPECT_EQ(first->PictureFormat()->TransparencyColor(), 0xFFFFFF);
    EXPECT_EQ(first->Fill()->Visible(), msoTrue);
    first->PictureFormat()->SetTransparentBackground(msoTrue);
    // The three colour bytes differ, so a model that swapped the red and blue parts would read
    // back 0x563412 and fail.
    first->PictureFormat()->SetTransparencyColor(0x00123456);
    first->Fill()->SetVisible(msoFalse);
    EXPECT_EQ(first->PictureFormat()->TransparentBackground(), msoTrue);
    EXPECT_EQ(first->PictureFormat()->TransparencyColor(), 0x00123456);
    EXPECT_EQ(first->Fill()->Visible(), msoFalse);
    EXPECT_EQ(ErrorOf([&] { shapes->AddPicture(u"/no/such/picture.png", false, true, 0, 0, 100, 100); }),
              kErrBadPicture);
    // The failed add above must leave nothing behind: the two earlier pictures are still the whole
    // collection.
    EXPECT_EQ(shapes->Count(), 2);
}

TEST_P(BothModels, ExcelProtectionAndCellLocks)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto sheet = app->ActiveSheet();
    EXPECT_FALSE(sheet->ProtectContents());
    // Cells without arguments stands for the whole sheet, and cells start out locked. The lock has
    // no effect until the sheet is protected.
    EXPECT_EQ(app->Cells()->Locked(), Variant(true));
    // Unlocking everything first and then locking one row leaves row 3 as the only locked one,
    // which the reads below tell apart from its neighbour.
    app->Cells()->SetLocked(false);
    app->Rows(u"3:3")->SetLocked(true);
    EXPECT_EQ(app->Cells(3, 2)->Locked(), Variant(true));
    EXPECT_EQ(app->Cells(4, 2)->Locked(), Variant(false));
    EXPECT_EQ(app->Rows(u"3:3")->Locked(), Variant(true));
    // A range with both locked and unlocked cells answers null, neither true nor false. Code that
    // reads Locked has to handle this third case.
    EXPECT_EQ(app->Cells()->Locked().vt(), VT_NULL);
    EXPECT_EQ(ErrorOf([&] { app->Rows(u"row 3"); }), kErrObjectDefined);
    // Selecting a whole row makes its first cell the active one, so the column is 1.
    app->Rows(u"5:5")->Select();
    EXPECT_EQ(app->ActiveCell()->Row(), 5);
    EXPECT_EQ(app->ActiveCell()->Column(), 1);
    EXPECT_EQ(app->ActiveCell()->MergeArea()->Row(), 5);
    sheet->Unprotect(u"pw");   // not protected: no error
    // The three flags are drawing objects, contents and scenarios. With all of them set, the sheet
    // refuses a second Protect with another password and also refuses lock changes.
    sheet->Protect(u"pw", true, true, true);
    EXPECT_TRUE(sheet->ProtectContents());
    EXPECT_EQ(ErrorOf([&] { sheet->Protect(u"other", true, true, true); }), kErrObjectDefined);
    EXPECT_EQ(ErrorOf([&] { app->Rows(u"4:4")->SetLocked(true); }), kErrObjectDefined);
    // Passwords are compared with regard to letter case. A failed attempt leaves the sheet
    // protected, as the next check confirms.
    EXPECT_EQ(ErrorOf([&] { sheet->Unprotect(u"PW"); }), kErrObjectDefined);
    EXPECT_TRUE(sheet->ProtectContents());
    sheet->Unprotect(u"pw");
    EXPECT_FALSE(sheet->ProtectContents());
}

TEST_P(BothModels, WordProtectionVersionsAndEmptySelection)
{
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto doc = app->ActiveDocument();
    EXPECT_EQ(doc->ProtectionType(), wdNoProtection);
    // With only a cursor, Word hands out an empty shape range. PowerPoint raises an error in the
    // same situation, so callers cannot treat the two hosts alike here.
    EXPECT_EQ(app->Selection()->ShapeRange()->Count(), 0);
    // Word raises when asked to unprotect a document that is not protected, where a worksheet
    // accepts the same call silently.
    EXPECT_EQ(ErrorOf([&] { doc->Unprotect(u"pw"); }), kErrDocumentProtected);
    doc->Protect(wdAllowOnlyComments, false, u"pw");
    EXPECT_EQ(doc->ProtectionType(), wdAllowOnlyComments);
    // Protecting twice is refused even with the same type and the same password. To change the
    // protection a caller has to unprotect first.
    EXPECT_EQ(ErrorOf([&] { doc->Protect(wdAllowOnlyComments, false, u"pw"); }), kErrDocumentProtected);
    // A wrong password has its own error number in Word, distinct from the one for a refused edit.
    // The insert below still fails, which shows that the attempt did not open the document.
    EXPECT_EQ(ErrorOf([&] { doc->Unprotect(u"PW"); }), kErrWrongPassword);
    EXPECT_EQ(ErrorOf([&] { app->Selection()->InlineShapes()->AddPicture(kWide, false, true); }),
              kErrDocumentProtected);
    doc->Unprotect(u"pw");
    EXPECT_EQ(doc->ProtectionType(), wdNoProtection);
    EXPECT_EQ(doc->Versions()->Count(), 0);
    // Saving a version adds to a list that starts empty for this document; its argument is the
    // version's comment.
    doc->Versions()->Save(u"v2");
    EXPECT_EQ(doc->Versions()->Count(), 1);
}

TEST_P(BothModels, WordInlinePictureHasItsOwnSizeAndNoFloatingMembers)
{
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto shape = app->Selection()->InlineShapes()->AddPicture(kWide, false, true);
    EXPECT_EQ(shape->TypeName(), u"InlineShape");
    EXPECT_FLOAT_EQ(shape->Width(), kWideWidth);
    EXPECT_FLOAT_EQ(shape->Height(), kWideHeight);
    // Id and ZOrder can be called on the returned interface, but an inline picture does not
    // support them. The call has to fail with the number of the missing-member error, not with a
    // value such as 0.
    EXPECT_EQ(ErrorOf([&] { shape->Id(); }), ComError::MissingMember(u"Id", u"InlineShape").Number());
    EXPECT_EQ(ErrorOf([&] { shape->ZOrder(msoSendBehindText); }),
              ComError::MissingMember(u"ZOrder", u"InlineShape").Number());
    // The lock holds for inline pictures too: 30 is four times 7.5, so the height becomes 4 x 3.75
    // = 15.
    shape->SetWidth(30);
    EXPECT_FLOAT_EQ(shape->Height(), 15);
    // Under the lock a single call restores both sides, from 30 x 15 to 7.5 x 3.75.
    shape->ScaleHeight(1, true);
    EXPECT_FLOAT_EQ(shape->Width(), kWideWidth);
    EXPECT_FLOAT_EQ(shape->Height(), kWideHeight);
    shape->SetAlternativeText(u"key");
    EXPECT_EQ(shape->AlternativeText(), u"key");
    shape->PictureFormat()->SetTransparentBackground(msoTrue);
    EXPECT_EQ(shape->PictureFormat()->TransparentBackground(), msoTrue);
    shape->Fill()->SetVisible(msoFalse);
    EXPECT_EQ(shape->Fill()->Visible(), msoFalse);
}

TEST_P(BothModels, PowerPointPictureAtTheCornerInItsOwnSizeAndOrder)
{
    auto app = Open<powerpoint::IApplication>("slides.pptx", HostKind::PowerPoint);
    auto selection = app->ActiveWindow()->Selection();
    // Nothing is selected on a freshly opened slide, and PowerPoint reports that as an error
    // instead of an empty range.
    EXPECT_EQ(ErrorOf([&] { selection->ShapeRange(); }), kErrNothingSelected);
    auto shapes = selection->SlideRange()->Shapes();
    // The slide may already hold shapes, so the checks below count from this value instead of
    // assuming an empty slide.
    std::int32_t before = shapes->Count();
    // A width and height of -1 ask for the picture's own size. The same arguments are used
    // wherever these tests place a picture on a slide.
    auto shape = shapes->AddPicture(kWide, false, true, 0, 0, -1, -1);
    EXPECT_FLOAT_EQ(shape->Left(), 0);
    EXPECT_FLOAT_EQ(shape->Top(), 0);
    EXPECT_FLOAT_EQ(shape->Width(), kWideWidth);
    EXPECT_FLOAT_EQ(shape->Height(), kWideHeight);
    EXPECT_EQ(shapes->Count(), before + 1);
    // A new shape lands in front of the others, and the front is the last index.
    EXPECT_EQ(shapes->Item(before + 1)->Id(), shape->Id());
    shape->Select();
    // The selection is fetched again after Select, because the first request for its shape range
    // failed with nothing selected.
    auto range = app->ActiveWindow()->Selection()->ShapeRange();
    ASSERT_EQ(range->Count(), 1);
    // Reordering through the range acts on the selected shape itself, so the slide's own
    // collection shows it as item 1.
    range->ZOrder(msoSendToBack);
    EXPECT_EQ(shapes->Item(1)->Id(), shape->Id());
    EXPECT_EQ(ErrorOf([&] { range->ZOrder(msoSendBehindText); }), kErrInvalidCall);
    EXPECT_FALSE(app->ActivePresentation()->ReadOnly());
}

// What a property of each type reads back as, and what the collection refuses.
struct PropertyCase {
    // The type passed to Add. Where value is of another type it is converted on the way in, and
    // stored is what Value must then return.
    std::int32_t type;
    Variant value;
    Variant stored;
};

TEST_P(BothModels, CustomPropertiesKeepTheirTypeAndRefuseWhatTheHostRefuses)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto props = app->ActiveWorkbook()->CustomDocumentProperties();
    // The first five rows already match their type, the others are converted. Worth noting: 2.5 as
    // a number becomes 2 and not 3, true as a number becomes -1 as in a VARIANT, and true as a
    // string becomes "True".
    const PropertyCase cases[] = {
        {msoPropertyTypeNumber, Variant(std::int32_t{7}), Variant(std::int32_t{7})},
        {msoPropertyTypeBoolean, Variant(true), Variant(true)},
        {msoPropertyTypeDate, Variant::Date(46000.5), Variant::Date(46000.5)},
        {msoPropertyTypeString, Variant(u"値"), Variant(u"値")},
        {msoPropertyTypeFloat, Variant(2.5), Variant(2.5)},
        {msoPropertyTypeString, Variant(std::int32_t{12}), Variant(u"12")},
        {msoPropertyTypeNumber, Variant(u"34"), Variant(std::int32_t{34})},
        {msoPropertyTypeNumber, Variant(2.5), Variant(std::int32_t{2})},
        {msoPropertyTypeNumber, Variant(true), Variant(std::int32_t{-1})},
        {msoPropertyTypeString, Variant(true), Variant(u"True")},
        {msoPropertyTypeBoolean, Variant(std::int32_t{0}), Variant(false)},
        {msoPropertyTypeFloat, Variant(u"1.5"), Variant(1.5)},
        {msoPropertyTypeFloat, Variant(std::int16_t{3}), Variant(3.0)},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Gives the names p1, p2 and so on up to p13, one for each case in table order. The checks
        // after the loop rely on p1 being the number 7 and on p4 existing.
        std::u16string name = u"p" + zm::text::FromUtf8(std::to_string(++n));
        SCOPED_TRACE(n);
        props->Add(name, false, c.type, c.value);
        auto p = props->Item(name);
        EXPECT_EQ(p->Type(), c.type);
        EXPECT_EQ(p->Value(), c.stored);
    }
    EXPECT_EQ(ErrorOf([&] { props->Item(u"missing"); }), kErrInvalidCall);
    // Collides with p1, since names that differ in letter case count as the same property.
    EXPECT_EQ(ErrorOf([&] { props->Add(u"P1", false, msoPropertyTypeString, Variant(u"x")); }), kErrInvalidCall);
    // Types 0 and 6 lie just outside the five known property types, one on either side, and both
    // are refused as invalid calls.
    EXPECT_EQ(ErrorOf([&] { props->Add(u"q", false, 0, Variant(u"x")); }), kErrInvalidCall);
    EXPECT_EQ(ErrorOf([&] { props->Add(u"q", false, 6, Variant(u"x")); }), kErrInvalidCall);
    EXPECT_EQ(ErrorOf([&] { props->Add(u"", false, msoPropertyTypeString, Variant(u"x")); }), kErrInvalidCall);
    // A value that cannot be converted is a type mismatch, not an invalid call: name and type are
    // fine here, only the text is no number.
    EXPECT_EQ(ErrorOf([&] { props->Add(u"q", false, msoPropertyTypeNumber, Variant(u"abc")); }),
              DISP_E_TYPEMISMATCH);
    // A property keeps its type when its value is set later, so text that is no number fails, and
    // the old value 7 must survive the failure.
    EXPECT_EQ(ErrorOf([&] { props->Item(u"p1")->SetValue(Variant(u"abc")); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(props->Item(u"p1")->Value(), Variant(std::int32_t{7}));
    // Lookup ignores letter case, but the name comes back in the spelling it was added with.
    EXPECT_EQ(props->Item(u"P4")->Name(), u"p4");
    // Properties keep the order in which they were added, so the last index belongs to p13 and the
    // one after it is refused.
    std::int32_t last = props->Count();
    EXPECT_EQ(props->Item(last)->Name(), u"p" + zm::text::FromUtf8(std::to_string(n)));
    EXPECT_EQ(ErrorOf([&] { props->Item(last + 1); }), kErrInvalidCall);
    props->Item(u"P4")->Delete();
    EXPECT_EQ(ErrorOf([&] { props->Item(u"p4"); }), kErrInvalidCall);
    // Thirteen were added and one deleted, leaving 12. This holds only while the workbook fixture
    // brings no custom properties of its own.
    EXPECT_EQ(props->Count(), static_cast<std::int32_t>(std::size(cases)) - 1);
    auto builtin = app->ActiveWorkbook()->BuiltinDocumentProperties();
    // The built-in collection is a fixed set: it refuses Add even for a name and type that the
    // custom collection would take.
    EXPECT_EQ(ErrorOf([&] { builtin->Add(u"q", false, msoPropertyTypeString, Variant(u"x")); }), kErrInvalidCall);
}

TEST_P(BothModels, PropertyNamesMatchWithoutRegardToLetterCaseBeyondAscii)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto props = app->ActiveWorkbook()->CustomDocumentProperties();
    // made is the name a property is added under, asked the name used to find it, and same tells
    // whether the two have to match.
    struct NameCase { std::u16string made, asked; bool same; };
    // The pairs cover accented, full-width and Greek letters, which a comparison limited to ASCII
    // would miss. The last pair guards the other side: full-width and ordinary letters remain
    // different names.
    const NameCase cases[] = {
        {u"Approver", u"APPROVER", true},
        {u"ÄBC", u"äbc", true},
        {u"ＳＥＡＬ", u"ｓｅａｌ", true},     // full-width Latin
        {u"ΣΦΡΑΓΙΣ", u"σφραγισ", true},
        {u"Width", u"Ｗｉｄｔｈ", false},     // width is not case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(zm::text::ToUtf8(c.made));
        props->Add(c.made, false, msoPropertyTypeString, Variant(u"v"));
        // For a match, lookup, the duplicate check and Delete all have to use the same comparison.
        // The lookup still answers with the spelling in made, and after the delete that spelling
        // finds nothing either.
        if (c.same) {
            EXPECT_EQ(props->Item(c.asked)->Name(), c.made);
            EXPECT_EQ(ErrorOf([&] { props->Add(c.asked, false, msoPropertyTypeString, Variant(u"x")); }),
                      kErrInvalidCall);
            props->Item(c.asked)->Delete();
            EXPECT_EQ(ErrorOf([&] { props->Item(c.made); }), kErrInvalidCall);
        } else {
            EXPECT_EQ(ErrorOf([&] { props->Item(c.asked); }), kErrInvalidCall);
        }
    }
}

TEST_P(BothModels, ExcelSelectionOfAPictureAndTheApplicationState)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    // The selection in a workbook is an object of varying type: a range of cells at the start, a
    // picture once a shape is selected. Code tells them apart by TypeName.
    EXPECT_EQ(app->Selection()->TypeName(), u"Range");
    // The version is text that has to begin with a number, since it is read here as a double and
    // compared.
    EXPECT_GE(std::stod(zm::text::ToUtf8(app->Version())), 10.0);
    EXPECT_TRUE(app->Ready());
    EXPECT_TRUE(app->Visible());
    EXPECT_TRUE(app->ScreenUpdating());
    app->SetScreenUpdating(false);
    EXPECT_FALSE(app->ScreenUpdating());
    app->SetCutCopyMode(0);
    EXPECT_DOUBLE_EQ(app->ActiveWindow()->Zoom(), 100);
    app->ActiveWindow()->SetZoom(75);
    EXPECT_DOUBLE_EQ(app->ActiveWindow()->Zoom(), 75);
    // Zoom is a percentage with a lower limit in Excel; 5 is below it and raises an error instead
    // of being raised to the limit.
    EXPECT_EQ(ErrorOf([&] { app->ActiveWindow()->SetZoom(5); }), kErrObjectDefined);
    // Rows and columns count from 1, so row 0 names no cell.
    EXPECT_EQ(ErrorOf([&] { app->Cells(0, 1); }), kErrObjectDefined);
    auto cell = app->Cells(3, 2);
    EXPECT_EQ(cell->Row(), 3);
    EXPECT_EQ(cell->Column(), 2);
    EXPECT_GT(cell->Left(), 0);
    EXPECT_GT(cell->Top(), 0);
    EXPECT_GT(cell->Width(), 0);
    EXPECT_GT(cell->Height(), 0);
    // Cells touch without a gap: the left edge of column 3 is the left edge plus the width of
    // column 2, and rows follow the same rule. Placing a picture in a cell depends on these sums.
    EXPECT_FLOAT_EQ(app->Cells(3, 3)->Left(), cell->Left() + cell->Width());
    EXPECT_FLOAT_EQ(app->Cells(4, 2)->Top(), cell->Top() + cell->Height());
    auto shape = app->ActiveSheet()->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100);
    shape->SetAlternativeText(u"key");
    shape->Select();
    auto selected = app->Selection();
    EXPECT_EQ(selected->TypeName(), u"Picture");
    // The selected object is offered as a general dispatch object, so it has to be queried for the
    // drawing interface before its name or shape range can be read.
    auto drawing = QueryAs<excel::IDrawingObject>(selected.Get());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->Name(), shape->Name());
    EXPECT_EQ(drawing->ShapeRange()->AlternativeText(), u"key");
    // Deleting through the selected drawing object removes the shape from the sheet's collection.
    // The count of 0 also shows that the fixture's first sheet has no shapes to begin with.
    drawing->Delete();
    EXPECT_EQ(app->ActiveSheet()->Shapes()->Count(), 0);
    // The older Pictures collection takes no size, so the picture arrives in its own. It is the
    // same object that Shapes lists, under the same name.
    auto picture = app->ActiveSheet()->Pictures()->Insert(kWide);
    EXPECT_EQ(picture->TypeName(), u"Picture");
    auto shapes = app->ActiveSheet()->Shapes();
    ASSERT_EQ(shapes->Count(), 1);
    EXPECT_EQ(shapes->Item(1)->Name(), picture->Name());
    EXPECT_FLOAT_EQ(picture->Width(), kWideWidth);
    ASSERT_GE(app->Worksheets()->Count(), 1);
    EXPECT_EQ(app->Worksheets()->Item(1)->Name(), app->ActiveSheet()->Name());
    // A sheet index past the end has its own error, subscript out of range, unlike the invalid
    // call that the shape collection raises.
    EXPECT_EQ(ErrorOf([&] { app->Worksheets()->Item(app->Worksheets()->Count() + 1); }), kErrSubscriptOutOfRange);
}

TEST_P(BothModels, ProtectionWithoutAPasswordOpensWithAnyAndTakesANewOne)
{
    {
        auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
        auto sheet = app->ActiveSheet();
        sheet->Protect(u"", true, true, true);
        EXPECT_TRUE(sheet->ProtectContents());
        sheet->Protect(u"pw", true, true, true);
        EXPECT_EQ(ErrorOf([&] { sheet->Unprotect(u""); }), kErrObjectDefined);
        sheet->Unprotect(u"pw");
        sheet->Protect(u"", true, true, true);
        sheet->Unprotect(u"anything");
        EXPECT_FALSE(sheet->ProtectContents());
        // This lock change passes because the sheet is open at this moment. After the Protect that
        // follows, even adding a picture is refused, as the drawing-objects flag is set.
        app->Rows(u"2:2")->SetLocked(true);
        sheet->Protect(u"pw", true, true, true);
        EXPECT_EQ(ErrorOf([&] { sheet->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100); }),
                  kErrObjectDefined);
    }
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto doc = app->ActiveDocument();
    doc->Protect(wdAllowOnlyComments, false, u"");
    doc->Unprotect(u"anything");
    EXPECT_EQ(doc->ProtectionType(), wdNoProtection);
}

TEST_P(BothModels, WordFloatingPictureSelectionAndEndOfLine)
{
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto doc = app->ActiveDocument();
    auto anchor = app->Selection()->Range();
    // The empty arguments stand for left, top, width and height and leave them to the host, so the
    // picture keeps its own size. The last one is the text range it is anchored to.
    auto shape = doc->Shapes()->AddPicture(kWide, false, true, {}, {}, {}, {}, ComPtr<IDispatch>(anchor));
    EXPECT_FLOAT_EQ(shape->Width(), kWideWidth);
    EXPECT_FLOAT_EQ(shape->Height(), kWideHeight);
    EXPECT_EQ(doc->Shapes()->Count(), 1);
    shape->Select();
    auto range = app->Selection()->ShapeRange();
    ASSERT_EQ(range->Count(), 1);
    // The shape range stands for the selected shape itself: it answers with the same id, and a
    // rotation set through it is read back from the first handle.
    EXPECT_EQ(range->Id(), shape->Id());
    EXPECT_EQ(range->TypeName(), u"ShapeRange");
    range->SetRotation(30);
    EXPECT_FLOAT_EQ(shape->Rotation(), 30);
    // Word accepts both orders against the text, while the spreadsheet and the slide refuse the
    // order to go behind it.
    range->ZOrder(msoSendBehindText);
    range->ZOrder(msoBringInFrontOfText);
    // Selecting text replaces the shape selection, so the shape range is empty again.
    app->Selection()->Range()->Select();
    EXPECT_EQ(app->Selection()->ShapeRange()->Count(), 0);
    std::int32_t start = app->Selection()->Range()->Start();
    // Moving leaves a cursor with equal start and end. The position is only required not to go
    // back, because it may already be at the end of an empty line.
    app->Selection()->EndKey(wdLine, wdMove);
    auto after = app->Selection()->Range();
    EXPECT_EQ(after->Start(), after->End());
    EXPECT_GE(after->Start(), start);
}

TEST_P(BothModels, ADocumentOpenedReadOnlyIsNotSaved)
{
    // Builds its own request because Open has no way to ask for a read-only document. The opener
    // is held for the whole test here, whichever model it belongs to.
    OpenRequest request;
    request.path = m_tmp.Copy("memo.docx");
    request.kind = HostKind::Word;
    request.readOnly = true;
    request.place.selectionStart = request.place.selectionEnd = 0;
    std::unique_ptr<IDocumentOpener> opener;
    if (GetParam() == Model::Memory)
        opener = std::make_unique<memory::MemoryDocumentOpener>();
    else
        opener = std::make_unique<ooxml::OoxmlDocumentOpener>();
    auto app = QueryAs<word::IApplication>(opener->Open(request));
    auto doc = app->ActiveDocument();
    EXPECT_TRUE(doc->ReadOnly());
    EXPECT_EQ(doc->Name(), u"memo.docx");
    // Path is the folder alone, without the file name, which Name gives.
    EXPECT_EQ(doc->Path(), zm::text::FromUtf8(m_tmp.Path().string()));
    // Save raises on a read-only document. A caller that expects a silent skip would be surprised.
    EXPECT_EQ(ErrorOf([&] { doc->Save(); }), kErrObjectDefined);
}

TEST_P(BothModels, ExcelSelectingAllCellsAndARowMovesTheActiveCell)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    app->Cells(4, 3)->Select();
    EXPECT_EQ(app->ActiveCell()->Row(), 4);
    EXPECT_EQ(app->ActiveCell()->Column(), 3);
    // Selecting the whole sheet moves the active cell from row 4, column 3 back to the first cell.
    app->Cells()->Select();
    EXPECT_EQ(app->ActiveCell()->Row(), 1);
    EXPECT_EQ(app->ActiveCell()->Column(), 1);
    // The selection is a working range, not just a description: changing the lock through it
    // changes the cells of the sheet.
    auto all = QueryAs<excel::IRange>(app->Selection().Get());
    ASSERT_TRUE(all);
    all->SetLocked(false);
    app->Rows(u"6:6")->Select();
    EXPECT_EQ(app->ActiveCell()->Row(), 6);
    // Locks row 6 alone after everything was unlocked. Column 9 is locked with it, row 7 is not,
    // and rows 3 to 7 together are mixed and so answer null.
    QueryAs<excel::IRange>(app->Selection().Get())->SetLocked(true);
    EXPECT_EQ(app->Cells(6, 9)->Locked(), Variant(true));
    EXPECT_EQ(app->Cells(7, 1)->Locked(), Variant(false));
    EXPECT_EQ(app->Rows(u"3:7")->Locked().vt(), VT_NULL);
    // A range of several rows reports its first one.
    EXPECT_EQ(app->Rows(u"3:7")->Row(), 3);
}

TEST_P(BothModels, ALinkedPropertyNeedsItsSource)
{
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto custom = app->ActiveDocument()->CustomDocumentProperties();
    std::int32_t before = custom->Count();
    EXPECT_EQ(ErrorOf([&] { custom->Add(u"linked", true, msoPropertyTypeString, Variant(), u""); }), kErrInvalidCall);
    // The refused Add must not leave a half-made property in the collection.
    EXPECT_EQ(custom->Count(), before);
}

TEST_P(BothModels, WordInlinePicturesAreNoFloatingShapesAndVersionsKeepProtection)
{
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto doc = app->ActiveDocument();
    std::int32_t start = app->Selection()->Range()->Start();
    app->Selection()->InlineShapes()->AddPicture(kWide, false, true);
    // An inline picture takes up one character of the text, and the cursor ends up behind it. A
    // second insert would therefore follow the first one.
    EXPECT_EQ(app->Selection()->Range()->Start(), start + 1);
    EXPECT_EQ(doc->Shapes()->Count(), 0);
    EXPECT_EQ(app->Selection()->ShapeRange()->Count(), 0);
    doc->Protect(wdAllowOnlyComments, false, u"v");
    // A version can be saved while the document is protected, and doing so neither needs the
    // password nor lifts the protection.
    doc->Versions()->Save(u"承認");
    EXPECT_EQ(doc->Versions()->Count(), 1);
    // Two stamps in a row save two versions, also within one second.
    doc->Versions()->Save(u"承認");
    EXPECT_EQ(doc->Versions()->Count(), 2);
    EXPECT_EQ(doc->ProtectionType(), wdAllowOnlyComments);
    doc->Unprotect(u"v");
}

TEST_P(BothModels, ExcelOldPictureInsertLandsAtTheActiveCell)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    app->Cells(3, 2)->Select();
    // Insert is given no position: the active cell decides it, so the cell has to be selected
    // beforehand.
    auto picture = app->ActiveSheet()->Pictures()->Insert(kWide);
    auto cell = app->ActiveCell();
    EXPECT_FLOAT_EQ(picture->Left(), cell->Left());
    EXPECT_FLOAT_EQ(picture->Top(), cell->Top());
    EXPECT_FLOAT_EQ(picture->Height(), kWideHeight);
    picture->SetTop(cell->Top() + 2);
    // The newest picture is the last item in Shapes. Moving it through the older picture object
    // shows here as well, 2 points below the top of the cell.
    auto shape = app->ActiveSheet()->Shapes()->Item(app->ActiveSheet()->Shapes()->Count());
    EXPECT_EQ(shape->Name(), picture->Name());
    EXPECT_FLOAT_EQ(shape->Top(), cell->Top() + 2);
}

TEST_P(BothModels, SlideShapeIdsAreKeptPerSlideInOrder)
{
    auto app = Open<powerpoint::IApplication>("slides.pptx", HostKind::PowerPoint);
    auto slides = app->ActivePresentation()->Slides();
    ASSERT_GE(slides->Count(), 1);
    auto shapes = slides->Item(1)->Shapes();
    auto a = shapes->AddPicture(kWide, false, true, 0, 0, -1, -1);
    auto b = shapes->AddPicture(kWide, false, true, 0, 0, -1, -1);
    EXPECT_NE(a->Id(), b->Id());
    EXPECT_EQ(shapes->Item(shapes->Count())->Id(), b->Id());
    EXPECT_EQ(slides->Item(1)->SlideIndex(), 1);
    EXPECT_EQ(ErrorOf([&] { slides->Item(slides->Count() + 1); }), kErrInvalidCall);
    // Select without an argument replaces the selection, and with false it adds to it, so two
    // shapes are selected afterwards.
    b->Select();
    a->Select(false);
    EXPECT_EQ(app->ActiveWindow()->Selection()->ShapeRange()->Count(), 2);
    // A single value such as an id cannot be read from a range of two shapes and raises an error,
    // while setting a property applies to both of them.
    EXPECT_EQ(ErrorOf([&] { app->ActiveWindow()->Selection()->ShapeRange()->Id(); }), kErrInvalidCall);
    app->ActiveWindow()->Selection()->ShapeRange()->Fill()->SetVisible(msoFalse);
    EXPECT_EQ(a->Fill()->Visible(), msoFalse);
    EXPECT_EQ(b->Fill()->Visible(), msoFalse);
    // A deleted shape drops out of the selection, and the other one stays selected.
    a->Delete();
    EXPECT_EQ(app->ActiveWindow()->Selection()->ShapeRange()->Count(), 1);
}

TEST_P(BothModels, AProtectedDocumentStillTakesPropertiesAndIsSaved)
{
    {
        auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
        auto doc = app->ActiveDocument();
        auto floating = doc->Shapes()->AddPicture(kWide, false, true);
        doc->Protect(wdAllowOnlyComments, false, u"pw");
        // Protection covers removal as well as insertion, and the refused delete leaves the shape
        // in the document.
        EXPECT_EQ(ErrorOf([&] { floating->Delete(); }), kErrDocumentProtected);
        EXPECT_EQ(doc->Shapes()->Count(), 1);
        // Document properties and Save are outside the protection of the text: adding, changing
        // and deleting a property all have to pass while the document is protected, and it stays
        // protected after saving.
        doc->CustomDocumentProperties()->Add(u"@#SCX", false, msoPropertyTypeString, Variant(u"1"));
        doc->CustomDocumentProperties()->Item(u"@#SCX")->SetValue(Variant(u"2"));
        doc->CustomDocumentProperties()->Item(u"@#SCX")->Delete();
        doc->Save();
        EXPECT_EQ(doc->ProtectionType(), wdAllowOnlyComments);
    }
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto sheet = app->ActiveSheet();
    auto shape = sheet->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100);
    sheet->Protect(u"pw", true, true, true);
    EXPECT_EQ(ErrorOf([&] { shape->Delete(); }), kErrObjectDefined);
    // Selecting a picture is still possible on a protected sheet. The delete is refused alike,
    // whether it comes from the shape or from the selected drawing object.
    shape->Select();
    auto drawing = QueryAs<excel::IDrawingObject>(app->Selection().Get());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(ErrorOf([&] { drawing->Delete(); }), kErrObjectDefined);
    EXPECT_EQ(sheet->Shapes()->Count(), 1);
    // As in Word, a protected sheet stops neither workbook properties nor Save, and it is still
    // protected afterwards.
    app->ActiveWorkbook()->CustomDocumentProperties()->Add(u"@_RLD", false, msoPropertyTypeDate, Variant::Date(46000));
    app->ActiveWorkbook()->Save();
    EXPECT_TRUE(sheet->ProtectContents());
}

TEST_P(BothModels, AFloatingPictureLeavesTheTextSelectionWhereItWas)
{
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    // Extending selects from the cursor to the end of the line, where moving would only shift the
    // cursor.
    app->Selection()->EndKey(wdLine, wdExtend);
    auto before = app->Selection()->Range();
    std::int32_t start = before->Start(), end = before->End();
    ASSERT_GE(end, start);   // the in-memory document is empty: a cursor
    auto shape = app->ActiveDocument()->Shapes()->AddPicture(kWide, false, true, {}, {}, {}, {},
                                                            ComPtr<IDispatch>(before));
    // Unlike an inline picture, a floating one takes up no character in the text, so start, end
    // and the selected text stay as they were even though it is anchored to that range.
    EXPECT_EQ(app->Selection()->Range()->Start(), start);
    EXPECT_EQ(app->Selection()->Range()->End(), end);
    EXPECT_EQ(app->Selection()->Range()->Text(), before->Text());
    shape->Select();
    EXPECT_EQ(app->Selection()->ShapeRange()->Count(), 1);
}

TEST_P(BothModels, RowTextsNameRowsOrRaise)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    // No row has the number 0, so it can serve as the mark for a text that has to be refused.
    struct Case {
        const char16_t* text;
        std::int32_t row;   // 0: refused
    };
    // Both ends of the row limit are covered: 1048576 is the last row of a sheet and 1048577 is
    // refused, as is 0. 32768 would overflow a signed 16-bit number. A text needs a row number on
    // both sides of the colon.
    const Case cases[] = {
        {u"5:5", 5}, {u"3:7", 3}, {u"32768:32768", 32768}, {u"1048576:1048576", 1048576}, {u"0:0", 0},
        {u"1048577:1048577", 0}, {u"5", 0}, {u"", 0}, {u"a:a", 0}, {u"5:", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zm::text::ToUtf8(c.text));
        if (c.row == 0) {
            EXPECT_EQ(ErrorOf([&] { app->Rows(c.text); }), kErrObjectDefined);
        } else {
            auto rows = app->Rows(c.text);
            EXPECT_EQ(rows->Row(), c.row);
            EXPECT_EQ(rows->Column(), 1);
        }
    }
}

// The spreadsheet placement: a picture added at a cell, back to its own size, turned,
// then moved to the middle of the cell.
TEST_P(BothModels, ExcelStampPlacementCentresTheTurnedPictureInTheCell)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    // Puts the active cell away from the target, so that the later check can show that selecting
    // the picture did not move it.
    app->Cells(1, 1)->Select();
    // The merge area is used instead of the cell, so that a target merged with its neighbours
    // would be measured as a whole.
    auto cell = app->Cells(4, 2)->MergeArea();
    auto shape = app->ActiveSheet()->Shapes()->AddPicture(kWide, false, true, cell->Left(), cell->Top(), 100, 100);
    shape->ScaleHeight(1, true);
    shape->ScaleWidth(1, true);
    shape->SetLockAspectRatio(true);
    shape->SetAlternativeText(u"Perlinde.dom.user.承認");
    shape->SetRotation(30.0f);
    shape->Select();
    // Has to come after the scaling: taken at 100 x 100 the offsets would centre the wrong size.
    // The rotation does not disturb them, since Width and Height stay those of the unturned
    // picture.
    float dx = (cell->Width() - shape->Width()) / 2, dy = (cell->Height() - shape->Height()) / 2;
    shape->SetTop(shape->Top() + dy);
    shape->SetLeft(shape->Left() + dx);
    EXPECT_NEAR(shape->Left(), cell->Left() + dx, 0.01);
    EXPECT_NEAR(shape->Top(), cell->Top() + dy, 0.01);
    EXPECT_FLOAT_EQ(shape->Width(), kWideWidth);
    EXPECT_FLOAT_EQ(shape->Height(), kWideHeight);
    EXPECT_FLOAT_EQ(shape->Rotation(), 30);
    EXPECT_EQ(app->Selection()->TypeName(), u"Picture");
    // Selecting a picture changes the selection but not the active cell, which is still the one
    // from the start of the test.
    EXPECT_EQ(app->ActiveCell()->Row(), 1);
    app->Cells(4, 2)->Select();
    EXPECT_EQ(app->Selection()->TypeName(), u"Range");
    EXPECT_EQ(app->ActiveCell()->Row(), 4);
}

// The stamp's metafile picture is an enhanced metafile in a file named ".WMF".
TEST_P(BothModels, AnEnhancedMetafileNamedWmfIsPlacedInItsFrameSize)
{
    auto app = Open<powerpoint::IApplication>("slides.pptx", HostKind::PowerPoint);
    std::u16string path = zm::text::FromUtf8(m_tmp.Copy("seal-frame.emf", "%ZmStamp.ABC.WMF").string());
    // The size has to come from the frame in the file's contents, although the name ends in WMF.
    // 25.4 mm is one inch or 72 points, and 12.7 mm is half of that, 36.
    auto shape = app->ActiveWindow()->Selection()->SlideRange()->Shapes()->AddPicture(path, false, true, 0, 0, -1, -1);
    // Its frame is 25.4 x 12.7 mm.
    EXPECT_FLOAT_EQ(shape->Width(), 72);
    EXPECT_FLOAT_EQ(shape->Height(), 36);
}

// Approval records keep a stamp's shape id: a deleted shape's id is not given again.
TEST_P(BothModels, ShapeIdsAreNotReusedAfterADelete)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto shapes = app->ActiveSheet()->Shapes();
    shapes->AddPicture(kWide, false, true, 0, 0, 100, 100);
    auto b = shapes->AddPicture(kWide, false, true, 0, 0, 100, 100);
    // The id has to be read before the delete, because the handle raises an error afterwards.
    std::int32_t gone = b->Id();
    b->Delete();
    // The deleted picture was the newest, which is the hard case: taking the highest id still in
    // use and adding one could hand out the old id again.
    auto c = shapes->AddPicture(kWide, false, true, 0, 0, 100, 100);
    EXPECT_NE(c->Id(), gone);
    auto pp = Open<powerpoint::IApplication>("slides.pptx", HostKind::PowerPoint);
    auto slide = pp->ActiveWindow()->Selection()->SlideRange()->Shapes();
    auto d = slide->AddPicture(kWide, false, true, 0, 0, -1, -1);
    gone = d->Id();
    d->Delete();
    EXPECT_NE(slide->AddPicture(kWide, false, true, 0, 0, -1, -1)->Id(), gone);
    auto word = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto floating = word->ActiveDocument()->Shapes();
    auto e = floating->AddPicture(kWide, false, true);
    gone = e->Id();
    e->Delete();
    EXPECT_NE(floating->AddPicture(kWide, false, true)->Id(), gone);
}

TEST_P(BothModels, WordFloatingShapesAreCountedBackToFront)
{
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto shapes = app->ActiveDocument()->Shapes();
    auto a = shapes->AddPicture(kWide, false, true);
    auto b = shapes->AddPicture(kWide, false, true);
    // The shape added last is in front and has the highest index.
    EXPECT_EQ(shapes->Item(2)->Id(), b->Id());
    // Only the order changes: the ids stay with their shapes, so the two swap places.
    b->ZOrder(msoSendToBack);
    EXPECT_EQ(shapes->Item(1)->Id(), b->Id());
    EXPECT_EQ(shapes->Item(2)->Id(), a->Id());
}

TEST_P(BothModels, WithoutTheHostLoopsBarsTheApplicationHasItsOwn)
{
    auto app = Open<word::IApplication>("memo.docx", HostKind::Word);
    // Open passes no command bars in, so the application has to supply a collection that already
    // knows the Tools bar.
    auto bars = app->CommandBars();
    ASSERT_TRUE(bars);
    auto tools = bars->Item(u"Tools");
    ASSERT_TRUE(tools);
    auto bar = bars->Add();
    // A bar added without a name can be named later, and the lookup has to find it under the new
    // name.
    bar->SetName(u"Perlinde");
    EXPECT_EQ(bars->Item(u"Perlinde")->Name(), u"Perlinde");
    EXPECT_EQ(app->Name(), u"Microsoft Word");
}

// A sheet protected without its drawing objects still takes and gives up pictures.
TEST_P(BothModels, ExcelProtectionFlagsDecideWhatIsRefused)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto sheet = app->ActiveSheet();
    // The flags separate drawing objects from contents: here the contents are protected, so lock
    // changes fail, but the drawing objects are not, so a picture can be added and deleted.
    sheet->Protect(u"pw", false, true, false);
    EXPECT_TRUE(sheet->ProtectContents());
    EXPECT_EQ(ErrorOf([&] { app->Rows(u"2:2")->SetLocked(true); }), kErrObjectDefined);
    auto shape = sheet->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100);
    shape->Delete();
    EXPECT_EQ(ErrorOf([&] { sheet->Unprotect(u"other"); }), kErrObjectDefined);
    sheet->Unprotect(u"pw");
    sheet->Protect(u"pw", true, true, true);
    EXPECT_EQ(ErrorOf([&] { sheet->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100); }), kErrObjectDefined);
    sheet->Unprotect(u"pw");
    // Contents left open: the sheet counts as unprotected.
    sheet->Protect(u"pw", true, false, true);
    EXPECT_FALSE(sheet->ProtectContents());
    // The drawing-objects flag is set here too, yet the picture is accepted: without protected
    // contents the other flags refuse nothing in this test.
    sheet->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100);
    app->Rows(u"2:2")->SetLocked(true);
}

// A selection lives on the active sheet: a shape of another sheet cannot be selected,
// and a delete asks the protection of the shape's own sheet.
TEST_P(BothModels, ExcelSelectionLivesOnTheActiveSheet)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto other = SecondSheet(*app);
    auto mine = app->ActiveSheet()->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100);
    auto theirs = other->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100);
    mine->SetAlternativeText(u"mine");
    mine->Select();
    // Both ways of selecting are refused, replacing and adding, and the earlier selection survives
    // both attempts.
    EXPECT_EQ(ErrorOf([&] { theirs->Select(); }), kErrObjectDefined);
    EXPECT_EQ(ErrorOf([&] { other->Shapes()->Item(1)->Select(false); }), kErrObjectDefined);
    auto selected = QueryAs<excel::IDrawingObject>(app->Selection().Get());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->ShapeRange()->AlternativeText(), u"mine");
    other->Protect(u"pw", true, true, true);
    // The shape's own sheet is protected while the active one is open, so the delete fails. The
    // selected picture on the open active sheet can still be deleted below.
    EXPECT_EQ(ErrorOf([&] { theirs->Delete(); }), kErrObjectDefined);
    EXPECT_EQ(other->Shapes()->Count(), 1);
    selected->Delete();
    EXPECT_EQ(app->ActiveSheet()->Shapes()->Count(), 0);
    other->Unprotect(u"pw");
    auto again = app->ActiveSheet()->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100);
    again->Select();
    // Now the other way round: the active sheet is protected and the second one open. A check
    // against the active sheet instead of the shape's own would get both deletes below wrong.
    app->ActiveSheet()->Protect(u"pw", true, true, true);
    theirs->Delete();
    EXPECT_EQ(other->Shapes()->Count(), 0);
    EXPECT_EQ(ErrorOf([&] { QueryAs<excel::IDrawingObject>(app->Selection().Get())->Delete(); }), kErrObjectDefined);
    EXPECT_EQ(app->ActiveSheet()->Shapes()->Count(), 1);
}

// Every handle to a deleted shape raises the object-deleted error, also after a new shape
// came in its place; the new shape is not touched through them.
TEST_P(BothModels, HandlesToADeletedShapeRaiseTheObjectDeletedError)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto shapes = app->ActiveSheet()->Shapes();
    auto shape = shapes->AddPicture(kWide, false, true, 0, 0, 100, 100);
    // These handles are taken while the shape still exists, each by another route, so that the
    // table below can test each kind once the shape is gone.
    auto twin = shapes->Item(1);
    auto format = twin->PictureFormat();
    auto fill = twin->Fill();
    shape->Select();
    auto drawing = QueryAs<excel::IDrawingObject>(app->Selection().Get());
    ASSERT_TRUE(drawing);
    auto range = drawing->ShapeRange();
    shape->Delete();
    // Deleting the selected picture must not leave the selection pointing at it; it falls back to
    // cells.
    EXPECT_EQ(app->Selection()->TypeName(), u"Range");
    // The new picture takes the same index as the deleted one. A handle that remembered only its
    // position would now reach this picture by mistake.
    auto replacement = shapes->AddPicture(kWide, false, true, 0, 0, 100, 100);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"AlternativeText", [&] { twin->AlternativeText(); }},
        {"SetAlternativeText", [&] { twin->SetAlternativeText(u"x"); }},
        {"Id", [&] { twin->Id(); }},
        {"Width", [&] { twin->Width(); }},
        {"SetLeft", [&] { twin->SetLeft(5); }},
        {"SetRotation", [&] { twin->SetRotation(5); }},
        {"ZOrder", [&] { twin->ZOrder(msoSendToBack); }},
        {"Select", [&] { twin->Select(); }},
        {"Delete", [&] { twin->Delete(); }},
        {"PictureFormat", [&] { twin->PictureFormat(); }},
        {"TransparentBackground", [&] { format->SetTransparentBackground(msoTrue); }},
        {"TransparencyColor", [&] { format->TransparencyColor(); }},
        {"Fill.Visible", [&] { fill->SetVisible(msoFalse); }},
        {"ShapeRange.AlternativeText", [&] { range->SetAlternativeText(u"x"); }},
        {"DrawingObject.Name", [&] { drawing->Name(); }},
        {"DrawingObject.SetTop", [&] { drawing->SetTop(5); }},
        {"DrawingObject.Select", [&] { drawing->Select(); }},
        {"DrawingObject.Delete", [&] { drawing->Delete(); }},
    };
    // The calls run here, after the delete, and the trace names the one that failed. Getters and
    // setters alike have to raise the error instead of returning old values.
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf(call), kErrObjectDeleted);
    }
    // The calls above must not have reached the new picture: its text, position, transparency and
    // fill still have the values of a fresh one.
    EXPECT_EQ(shapes->Count(), 1);
    EXPECT_EQ(replacement->AlternativeText(), u"");
    EXPECT_FLOAT_EQ(replacement->Left(), 0);
    EXPECT_EQ(replacement->PictureFormat()->TransparentBackground(), msoFalse);
    EXPECT_EQ(replacement->Fill()->Visible(), msoTrue);
    EXPECT_EQ(app->Selection()->TypeName(), u"Range");
}

TEST_P(BothModels, HandlesToADeletedWordOrSlideShapeRaiseTheObjectDeletedError)
{
    auto word = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto floating = word->ActiveDocument()->Shapes();
    auto shape = floating->AddPicture(kWide, false, true);
    shape->Select();
    auto twin = word->Selection()->ShapeRange();
    // Deleting through the shape range also ends the handle that AddPicture returned, since both
    // stand for the same shape.
    twin->Delete();
    EXPECT_EQ(word->Selection()->ShapeRange()->Count(), 0);
    floating->AddPicture(kWide, false, true);
    EXPECT_EQ(ErrorOf([&] { shape->SetAlternativeText(u"x"); }), kErrObjectDeleted);
    EXPECT_EQ(ErrorOf([&] { shape->Rotation(); }), kErrObjectDeleted);
    EXPECT_EQ(ErrorOf([&] { twin->ZOrder(msoSendBehindText); }), kErrObjectDeleted);
    EXPECT_EQ(floating->Item(1)->AlternativeText(), u"");

    auto pp = Open<powerpoint::IApplication>("slides.pptx", HostKind::PowerPoint);
    auto slide = pp->ActiveWindow()->Selection()->SlideRange()->Shapes();
    auto picture = slide->AddPicture(kWide, false, true, 0, 0, -1, -1);
    // A second handle obtained by index. The picture added after the delete becomes the last item
    // again, so this handle must not slide over to it.
    auto same = slide->Item(slide->Count());
    picture->Delete();
    slide->AddPicture(kWide, false, true, 0, 0, -1, -1);
    EXPECT_EQ(ErrorOf([&] { same->SetTop(3); }), kErrObjectDeleted);
    EXPECT_EQ(ErrorOf([&] { same->Fill()->Visible(); }), kErrObjectDeleted);
    EXPECT_FLOAT_EQ(slide->Item(slide->Count())->Top(), 0);
}

// Shape ids are unique within a drawing part (a sheet, a slide, the word document), as
// the file format has them: shapes are told apart by their part and id.
TEST_P(BothModels, ShapeIdsAreUniquePerSheetAndSlide)
{
    auto app = Open<excel::IApplication>("expense.xlsx", HostKind::Excel);
    auto other = SecondSheet(*app);
    std::vector<std::int32_t> first, second;
    // The sheets take turns on purpose. One counter for the whole workbook would give 1 and 3 on
    // one sheet and 2 and 4 on the other, and the comparison of the two lists would fail.
    for (int i = 0; i < 2; ++i) {
        first.push_back(app->ActiveSheet()->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100)->Id());
        second.push_back(other->Shapes()->AddPicture(kWide, false, true, 0, 0, 100, 100)->Id());
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(second[0], second[1]);
    // Each sheet numbers its own shapes.
    EXPECT_EQ(first, second);
    EXPECT_EQ(other->Shapes()->Item(2)->Id(), second[1]);
    EXPECT_NE(app->ActiveSheet()->Shapes()->Item(1)->Name(), app->ActiveSheet()->Shapes()->Item(2)->Name());

    auto pp = Open<powerpoint::IApplication>("slides.pptx", HostKind::PowerPoint);
    auto one = pp->ActivePresentation()->Slides()->Item(1)->Shapes();
    auto two = SecondSlideShapes(*pp);
    std::int32_t a = one->AddPicture(kWide, false, true, 0, 0, -1, -1)->Id();
    std::int32_t b = one->AddPicture(kWide, false, true, 0, 0, -1, -1)->Id();
    // Not compared with the ids of the first slide, since a repeat on another slide is allowed.
    std::int32_t c = two->AddPicture(kWide, false, true, 0, 0, -1, -1)->Id();
    EXPECT_NE(a, b);
    // Collects the ids of the whole slide, including shapes the file brought along. A set drops
    // repeats, so a size equal to Count proves that the ids differ.
    std::set<std::int32_t> onTwo;
    for (std::int32_t i = 1; i <= two->Count(); ++i)
        onTwo.insert(two->Item(i)->Id());
    EXPECT_EQ(onTwo.size(), static_cast<std::size_t>(two->Count()));
    EXPECT_TRUE(onTwo.count(c));

    auto word = Open<word::IApplication>("memo.docx", HostKind::Word);
    auto floating = word->ActiveDocument()->Shapes()->AddPicture(kWide, false, true);
    // An inline picture is placed between the two floating ones, so that the floating ids are
    // checked with another kind of picture in the same document.
    word->Selection()->InlineShapes()->AddPicture(kWide, false, true);
    auto another = word->ActiveDocument()->Shapes()->AddPicture(kWide, false, true);
    EXPECT_NE(floating->Id(), another->Id());
}

// The names returned here end each test's name, so a failure shows which model it belongs to.
INSTANTIATE_TEST_SUITE_P(Models, BothModels, ::testing::Values(Model::Memory, Model::Ooxml),
                         [](const auto& info) { return info.param == Model::Memory ? "memory" : "ooxml"; });

} // namespace
