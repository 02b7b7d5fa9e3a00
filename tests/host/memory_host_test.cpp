// The in-memory host: what its members answer, and injected failures reaching the
// caller as the automation errors the add-in's traps see.
#include "host/memory/memory_application.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "host/object_model/word/word_application.h"
#include "host/smarttags/smart_tag_text_source.h"
#include "platform/com/com_error.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zm::host;
using namespace zm::host::memory;

namespace {

// Builds a small document, workbook or presentation in memory and drives it through the
// application interfaces of Word, Excel and PowerPoint. The HostState made here is shared: members
// act on it, and tests reach into it to prepare a case or to check what a member really changed.
// App puts an application interface over such a state. Errors come out as ComError, which ErrorOf
// turns into a number, with S_OK for a call that went through.
HostStatePtr NewState(HostKind kind)
{
    auto s = std::make_shared<HostState>();
    s->kind = kind;
    // Every file is a 40 x 30 point picture except "missing.png".
    s->measure = [](const std::u16string& path) -> std::optional<PictureSize> {
        // No size means the picture cannot be read, and AddPicture then raises kErrBadPicture.
        if (path == u"missing.png") return std::nullopt;
        return PictureSize{40, 30};
    };
    if (kind == HostKind::Word) {
        s->word = std::make_shared<WordDocumentData>();
        // Tests count on these offsets: "Tanaka" is 12 to 18, its paragraph mark is at 18, and the
        // second paragraph starts at 19. A change of the text shifts the numbers they expect.
        s->word->text = u"Approved by Tanaka\rSecond line\r";
    } else if (kind == HostKind::Excel) {
        s->workbook = MakeWorkbookData({u"Sheet1", u"Sheet2"});
    } else {
        s->presentation = MakePresentationData(2);
    }
    return s;
}

// What the members change lives in the state, so App can be asked for again on the same state and
// finds the earlier changes there.
template <typename I>
ComPtr<I> App(const HostStatePtr& s)
{
    return QueryAs<I>(MakeMemoryApplication(s));
}

using zmtest::ErrorOf;

// An injected failure comes out of the member as a ComError with that number, and
// the member changes nothing.
struct FaultCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    HostKind kind;
    const char* member;
    // Must succeed on a state fresh from NewState, since the test runs it again once the failure
    // is lifted.
    std::function<void(const HostStatePtr&)> call;
    // Looks at the state directly and not through the interfaces, so the injected failure cannot
    // get in its way.
    std::function<bool(const HostStatePtr&)> unchanged;
};

class InjectedFailures : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InjectedFailures, ReachTheCallerAsAutomationErrorsAndChangeNothing)
{
    const FaultCase& c = GetParam();
    auto s = NewState(c.kind);
    constexpr HRESULT kInjected = MakeHresult(0x800A1234);
    s->log->FailOn(c.member, kInjected);
    EXPECT_EQ(ErrorOf([&] { c.call(s); }), kInjected);
    EXPECT_TRUE(c.unchanged(s));
    // Shows that the call really came to the named member. A call may enter it more than once,
    // hence no exact count.
    EXPECT_GE(s->log->Count(c.member), 1);
    // The same call on the same state now works, which proves that the injected failure stopped it
    // before and not its arguments.
    s->log->StopFailing();
    EXPECT_EQ(ErrorOf([&] { c.call(s); }), S_OK);
}

