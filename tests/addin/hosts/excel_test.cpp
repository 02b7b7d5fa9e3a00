// The spreadsheet's host operation object on both host models: placement in the
// active cell's merged area or a selected drawing object, protection, row locks on
// one and two sheets, erasing, and what it reads of the workbook.
#include "addin/hosts/CZmStampOpeExcel.h"
#include "host/object_model/excel/excel_application.h"
#include "host/object_model/excel/excel_drawing_object.h"
#include "host/object_model/excel/excel_worksheets.h"
#include "host/object_model/host_errors.h"
#include "platform/system/environment.h"
#include "platform/system/scoped_port.h"
#include "tests/addin/hosts/ope_fixture.h"

#include <map>

using namespace zm::host;
using namespace zmtest;

namespace {

constexpr char16_t kRowLock[] = u"Quiet.Morning7";

class ExcelOpe : public OpeOver<CZmStampOpeExcel> {
protected:
    void SetUp() override { Open("expense.xlsx", HostKind::Excel); }

    ComPtr<excel::IApplication> App() { return AppAs<excel::IApplication>(); }

    // Makes the sheet active with the cell as its active cell ("B3" form).
    void Activate(const std::u16string& sheet, std::int32_t row, std::int32_t column, const std::u16string& cell)
    {
        if (Memory()) {
            auto& book = *m_state->workbook;
            for (std::size_t i = 0; i < book.sheets.size(); ++i) {
                if (book.sheets[i]->name != sheet)
                    continue;
                book.activeSheet = i;
                auto& s = *book.sheets[i];
                s.activeRow = s.selection.row1 = s.selection.row2 = row;
                s.activeColumn = s.selection.col1 = s.selection.col2 = column;
            }
            return;
        }
        DocumentPlace place;
        place.sheet = sheet;
        place.cell = cell;
        SaveAndReopen(place);
    }

    Variant LockedAt(std::int32_t row, std::int32_t column) { return App()->Cells(row, column)->Locked(); }
};

// Where the stamp goes in the active cell's merged area F4:G6, by the user's positions.
TEST_P(ExcelOpe, DoStampAlignsTheNativeSizedPictureInTheMergedArea)
{
    struct Case {
        std::int16_t horz, vert;
        float dx, dy;   // factors of (area - picture)
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 1, 0.5f, 0.5f}, {2, 2, 1, 1}, {2, 0, 1, 0}, {7, 1, 0, 0.5f}};
    auto area = App()->ActiveCell()->MergeArea();
    ASSERT_GT(area->Width(), App()->ActiveCell()->Width());   // F4 is merged
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "horz " << c.horz << " vert " << c.vert);
        m_site.horz = c.horz;
        m_site.vert = c.vert;
        auto shape = m_ope->DoStamp(Seal(), kKey);
        ASSERT_TRUE(shape);
        EXPECT_FLOAT_EQ(shape->Width(), kSealWidth);
        EXPECT_FLOAT_EQ(shape->Height(), kSealHeight);
        EXPECT_NEAR(shape->Left(), area->Left() + c.dx * (area->Width() - kSealWidth), 0.01);
        EXPECT_NEAR(shape->Top(), area->Top() + c.dy * (area->Height() - kSealHeight), 0.01);
        EXPECT_EQ(shape->AlternativeText(), kKey);
        EXPECT_TRUE(shape->LockAspectRatio());
        EXPECT_EQ(m_ope->GetShapeID(shape), shape->Id());
        shape->Delete();
    }
}

TEST_P(ExcelOpe, DoStampWithASelectedPictureAlignsInThePictureAndRotates)
{
    auto frame = App()->ActiveSheet()->Shapes()->AddPicture(Seal(), false, true, 200, 300, 144, 90);
    frame->Select();
    ASSERT_EQ(App()->Selection()->TypeName(), u"Picture");
    m_site.horz = 2;   // RightSuite
    m_site.vert = 1;   // Center
    m_site.rotation = 30;
    auto shape = m_ope->DoStamp(Seal(), kKey);
    EXPECT_NEAR(shape->Left(), 200 + 144 - kSealWidth, 0.01);
    EXPECT_NEAR(shape->Top(), 300 + (90 - kSealHeight) / 2, 0.01);
    EXPECT_FLOAT_EQ(shape->Rotation(), 30);
    // The new stamp is the selection afterwards.
    auto selected = QueryAs<excel::IDrawingObject>(App()->Selection());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->Name(), shape->Name());
    EXPECT_EQ(m_ope->GetSelectOneObject()->Id(), shape->Id());
}

