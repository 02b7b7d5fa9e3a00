#include "addin/hosts/CZmStampOpeExcel.h"

#include "addin/hosts/IZmStampOpeSite.h"
#include "host/object_model/excel/excel_drawing_object.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "platform/com/com_error.h"
#include "platform/system/environment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

using namespace zm::host;

namespace {

constexpr char16_t kSettingsVariable[] = u"Zelmarc_Perlinde";
constexpr char16_t kCompatExcelStamp[] = u"COMPAT_EXCELSTAMP";

// The picture could not be added to the sheet (interface range + 150).
constexpr HRESULT kErrNoShape = MakeHresult(0x80040096);
constexpr char16_t kNoShapeDescription[] = u"Shapeが作成できません。(ActiveSheet.Shapes.AddPicture)";
constexpr char16_t kProtectedOtherDescription[] =
    u"シートは別のパスワードで保護されています。保護を解除してから、もう一度実行してください。";
constexpr char16_t kRowOverflowDescription[] =
    u"32767 行目より下のセルは行ロックできません。32767 行目までのセルを選択してください。";

// The drawing objects whose area a stamp is aligned in when one is selected.
constexpr std::array<std::u16string_view, 5> kAlignTypes{u"Rectangle", u"Picture", u"Drawing", u"Line",
                                                         u"GroupObject"};

enum EStampHorzPosition : std::int16_t { LeftSuite = 0, HorzCenter = 1, RightSuite = 2 };
enum EStampVertPosition : std::int16_t { TopSuite = 0, VertCenter = 1, BottomSuite = 2 };

struct Area {
    float left, top, width, height;
};

float Offset(std::int16_t position, float area, float shape)
{
    switch (position) {
    case 1: return (area - shape) / 2;   // Center
    case 2: return area - shape;         // RightSuite, BottomSuite
    default: return 0;                   // LeftSuite, TopSuite and anything else
    }
}

// The compatibility placement moves by whole points, a half going to the even one.
std::int16_t WholePoints(float points)
{
    const double r = std::nearbyint(static_cast<double>(points));
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        throw ComError(zm::host::kErrOverflow, u"The stamp is too far from its cell to be placed.", u"CZmStampOpeExcel.DoStampOld");
    return static_cast<std::int16_t>(r);
}

std::u16string Decimal(std::int64_t n)
{
    std::u16string s;
    for (char c : std::to_string(n))
        s += static_cast<char16_t>(c);
    return s;
}

// The leading number of a version text ("11.0" -> 11); 0 when there is none.
double VersionNumber(const std::u16string& text)
{
    std::string ascii;
    for (char16_t c : text) {
        if ((c < u'0' || c > u'9') && c != u'.')
            break;
        ascii += static_cast<char>(c);
    }
    return ascii.empty() ? 0 : std::atof(ascii.c_str());
}

// Puts the window's zoom and screen updating back however the placement ends.
class ZoomRestorer {
public:
    ZoomRestorer(excel::IApplication& app, ComPtr<excel::IWindow> window, double zoom, bool screenUpdating)
        : m_app(app), m_window(std::move(window)), m_zoom(zoom), m_screenUpdating(screenUpdating)
    {
    }
    ~ZoomRestorer()
    {
        try {
            m_window->SetZoom(m_zoom);
        } catch (const ComError&) {
            // Restoring must not hide the placement's own error; the zoom is only a view.
        }
        try {
            m_app.SetScreenUpdating(m_screenUpdating);
        } catch (const ComError&) {
            // As above.
        }
    }
    ZoomRestorer(const ZoomRestorer&) = delete;
    ZoomRestorer& operator=(const ZoomRestorer&) = delete;

private:
    excel::IApplication& m_app;
    ComPtr<excel::IWindow> m_window;
    double m_zoom;
    bool m_screenUpdating;
};

// A placed stamp is selected when the host lets it be.
void SelectPlaced(IShape& shape)
{
    try {
        shape.Select();
    } catch (const ComError&) {
        // The stamp is placed whether or not it could be selected.
    }
}

} // namespace

excel::IApplication& CZmStampOpeExcel::App(const char16_t* member) { return *Required(m_objExcelApp, member); }
ComPtr<zm::host::excel::IWorkbook> CZmStampOpeExcel::Book(const char16_t* member) { return Required(App(member).ActiveWorkbook(), member); }
ComPtr<zm::host::excel::IWorksheet> CZmStampOpeExcel::Sheet(const char16_t* member) { return Required(App(member).ActiveSheet(), member); }