// Each row pairs a call with the field that it would change. Reading the active document changes
// nothing, so that row's check is simply true.
INSTANTIATE_TEST_SUITE_P(Members, InjectedFailures, ::testing::Values(
    FaultCase{"WordProtect", HostKind::Word, "Document.Protect",
              [](const HostStatePtr& s) { App<word::IApplication>(s)->ActiveDocument()->Protect(1, false, u"pw"); },
              [](const HostStatePtr& s) { return s->word->protectionType == wdNoProtection; }},
    FaultCase{"WordInlinePicture", HostKind::Word, "InlineShapes.AddPicture",
              [](const HostStatePtr& s) { App<word::IApplication>(s)->Selection()->InlineShapes()->AddPicture(u"a.png", false, true); },
              [](const HostStatePtr& s) { return s->word->inlineShapes->items.empty(); }},
    FaultCase{"CustomPropertyAdd", HostKind::Word, "DocumentProperties.Add",
              [](const HostStatePtr& s) {
                  App<word::IApplication>(s)->ActiveDocument()->CustomDocumentProperties()->Add(u"@_SPP", false, 4, Variant(u"x"));
              },
              [](const HostStatePtr& s) { return s->word->custom.items.empty(); }},
    FaultCase{"ExcelSheetProtect", HostKind::Excel, "Worksheet.Protect",
              [](const HostStatePtr& s) { App<excel::IApplication>(s)->ActiveSheet()->Protect(u"pw", true, true, true); },
              [](const HostStatePtr& s) { return !s->workbook->sheets[0]->protectContents; }},
    FaultCase{"ExcelRowLock", HostKind::Excel, "Range.SetLocked",
              [](const HostStatePtr& s) { App<excel::IApplication>(s)->Rows(u"5:5")->SetLocked(false); },
              [](const HostStatePtr& s) { return s->workbook->sheets[0]->rowLocked.empty(); }},
    FaultCase{"ExcelAddPicture", HostKind::Excel, "Shapes.AddPicture",
              [](const HostStatePtr& s) { App<excel::IApplication>(s)->ActiveSheet()->Shapes()->AddPicture(u"a.png", false, true, 20, 20, 100, 100); },
              [](const HostStatePtr& s) { return s->workbook->sheets[0]->shapes->items.empty(); }},
    FaultCase{"SlidePicture", HostKind::PowerPoint, "Shapes.AddPicture",
              [](const HostStatePtr& s) {
                  // The selection starts on the first slide, which is why the check looks at
                  // slides[0].
                  App<powerpoint::IApplication>(s)->ActiveWindow()->Selection()->SlideRange()->Shapes()->AddPicture(u"a.png", false, true, 0, 0, -1, -1);
              },
              [](const HostStatePtr& s) { return s->presentation->slides[0]->shapes->items.empty(); }},
    FaultCase{"ActiveDocument", HostKind::Word, "Application.ActiveDocument",
              [](const HostStatePtr& s) { App<word::IApplication>(s)->ActiveDocument(); },
              [](const HostStatePtr&) { return true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallLog, FailsOnlyAfterTheSkippedCallsAndForTheGivenTimes)
{
    CallLog log;
    // Skips one call and then fails two: of four calls the first and the last pass, the second and
    // third raise an error, and all four are counted.
    log.FailOn("Document.Save", E_FAIL, 1, 2);
    EXPECT_NO_THROW(log.Enter("Document.Save"));
    EXPECT_THROW(log.Enter("Document.Save"), ComError);
    EXPECT_THROW(log.Enter("Document.Save"), ComError);
    EXPECT_NO_THROW(log.Enter("Document.Save"));
    EXPECT_EQ(log.Count("Document.Save"), 4);
}

TEST(MemoryWord, ProtectionRefusesWrongPasswordsAndDoubleProtection)
{
    auto s = NewState(HostKind::Word);
    auto doc = App<word::IApplication>(s)->ActiveDocument();
    // Removing protection that is not there gives the same error as protecting twice.
    EXPECT_EQ(ErrorOf([&] { doc->Unprotect(u""); }), kErrDocumentProtected);
    doc->Protect(wdAllowOnlyComments, false, u"secret");
    EXPECT_EQ(doc->ProtectionType(), wdAllowOnlyComments);
    // The refused call must not replace the password either: "secret" still opens the document
    // below.
    EXPECT_EQ(ErrorOf([&] { doc->Protect(wdAllowOnlyComments, false, u"other"); }), kErrDocumentProtected);
    EXPECT_EQ(ErrorOf([&] { doc->Unprotect(u"wrong"); }), kErrWrongPassword);
    EXPECT_EQ(doc->ProtectionType(), wdAllowOnlyComments);
    // A protected document takes no picture.
    EXPECT_EQ(ErrorOf([&] { doc->Shapes()->AddPicture(u"a.png", false, true); }), kErrDocumentProtected);
    doc->Unprotect(u"secret");
    EXPECT_EQ(doc->ProtectionType(), wdNoProtection);
}

TEST(MemoryWord, InlinePictureReplacesTheSelectedTextAndHasNoId)
{
    auto s = NewState(HostKind::Word);
    // The end is exclusive: 12 to 18 covers the six letters.
    s->word->selectionStart = 12;   // "Tanaka"
    s->word->selectionEnd = 18;
    auto app = App<word::IApplication>(s);
    auto shape = app->Selection()->InlineShapes()->AddPicture(u"a.png", false, true);
    // The picture takes the selected text's place as one character; the cursor follows it.
    EXPECT_EQ(s->word->text, u"Approved by \x01\rSecond line\r");
    EXPECT_EQ(s->word->inlineShapes->items.at(0)->anchor, 12);
    // The anchor stays at 12, where the picture's one character now stands, and the cursor comes
    // right after it at 13.
    EXPECT_EQ(app->Selection()->Range()->Start(), 13);
    // An inline picture answers Id with an error and not with some number, so callers need another
    // way to know it again.
    EXPECT_EQ(ErrorOf([&] { shape->Id(); }), kErrObjectDoesNotSupportMember);
    shape->SetAlternativeText(u"key");
    EXPECT_EQ(s->word->inlineShapes->items[0]->alternativeText, u"key");
    // No size was given, so the width is the one that measure reports.
    EXPECT_FLOAT_EQ(shape->Width(), 40);
}

TEST(MemoryWord, FloatingPictureIsSelectedAsAShapeRangeOfOne)
{
    auto s = NewState(HostKind::Word);
    auto app = App<word::IApplication>(s);
    auto doc = app->ActiveDocument();
    // The four empty values leave position and size open; the last argument is the range the
    // picture is anchored to.
    auto shape = doc->Shapes()->AddPicture(u"a.png", false, true, {}, {}, {}, {}, ComPtr<IDispatch>(app->Selection()->Range()));
    shape->Select();
    auto range = app->Selection()->ShapeRange();
    ASSERT_EQ(range->Count(), 1);
    EXPECT_EQ(range->Id(), shape->Id());
    range->ZOrder(msoSendBehindText);
    EXPECT_TRUE(s->word->shapes->items[0]->behindText);
    // Angles are brought back into one turn: 450 - 360 = 90.
    range->SetRotation(450);
    EXPECT_FLOAT_EQ(shape->Rotation(), 90);
    EXPECT_EQ(ErrorOf([&] { doc->Shapes()->AddPicture(u"missing.png", false, true); }), kErrBadPicture);
}

TEST(MemoryWord, EndKeyMovesToTheEndOfTheParagraphLine)
{
    auto s = NewState(HostKind::Word);
    s->word->selectionStart = 0;
    s->word->selectionEnd = 8;
    auto sel = App<word::IApplication>(s)->Selection();
    // The move starts from the selection's end and not its start: from 8 to the paragraph mark at
    // 18 is 10 characters. The selection shrinks to that point.
    EXPECT_EQ(sel->EndKey(wdLine, wdMove), 10);
    EXPECT_EQ(s->word->selectionStart, 18);
    EXPECT_EQ(s->word->selectionEnd, 18);
}

TEST(MemoryWord, TextSourceGivesParagraphsAndRangesOfTheirText)
{
    auto s = NewState(HostKind::Word);
    auto doc = App<word::IApplication>(s)->ActiveDocument();
    auto source = QueryAs<ISmartTagTextSource>(doc);
    ASSERT_TRUE(source);
    auto pieces = source->SmartTagTexts();
    // The text ends with a paragraph mark, which must not give a third, empty piece. The pieces
    // come without their marks.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].text, u"Second line");
    // The piece counts from 0, the start within it from 1. Character 8 of "Second line" is the "l"
    // of "line", so the range starts at 19 + 7 = 26.
    auto target = QueryAs<word::IRange>(source->SmartTagTarget(1, 8, 4).Get());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Text(), u"line");
    EXPECT_EQ(target->Start(), 26);
}

TEST(MemoryProperties, CustomPropertiesConvertCompareBlindToCaseAndRefuseDuplicates)
{
    auto s = NewState(HostKind::Word);
    auto props = App<word::IApplication>(s)->ActiveDocument()->CustomDocumentProperties();
    props->Add(u"@_RLD", false, msoPropertyTypeDate, Variant::Date(45000.5));
    EXPECT_EQ(props->Item(u"@_rld")->Value().vt(), VT_DATE);
    EXPECT_EQ(ErrorOf([&] { props->Add(u"@_RLD", false, 4, Variant(u"x")); }), kErrInvalidCall);
    // The value has to convert to the property's type; "abc" is no number.
    EXPECT_EQ(ErrorOf([&] { props->Add(u"n", false, msoPropertyTypeNumber, Variant(u"abc")); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(ErrorOf([&] { props->Item(u"missing"); }), kErrInvalidCall);
    props->Item(u"@_RLD")->Delete();
    // Nothing is left after one Delete, so the refused calls to Add left no property behind.
    EXPECT_EQ(props->Count(), 0);
}

TEST(MemoryExcel, RowLockLeavesOnlyTheLockedRowLocked)
{
    auto s = NewState(HostKind::Excel);
    auto app = App<excel::IApplication>(s);
    // The order matters: unlocking all cells after locking row 5 would unlock that row again.
    app->Cells()->SetLocked(false);
    app->Rows(u"5:5")->SetLocked(true);
    EXPECT_TRUE(app->Cells(5, 3)->Locked().ToBool());
    EXPECT_FALSE(app->Cells(6, 3)->Locked().ToBool());
    // All cells together are partly locked and partly not, and the answer for such a mix is Null,
    // neither true nor false.
    EXPECT_EQ(app->Cells()->Locked().vt(), VT_NULL);
    auto sheet = app->ActiveSheet();
    sheet->Protect(u"row", true, true, true);
    EXPECT_EQ(ErrorOf([&] { sheet->Protect(u"other", true, true, true); }), kErrObjectDefined);
    EXPECT_EQ(ErrorOf([&] { sheet->Unprotect(u"wrong"); }), kErrObjectDefined);
    // Protection also stops changes to the locking itself, so it has to come off first.
    EXPECT_EQ(ErrorOf([&] { app->Cells()->SetLocked(true); }), kErrObjectDefined);
    sheet->Unprotect(u"row");
    EXPECT_FALSE(sheet->ProtectContents());
    // A row address needs both ends, as in "5:5", and rows count from 1.
    EXPECT_EQ(ErrorOf([&] { app->Rows(u"5"); }), kErrObjectDefined);
    EXPECT_EQ(ErrorOf([&] { app->Rows(u"0:0"); }), kErrObjectDefined);
}

TEST(MemoryExcel, SheetNamesMatchWithoutRegardToLetterCaseBeyondAscii)
{
    auto s = NewState(HostKind::Excel);
    auto app = App<excel::IApplication>(s);
    for (const char16_t* name : {u"Äpfel", u"ＳＵＭ", u"Σύνολο"}) {
        // The sheets go straight into the state, behind the interfaces, and are still found by
        // name through Worksheets.
        s->workbook->sheets.push_back(std::make_shared<SheetData>());
        s->workbook->sheets.back()->name = name;
    }
    EXPECT_EQ(app->Worksheets()->Item(u"äPFEL")->Name(), u"Äpfel");
    EXPECT_EQ(app->Worksheets()->Item(u"ｓｕｍ")->Name(), u"ＳＵＭ");
    EXPECT_EQ(app->Worksheets()->Item(u"ΣΎΝΟΛΟ")->Name(), u"Σύνολο");
    EXPECT_EQ(ErrorOf([&] { app->Worksheets()->Item(u"SUM"); }), kErrSubscriptOutOfRange);   // width is not case
}

TEST(MemoryExcel, MergeAreaGivesTheMergedCellsGeometryInPoints)
{
    auto s = NewState(HostKind::Excel);
    auto& sheet = *s->workbook->sheets[0];
    // The order is first row, first column, last row, last column.
    sheet.merges.push_back({2, 2, 3, 4});   // B2:D3
    sheet.columnWidths[3] = 60;
    // The active cell is C3, inside the merged block but not its first cell; MergeArea must still
    // start at B2.
    sheet.activeRow = 3;
    sheet.activeColumn = 3;
    auto area = App<excel::IApplication>(s)->ActiveCell()->MergeArea();
    EXPECT_EQ(area->Row(), 2);
    EXPECT_EQ(area->Column(), 2);
    // Column A alone lies to the left, with the usual width of 48. The block is then B, C and D:
    // 48 + 60 + 48 = 156.
    EXPECT_FLOAT_EQ(area->Left(), 48);
    EXPECT_FLOAT_EQ(area->Width(), 48 + 60 + 48);
    // Row 1 lies above with a height of 15, and the block's two rows make 30.
    EXPECT_FLOAT_EQ(area->Top(), 15);
    EXPECT_FLOAT_EQ(area->Height(), 30);
}

TEST(MemoryExcel, SelectedPictureIsADrawingObjectWithItsShapeRange)
{
    auto s = NewState(HostKind::Excel);
    auto app = App<excel::IApplication>(s);
    auto shape = app->ActiveSheet()->Shapes()->AddPicture(u"a.png", false, true, 10, 20, 100, 100);
    // Adding a picture does not select it: the selection is still a range of cells until Select is
    // called.
    EXPECT_EQ(QueryAs<excel::IRange>(app->Selection())->Row(), 1);
    shape->Select();
    auto selection = app->Selection();
    EXPECT_EQ(selection->TypeName(), u"Picture");
    auto drawing = QueryAs<excel::IDrawingObject>(selection);
    ASSERT_TRUE(drawing);
    EXPECT_FLOAT_EQ(drawing->Top(), 20);
    // The drawing object and the shape are two views of one picture, so a text set through one is
    // read through the other, and deleting the one removes the other from the sheet.
    drawing->ShapeRange()->SetAlternativeText(u"key");
    EXPECT_EQ(shape->AlternativeText(), u"key");
    drawing->Delete();
    EXPECT_EQ(app->ActiveSheet()->Shapes()->Count(), 0);
}

TEST(MemoryPowerPoint, ShapeRangeWithoutSelectedShapesIsAnError)
{
    auto s = NewState(HostKind::PowerPoint);
    auto sel = App<powerpoint::IApplication>(s)->ActiveWindow()->Selection();
    // With no shape selected the member raises an error and does not give an empty range, so
    // callers have to be ready for it.
    EXPECT_EQ(ErrorOf([&] { sel->ShapeRange(); }), kErrNothingSelected);
    // A width and height of -1 ask for the picture's own size, hence the height of 30.
    auto shape = sel->SlideRange()->Shapes()->AddPicture(u"a.png", false, true, 0, 0, -1, -1);
    EXPECT_FLOAT_EQ(shape->Height(), 30);
    shape->Select();
    EXPECT_EQ(sel->ShapeRange()->Count(), 1);
    // Sending a shape behind the text works in Word but is an invalid call on a slide.
    EXPECT_EQ(ErrorOf([&] { shape->ZOrder(msoSendBehindText); }), kErrInvalidCall);
}

TEST(MemoryHost, NoDocumentGivesNone)
{
    auto s = NewState(HostKind::Word);
    // With no document open both members answer with a null pointer and raise no error, so callers
    // must test the pointer.
    s->word.reset();
    auto app = App<word::IApplication>(s);
    EXPECT_FALSE(app->ActiveDocument());
    EXPECT_FALSE(app->Selection());
}

} // namespace

namespace {

TEST(MemoryHost, SavingANeverSavedOrReadOnlyDocumentIsRefused)
{
    auto s = NewState(HostKind::Excel);
    auto book = App<excel::IApplication>(s)->ActiveWorkbook();
    // A new workbook has no path yet, and Save needs one.
    EXPECT_EQ(ErrorOf([&] { book->Save(); }), kErrObjectDefined);
    s->workbook->path = u"/tmp";
    book->Save();
    s->workbook->readOnly = true;
    EXPECT_EQ(ErrorOf([&] { book->Save(); }), kErrObjectDefined);
    // Only the save between the two refusals counts.
    EXPECT_EQ(s->workbook->saveCount, 1);
}

} // namespace