TEST_P(ExcelOpe, CompatibilityPlacementOnlyForTheExactFlagWord)
{
    auto area = App()->ActiveCell()->MergeArea();
    struct Case {
        const char16_t* flags;
        bool compat;
    };
    for (const Case& c : {Case{u"X COMPAT_EXCELSTAMP", true}, Case{u"compat_excelstamp", false}, Case{u"", false}}) {
        zm::system::ScopedPort<zm::system::Environment> env(std::make_shared<zm::system::FakeEnvironment>(
            std::map<std::u16string, std::u16string>{{u"Zelmarc_Perlinde", c.flags}}));
        const int inserts = Memory() ? m_state->log->Count("Pictures.Insert") : 0;
        auto shape = m_ope->DoStamp(Seal(), kKey);
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->AlternativeText(), kKey);
        // Both placements centre the picture; the old one by whole points.
        EXPECT_NEAR(shape->Left(), area->Left() + (area->Width() - kSealWidth) / 2, c.compat ? 0.5 : 0.01);
        EXPECT_NEAR(shape->Top(), area->Top() + (area->Height() - kSealHeight) / 2, c.compat ? 0.5 : 0.01);
        if (Memory()) {
            EXPECT_EQ(m_state->log->Count("Pictures.Insert") - inserts, c.compat ? 1 : 0);
        }
        shape->Delete();
    }
}

TEST_P(ExcelOpe, OffsetWorkaroundPlacesAtFullZoomAndRestoresTheView)
{
    auto window = App()->ActiveWindow();
    window->SetZoom(75);
    m_site.outOfPos01 = true;
    m_ope->DoStamp(Seal(), kKey);
    EXPECT_DOUBLE_EQ(window->Zoom(), 75);
    EXPECT_TRUE(App()->ScreenUpdating());
    if (Memory()) {
        EXPECT_EQ(m_state->log->Count("Window.SetZoom"), 3);   // the test's, to 100, back
        // A host failure half-way still gives the view back.
        m_state->log->FailOn("Shape.ScaleHeight", kErrObjectDefined);
        EXPECT_EQ(ErrorOf([&] { m_ope->DoStamp(Seal(), kKey); }), kErrObjectDefined);
        EXPECT_DOUBLE_EQ(window->Zoom(), 75);
        EXPECT_TRUE(App()->ScreenUpdating());
        m_state->log->StopFailing();
    }
    // At 100 % nothing is changed.
    window->SetZoom(100);
    const int zooms = Memory() ? m_state->log->Count("Window.SetZoom") : 0;
    m_ope->DoStamp(Seal(), kKey);
    if (Memory()) {
        EXPECT_EQ(m_state->log->Count("Window.SetZoom"), zooms);
    }
}

TEST_P(ExcelOpe, EraseRemovesTheStampsOfEverySheetAndKeepsTheOthers)
{
    auto first = App()->ActiveSheet()->Shapes();
    first->AddPicture(Seal(), false, true, 0, 0, 10, 10)->SetAlternativeText(kKey);
    first->AddPicture(Seal(), false, true, 0, 0, 10, 10)->SetAlternativeText(kKey);   // right after another stamp
    first->AddPicture(Seal(), false, true, 0, 0, 10, 10)->SetAlternativeText(u"Perlinde.dom.yamada.other");
    App()->Worksheets()->Item(2)->Shapes()->AddPicture(Seal(), false, true, 0, 0, 10, 10)->SetAlternativeText(kKey);
    EXPECT_TRUE(m_ope->DoEraseStampShape(kKey));
    ASSERT_EQ(first->Count(), 1);
    EXPECT_EQ(first->Item(1)->AlternativeText(), u"Perlinde.dom.yamada.other");
    EXPECT_EQ(App()->Worksheets()->Item(2)->Shapes()->Count(), 0);
}

TEST_P(ExcelOpe, ShapeIdsOfEverySheetEndInZero)
{
    EXPECT_EQ(m_ope->GetShapeIDs(), std::vector<std::int32_t>{0});
    auto a = App()->ActiveSheet()->Shapes()->AddPicture(Seal(), false, true, 0, 0, 10, 10);
    auto b = App()->Worksheets()->Item(2)->Shapes()->AddPicture(Seal(), false, true, 0, 0, 10, 10);
    EXPECT_EQ(m_ope->GetShapeIDs(), (std::vector<std::int32_t>{a->Id(), b->Id(), 0}));
}

// ---------------------------------------------------------------- what it reads

