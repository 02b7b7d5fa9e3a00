/*
 * Turns an open request into a running host application: one shared host state is filled from the
 * request, the package is opened and checked against the wanted kind, and the matching document
 * object is built over it. The requested place is then applied to that document and the state, and
 * only a host that got through all of this is handed to the application factory. A separate helper
 * opens a text document just to turn a paragraph or bookmark into a character position.
 */
#include "host/ooxml/ooxml_document_opener.h"

#include "host/commandbars/command_bar_set.h"
#include "host/ooxml/document_kind.h"
#include "host/ooxml/ooxml_host.h"
#include "platform/com/com_error.h"

namespace zm::host::ooxml {

namespace {

// A document renamed to another kind's extension says what it is, not what it lacks.
void RequireKind(zm::ooxml::OpcPackage& package, HostKind host)
{
    using zm::ooxml::DocumentKind;
    // Whatever is neither Word nor Excel counts as PowerPoint here, so a new host kind needs its
    // own branch.
    DocumentKind expected = host == HostKind::Word ? DocumentKind::Word
                            : host == HostKind::Excel ? DocumentKind::Excel
                                                      : DocumentKind::PowerPoint;
    DocumentKind kind = zm::ooxml::KindOf(package);
    // An unknown kind passes, which leaves the complaint to the document object built next; the
    // workbook, for one, throws when the package holds none. Only a recognised other kind is
    // refused here, such as a presentation named .xlsx.
    if (kind != DocumentKind::Unknown && kind != expected)
        throw zm::ooxml::PackageError("The file \"" + package.Path().filename().string() + "\" is " +
                                      zm::ooxml::KindName(kind) + ", not " + zm::ooxml::KindName(expected) +
                                      "; give it the extension of its kind and open it again.");
}

} // namespace

ComPtr<IHostApplication> OoxmlDocumentOpener::Open(const OpenRequest& request)
{
    auto host = std::make_shared<OoxmlHost>();
    host->kind = request.kind;
    host->visible = request.visible;
    host->readOnly = request.readOnly;
    // Without the host loop's bars the application has an empty set of its own, as
    // the in-memory host has, so that the add-in can still build its bars.
    host->commandBars = request.commandBars ? request.commandBars : CommandBarSet::Create(request.kind)->CommandBars();
    host->comAddIns = request.comAddIns;
    host->steps = m_steps;
    const DocumentPlace& place = request.place;
    Guard([&] {
        // The package comes first because the document objects are built on a reference to it; the
        // host owns both.
        host->package = std::make_unique<zm::ooxml::OpcPackage>(request.path, m_limits);
        RequireKind(*host->package, request.kind);
        switch (request.kind) {
        case HostKind::Word: {
            host->word = std::make_unique<zm::ooxml::WordDocument>(*host->package);
            // Without a selection the cursor stands at the end of the text.
            std::int32_t end = std::max<std::int32_t>(0, static_cast<std::int32_t>(host->word->MainText().size()) - 1);
            // A single given bound makes a bare cursor. With a text of 12 characters the last
            // position is 11: no bounds give 11 to 11, only an end of 4 gives 4 to 4, and 3 with 7
            // gives 3 to 7.
            host->selStart = place.selectionStart.value_or(place.selectionEnd.value_or(end));
            host->selEnd = place.selectionEnd.value_or(host->selStart);
            // The start needs no upper check of its own, since it may not pass the end of the
            // selection, which is checked.
            if (host->selStart < 0 || host->selEnd < host->selStart || host->selEnd > end)
                Raise(kErrInvalidCall, u"The selection lies beyond the end of the document's text (" +
                                           zm::text::FromUtf8(std::to_string(end)) + u" characters).");
            break;
        }
        case HostKind::Excel: {
            host->excel = std::make_unique<zm::ooxml::ExcelWorkbook>(*host->package);
            // The sheet is switched before the cell is placed, because the cell goes to whichever
            // sheet is active by then.
            if (place.sheet) {
                auto sheet = host->excel->SheetByName(*place.sheet);
                if (!sheet)
                    Raise(kErrInvalidCall, u"The workbook has no sheet \"" + *place.sheet + u"\".");
                host->excel->SetActiveSheet(*sheet);
            }
            int sheet = host->excel->ActiveSheet();
            if (place.cell) {
                auto cell = CellRef::Parse(zm::text::ToUtf8(*place.cell));
                if (!cell)
                    Raise(kErrInvalidCall, u"\"" + *place.cell + u"\" is no cell reference such as B3.");
                host->excel->SetActiveCell(sheet, *cell);
            }
            host->zoom = host->excel->Zoom(sheet);
            // Read back from the workbook, so that without a requested cell the selection starts
            // at the cell the workbook itself reports.
            CellRef active = host->excel->ActiveCell(sheet);
            host->cellSelection = CellArea{active, active};
            break;
        }
        case HostKind::PowerPoint:
            host->slides = std::make_unique<zm::ooxml::PowerPointPresentation>(*host->package);
            host->slides->SetCurrentSlide(place.slide.value_or(1));
            break;
        }
    });
    switch (request.kind) {
    case HostKind::Word: return MakeWordApplication(host);
    case HostKind::Excel: return MakeExcelApplication(host);
    case HostKind::PowerPoint: return MakePowerPointApplication(host);
    }
    return {};
}

std::int32_t OoxmlDocumentOpener::WordPosition(const std::filesystem::path& path, std::optional<int> paragraph,
                                               const std::optional<std::string>& bookmark)
{
    return Guard([&] {
        zm::ooxml::OpcPackage package(path);
        zm::ooxml::WordDocument doc(package);
        zm::ooxml::WordSelection where;
        // A bookmark wins when both are given. With neither, the default selection decides the
        // position.
        if (bookmark)
            where = {zm::ooxml::WordSelection::Kind::Bookmark, 0, *bookmark, 0};
        else if (paragraph)
            where = {zm::ooxml::WordSelection::Kind::Paragraph, *paragraph, {}, 0};
        return static_cast<std::int32_t>(doc.OffsetOf(where));
    });
}

} // namespace zm::host::ooxml