ComPtr<IHostDocument> CZmStampOpeExcel::DocumentObject() { return App(u"DocumentObject").ActiveWorkbook(); }

std::u16string CZmStampOpeExcel::ActiveContentsName()
{
    return Sheet(u"ActiveContentsName")->Name() + u"." + Book(u"ActiveContentsName")->Name();
}

std::u16string CZmStampOpeExcel::ActiveSheetName() { return Sheet(u"ActiveSheetName")->Name(); }

std::u16string CZmStampOpeExcel::ActiveLocation()
{
    auto cell = Required(App(u"ActiveLocation").ActiveCell(), u"ActiveLocation");
    return Decimal(cell->Row()) + u"." + Decimal(cell->Column());
}

std::int16_t CZmStampOpeExcel::ActiveRow()
{
    const std::int32_t row = Required(App(u"ActiveRow").ActiveCell(), u"ActiveRow")->Row();
    // Row-lock records keep 16-bit rows: a lower row is refused, never wrapped.
    if (row > std::numeric_limits<std::int16_t>::max())
        throw ComError(zm::host::kErrOverflow, kRowOverflowDescription, Source(u"ActiveRow"));
    return static_cast<std::int16_t>(row);
}

void CZmStampOpeExcel::Setup(const ComPtr<IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp)
{
    m_objExcelApp = KeepSetup<excel::IApplication>(objHostApp, objZmStamp);
    m_objExcelApp->SetCutCopyMode(0);
}

void CZmStampOpeExcel::SaveFile()
{
    try {
        Book(u"SaveFile")->Save();
    } catch (const ComError&) {
        // The host saves the workbook at its own end as well; a failed save here
        // leaves the approval record in the open workbook.
    }
}

bool CZmStampOpeExcel::IsProtected() { return Sheet(u"IsProtected")->ProtectContents(); }

bool CZmStampOpeExcel::Unprotect(const std::u16string& strPassword)
{
    try {
        if (!IsProtected())
            return false;
        Sheet(u"Unprotect")->Unprotect(strPassword);
        return !IsProtected();
    } catch (const ComError&) {
        // A wrong password is an answer, not an error.
        return false;
    }
}

void CZmStampOpeExcel::SelectAndLock(const ComPtr<excel::IRange>& cells, bool locked, const char16_t* member)
{
    Required(cells, member)->Select();
    Required(QueryAs<excel::IRange>(App(member).Selection()), member)->SetLocked(locked);
}

void CZmStampOpeExcel::Protect(const std::u16string& strPassword)
{
    constexpr const char16_t* kMember = u"Protect";
    auto& site = Site(kMember);
    auto sheet = Sheet(kMember);
    // Protecting a protected sheet again: with its own password that is done
    // already; with another the sheet stays as it is and the caller is told.
    if (sheet->ProtectContents()) {
        try {
            sheet->Unprotect(strPassword);
        } catch (const ComError&) {
            throw ComError(kErrObjectDefined, kProtectedOtherDescription, Source(kMember));
        }
        if (sheet->ProtectContents())
            throw ComError(kErrObjectDefined, kProtectedOtherDescription, Source(kMember));
    }
    if (strPassword != site.StampProtectPassword_RowLock() && site.IsRowLockDoc() == u"True") {
        // An ordinary protection replaces a row lock: every cell is locked again.
        auto& app = App(kMember);
        auto cell = Required(app.ActiveCell(), kMember);
        const std::int32_t row = cell->Row(), column = cell->Column();
        SelectAndLock(app.Cells(), true, kMember);
        app.Cells(row, column)->Select();
        site.ClearDocProps_RowLockDate();
    }
    sheet->Protect(strPassword, true, true, true);
}

template <typename Change>
void CZmStampOpeExcel::UnderRowLockPassword(const std::u16string& password, Change change)
{
    try {
        change();
    } catch (const ComError&) {
        // Never leave a row-locked sheet open because a step failed.
        try {
            if (!IsProtected())
                Sheet(u"LockRow")->Protect(password, true, true, true);
        } catch (const ComError&) {
            // The first error says what went wrong; it goes to the caller.
        }
        throw;
    }
    Protect(password);
}