TEST_P(ExcelOpe, NamesAndPlaceOfTheActiveCell)
{
    EXPECT_EQ(m_ope->ActiveContentsName(), u"申請.expense.xlsx");
    EXPECT_EQ(m_ope->ActiveSheetName(), u"申請");
    EXPECT_EQ(m_ope->ActiveDocumentName(), u"expense.xlsx");
    EXPECT_EQ(m_ope->DocumentName(), u"expense.xlsx");
    EXPECT_EQ(m_ope->DocumentPath(), zm::text::FromUtf8(m_tmp.Path().string()));
    EXPECT_EQ(m_ope->ActiveLocation(), u"4.6");
    EXPECT_EQ(m_ope->ActiveRow(), 4);
    EXPECT_FALSE(m_ope->ReadOnly());
    EXPECT_TRUE(m_ope->IsReady());
    EXPECT_TRUE(m_ope->Visible());
    EXPECT_TRUE(m_ope->CustomDocumentProperties());
    EXPECT_TRUE(m_ope->BuiltinDocumentProperties());
    EXPECT_FALSE(m_ope->VersionUpUnprotect(u"x"));
    EXPECT_EQ(ErrorOf([&] { m_ope->DoEraseStampImage(kKey); }), kErrObjectDoesNotSupportMember);
}

TEST_P(ExcelOpe, RowsBelow32767AreRefusedBeforeAnythingChanges)
{
    App()->ActiveSheet()->Protect(std::u16string(kRowLock), true, true, true);
    Activate(u"申請", 40000, 1, u"A40000");
    std::u16string description;
    EXPECT_EQ(ErrorOf([&] { m_ope->ActiveRow(); }, &description), zm::host::kErrOverflow);
    EXPECT_NE(description.find(u"32767"), std::u16string::npos);
    EXPECT_EQ(ErrorOf([&] { m_ope->LockRow(); }), zm::host::kErrOverflow);
    EXPECT_TRUE(m_ope->IsProtected());
}

TEST_P(ExcelOpe, SmartTagTargetIsSelectedAndCleared)
{
    m_ope->SmartTagActionTargetSelect(ComPtr<IHostObject>(App()->Cells(3, 2)), true);
    EXPECT_EQ(App()->ActiveCell()->Row(), 3);
    EXPECT_EQ(App()->ActiveCell()->Column(), 2);
    if (Memory())
        m_state->workbook->sheets[0]->values[{5, 3}] = u"承認";
    m_ope->StampActionTargetAfterClear(ComPtr<IHostObject>(App()->Cells(5, 3)));
    EXPECT_EQ(App()->ActiveCell()->Row(), 5);
    if (Memory()) {
        EXPECT_EQ(m_state->workbook->sheets[0]->values.count({5, 3}), 0u);
    }
}

// ---------------------------------------------------------------- protection

TEST_P(ExcelOpe, ProtectingAProtectedSheetAgain)
{
    m_ope->Protect(u"pw");
    EXPECT_TRUE(m_ope->IsProtected());
    // The same password: done already, no error.
    EXPECT_EQ(ErrorOf([&] { m_ope->Protect(u"pw"); }), S_OK);
    EXPECT_TRUE(m_ope->IsProtected());
    // Another password is reported and changes nothing.
    std::u16string description;
    EXPECT_EQ(ErrorOf([&] { m_ope->Protect(u"other"); }, &description), kErrObjectDefined);
    EXPECT_FALSE(description.empty());
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_FALSE(m_ope->Unprotect(u"other"));
    EXPECT_TRUE(m_ope->Unprotect(u"pw"));
    EXPECT_FALSE(m_ope->IsProtected());
    EXPECT_FALSE(m_ope->Unprotect(u"pw"));   // not protected: False
}

TEST_P(ExcelOpe, UnlockRowAnswersTruthfully)
{
    // Row 0 touches nothing; an unprotected sheet holds no locked row.
    EXPECT_FALSE(m_ope->UnlockRow(0));
    EXPECT_TRUE(m_ope->UnlockRow(5));
    EXPECT_FALSE(m_ope->IsProtected());
    // A sheet protected with another password stays so.
    m_ope->Protect(u"pw");
    EXPECT_FALSE(m_ope->UnlockRow(5));
    EXPECT_EQ(m_ope->LockRow(), 0);
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_TRUE(m_ope->Unprotect(u"pw"));
}

TEST_P(ExcelOpe, RowLockLeavesOnlyTheLockedRowsReadOnly)
{
    EXPECT_EQ(m_ope->LockRow(), 4);
    m_site.rowLockDoc = u"True";   // what the add-in records after a lock
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_EQ(LockedAt(4, 1), Variant(true));
    EXPECT_EQ(LockedAt(5, 1), Variant(false));
    // The selection stays on the locked row.
    EXPECT_EQ(App()->ActiveCell()->Row(), 4);

    Activate(u"申請", 9, 2, u"B9");
    EXPECT_EQ(m_ope->LockRow(), 9);
    EXPECT_EQ(LockedAt(4, 1), Variant(true));
    EXPECT_EQ(LockedAt(9, 3), Variant(true));
    EXPECT_EQ(LockedAt(10, 1), Variant(false));

    EXPECT_TRUE(m_ope->UnlockRow(4));
    EXPECT_EQ(LockedAt(4, 1), Variant(false));
    EXPECT_EQ(LockedAt(9, 1), Variant(true));
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_TRUE(m_ope->Unprotect(kRowLock));

    // An ordinary protection locks every cell again, keeps the active cell and ends
    // the row-lock date.
    App()->Cells(12, 3)->Select();
    m_ope->Protect(u"pw");
    EXPECT_EQ(m_site.rowLockDateCleared, 1);
    EXPECT_EQ(App()->Cells()->Locked(), Variant(true));
    EXPECT_EQ(App()->ActiveCell()->Row(), 12);
    EXPECT_EQ(App()->ActiveCell()->Column(), 3);
}

TEST_P(ExcelOpe, RowLocksOnTwoSheetsStayApart)
{
    EXPECT_EQ(m_ope->LockRow(), 4);
    m_site.rowLockDoc = u"True";

    // The first row lock of the second sheet leaves only its own row read-only,
    // though the workbook already holds a row-lock date.
    Activate(u"明細", 6, 1, u"A6");
    EXPECT_EQ(m_ope->LockRow(), 6);
    EXPECT_EQ(LockedAt(6, 1), Variant(true));
    EXPECT_EQ(LockedAt(4, 1), Variant(false));
    EXPECT_EQ(LockedAt(7, 1), Variant(false));

    // An ordinary protection of the second sheet ends the workbook's row-lock date...
    EXPECT_TRUE(m_ope->Unprotect(kRowLock));
    m_ope->Protect(u"pw");
    EXPECT_EQ(m_site.rowLockDoc, u"False");
    // ...and a row unlock there cannot open it.
    EXPECT_FALSE(m_ope->UnlockRow(6));
    EXPECT_TRUE(m_ope->IsProtected());

    // The first sheet keeps its locked row through its next row lock.
    Activate(u"申請", 8, 1, u"A8");
    EXPECT_EQ(m_ope->LockRow(), 8);
    EXPECT_EQ(LockedAt(4, 1), Variant(true));
    EXPECT_EQ(LockedAt(8, 1), Variant(true));
    EXPECT_EQ(LockedAt(5, 1), Variant(false));
}

INSTANTIATE_TEST_SUITE_P(Models, ExcelOpe, ::testing::Values(Model::Memory, Model::Ooxml), ModelName);

// The in-memory host can be busy and can fail where a file cannot.
class ExcelOpeMemory : public ExcelOpe {};

TEST_P(ExcelOpeMemory, BusyOnlyFromVersion10)
{
    m_state->ready = false;
    EXPECT_FALSE(m_ope->IsReady());
    m_state->version = u"9.0";
    EXPECT_TRUE(m_ope->IsReady());
}

TEST_P(ExcelOpeMemory, SetupEndsCutCopyModeAndNoShapeIsReported)
{
    EXPECT_EQ(m_state->log->Count("Application.SetCutCopyMode"), 1);
    EXPECT_EQ(m_state->cutCopyMode, 0);
    EXPECT_EQ(ErrorOf([&] { m_ope->DoStamp(u"/no/such/picture.png", kKey); }), kErrBadPicture);
}

TEST_P(ExcelOpeMemory, AFailedRowLockLeavesTheSheetProtected)
{
    m_ope->Protect(kRowLock);
    m_state->log->FailOn("Range.SetLocked", kErrObjectDefined);
    EXPECT_EQ(ErrorOf([&] { m_ope->LockRow(); }), kErrObjectDefined);
    EXPECT_TRUE(m_ope->IsProtected());
    EXPECT_EQ(ErrorOf([&] { m_ope->UnlockRow(4); }), kErrObjectDefined);
    EXPECT_TRUE(m_ope->IsProtected());
}

INSTANTIATE_TEST_SUITE_P(Models, ExcelOpeMemory, ::testing::Values(Model::Memory), ModelName);

} // namespace