std::int16_t CZmStampOpeExcel::LockRow()
{
    constexpr const char16_t* kMember = u"LockRow";
    auto& site = Site(kMember);
    const std::u16string password = site.StampProtectPassword_RowLock();
    // Read before anything changes: a row that cannot be recorded must not leave
    // the sheet unprotected.
    const std::int16_t row = ActiveRow();
    if (IsProtected() && !Unprotect(password))
        return 0;   // protected with another password
    UnderRowLockPassword(password, [&] {
        if (row <= 0)
            return;
        auto& app = App(kMember);
        // A sheet whose cells are all locked holds no locked row yet: this is its
        // first row lock, whatever other sheets of the workbook hold. A sheet that
        // has locked rows keeps them.
        if (app.Cells()->Locked() == Variant(true))
            SelectAndLock(app.Cells(), false, kMember);
        SelectAndLock(app.Rows(Decimal(row) + u":" + Decimal(row)), true, kMember);
    });
    return row;
}

bool CZmStampOpeExcel::UnlockRow(std::int16_t nRow)
{
    constexpr const char16_t* kMember = u"UnlockRow";
    if (nRow < 1)
        return false;
    auto& site = Site(kMember);
    // An unprotected sheet holds no locked row: the row is free already.
    if (!IsProtected())
        return true;
    const std::u16string password = site.StampProtectPassword_RowLock();
    if (!Unprotect(password))
        return false;
    UnderRowLockPassword(password, [&] {
        SelectAndLock(App(kMember).Rows(Decimal(nRow) + u":" + Decimal(nRow)), false, kMember);
    });
    return true;
}

ComPtr<IShape> CZmStampOpeExcel::DoStamp(const std::u16string& strImagePath, const std::u16string& strStampKey)
{
    const std::u16string flags = zm::system::Environment::Current()->Value(kSettingsVariable);
    if (flags.find(kCompatExcelStamp) != std::u16string::npos)
        return DoStampOld(strImagePath, strStampKey);
    return DoStampNew(strImagePath, strStampKey);
}

ComPtr<IShape> CZmStampOpeExcel::DoStampNew(const std::u16string& strImagePath, const std::u16string& strStampKey)
{
    constexpr const char16_t* kMember = u"DoStampNew";
    auto& site = Site(kMember);
    auto& app = App(kMember);
    Area area{20, 20, 300, 300};
    if (auto cell = app.ActiveCell()) {
        if (auto merge = cell->MergeArea())
            area = {merge->Left(), merge->Top(), merge->Width(), merge->Height()};
    }
    if (auto selection = app.Selection()) {
        const std::u16string type = selection->TypeName();
        auto drawing = QueryAs<excel::IDrawingObject>(selection);
        if (drawing && std::find(kAlignTypes.begin(), kAlignTypes.end(), type) != kAlignTypes.end())
            area = {drawing->Left(), drawing->Top(), drawing->Width(), drawing->Height()};
    }

    std::optional<ZoomRestorer> restore;
    if (site.StampOutOfPos01()) {
        const bool screenUpdating = app.ScreenUpdating();
        auto window = app.ActiveWindow();
        const double zoom = Required(window, kMember)->Zoom();
        if (zoom != 100) {
            restore.emplace(app, window, zoom, screenUpdating);
            app.SetScreenUpdating(false);
            window->SetZoom(100);
        }
    }

    ComPtr<IShape> shape = Required(Sheet(kMember)->Shapes(), kMember)
                               ->AddPicture(strImagePath, false, true, area.left, area.top, 100.0f, 100.0f);
    if (!shape)
        throw ComError(kErrNoShape, kNoShapeDescription, Source(kMember));
    shape->ScaleHeight(1, true);
    shape->ScaleWidth(1, true);
    shape->SetLockAspectRatio(true);
    shape->SetAlternativeText(strStampKey);
    TurnAndOrder(shape, site.StampRotation(), std::nullopt);
    SelectPlaced(*shape);
    const float dx = Offset(site.StampHorzPosition(), area.width, shape->Width());
    const float dy = Offset(site.StampVertPosition(), area.height, shape->Height());
    shape->SetTop(shape->Top() + dy);
    shape->SetLeft(shape->Left() + dx);
    return shape;
}

ComPtr<IShape> CZmStampOpeExcel::DoStampOld(const std::u16string& strImagePath, const std::u16string& strStampKey)
{
    constexpr const char16_t* kMember = u"DoStampOld";
    auto& site = Site(kMember);
    auto& app = App(kMember);
    auto sheet = Sheet(kMember);
    auto picture = Required(Required(sheet->Pictures(), kMember)->Insert(strImagePath), kMember);
    auto merge = Required(Required(app.ActiveCell(), kMember)->MergeArea(), kMember);
    picture->SetTop(merge->Top());
    picture->SetLeft(merge->Left());

    const std::u16string name = picture->Name();
    auto shapes = Required(sheet->Shapes(), kMember);
    const std::int32_t count = shapes->Count();
    ComPtr<IShape> shape;
    if (count > 0 && shapes->Item(count)->Name() == name) {
        shape = shapes->Item(count);
    } else {
        for (std::int32_t i = 1; i <= count; ++i)
            if (auto s = shapes->Item(i); s->Name() == name)
                shape = s;
    }
    if (!shape)
        return {};
    const std::int16_t dx = WholePoints(Offset(site.StampHorzPosition(), merge->Width(), shape->Width()));
    const std::int16_t dy = WholePoints(Offset(site.StampVertPosition(), merge->Height(), shape->Height()));
    shape->SetLeft(shape->Left() + dx);
    shape->SetTop(shape->Top() + dy);
    shape->SetAlternativeText(strStampKey);
    TurnAndOrder(shape, site.StampRotation(), std::nullopt);
    SelectPlaced(*shape);
    return shape;
}

bool CZmStampOpeExcel::DoEraseStampShape(const std::u16string& strStampKey)
{
    constexpr const char16_t* kMember = u"DoEraseStampShape";
    auto sheets = Required(App(kMember).Worksheets(), kMember);
    const std::int32_t n = sheets->Count();
    for (std::int32_t i = 1; i <= n; ++i) {
        auto shapes = Required(Required(sheets->Item(i), kMember)->Shapes(), kMember);
        // Each shape is read itself, back to front: a sheet's selection exists only
        // on the active sheet, and deleting must not skip the shape after a stamp.
        for (std::int32_t j = shapes->Count(); j >= 1; --j) {
            auto shape = shapes->Item(j);
            if (shape->AlternativeText() == strStampKey)
                shape->Delete();
        }
    }
    return true;
}

bool CZmStampOpeExcel::IsEnabledStampProtect() { return true; }
bool CZmStampOpeExcel::IsEnabledStampProtectRowLock() { return true; }
bool CZmStampOpeExcel::IsEnabledStampPosition() { return true; }
bool CZmStampOpeExcel::IsEnabledbSmartTagStampAction() { return true; }

void CZmStampOpeExcel::SmartTagActionTargetSelect(const ComPtr<IHostObject>& objTarget, bool)
{
    Required(QueryAs<excel::IRange>(objTarget), u"SmartTagActionTargetSelect")->Select();
}

void CZmStampOpeExcel::StampActionTargetAfterClear(const ComPtr<IHostObject>& objTarget)
{
    auto target = Required(QueryAs<excel::IRange>(objTarget), u"StampActionTargetAfterClear");
    target->Select();
    target->ClearContents();
}

std::vector<std::int32_t> CZmStampOpeExcel::GetShapeIDs()
{
    constexpr const char16_t* kMember = u"GetShapeIDs";
    auto sheets = Required(Book(kMember)->Worksheets(), kMember);
    std::vector<ComPtr<IShapes>> shapes;
    const std::int32_t n = sheets->Count();
    for (std::int32_t i = 1; i <= n; ++i)
        shapes.push_back(Required(sheets->Item(i), kMember)->Shapes());
    return ShapeIDsOf(shapes);
}

ComPtr<IShapeRange> CZmStampOpeExcel::GetSelectOneObject()
{
    try {
        auto drawing = QueryAs<excel::IDrawingObject>(App(u"GetSelectOneObject").Selection());
        return drawing ? OneShapeWithID(drawing->ShapeRange()) : ComPtr<IShapeRange>();
    } catch (const ComError&) {
        // No readable selection: nothing is selected.
        return {};
    }
}

bool CZmStampOpeExcel::IsReady()
{
    auto& app = App(u"IsReady");
    return !(VersionNumber(app.Version()) >= 10 && !app.Ready());
}

std::u16string CZmStampOpeExcel::HostApplicationName() { return u"Excel"; }
bool CZmStampOpeExcel::Visible() { return App(u"Visible").Visible(); }
