#include "host/commands/document_pictures.h"

#include "host/object_model/excel/excel_workbook.h"
#include "host/object_model/excel/excel_worksheets.h"
#include "host/object_model/excel/excel_worksheet.h"
#include "host/object_model/powerpoint/powerpoint_presentation.h"
#include "host/object_model/powerpoint/powerpoint_slide.h"
#include "host/object_model/powerpoint/powerpoint_slides.h"
#include "host/object_model/word/word_document.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <string_view>

namespace zm::host::commands {

namespace {

constexpr std::u16string_view kStampKeyPrefix = u"Perlinde.";

DocumentPicture Describe(IShape& shape, std::u16string place, bool hasId)
{
    DocumentPicture p;
    p.place = std::move(place);
    if (hasId) {
        p.id = shape.Id();
        p.name = shape.Name();
    }
    p.alternativeText = shape.AlternativeText();
    p.width = shape.Width();
    p.height = shape.Height();
    return p;
}

template <typename Collection>
void AddAll(std::vector<DocumentPicture>& out, Collection& shapes, const std::u16string& place, bool hasId)
{
    const std::int32_t count = shapes.Count();
    for (std::int32_t i = 1; i <= count; ++i)
        out.push_back(Describe(*shapes.Item(i), place, hasId));
}

} // namespace

std::vector<DocumentPicture> DocumentPictures(const ComPtr<IHostDocument>& document)
{
    std::vector<DocumentPicture> out;
    if (!document)
        return out;
    if (auto word = document.As<word::IDocument>()) {
        AddAll(out, *word->InlineShapes(), u"inline", false);
        AddAll(out, *word->Shapes(), u"floating", true);
    } else if (auto workbook = document.As<excel::IWorkbook>()) {
        auto sheets = workbook->Worksheets();
        for (std::int32_t i = 1; i <= sheets->Count(); ++i) {
            auto sheet = sheets->Item(i);
            AddAll(out, *sheet->Shapes(), sheet->Name(), true);
        }
    } else if (auto presentation = document.As<powerpoint::IPresentation>()) {
        auto slides = presentation->Slides();
        for (std::int32_t i = 1; i <= slides->Count(); ++i)
            AddAll(out, *slides->Item(i)->Shapes(), u"slide " + zm::text::FromUtf8(std::to_string(i)), true);
    }
    return out;
}

std::vector<DocumentPicture> StampPictures(const ComPtr<IHostDocument>& document)
{
    std::vector<DocumentPicture> out;
    for (DocumentPicture& p : DocumentPictures(document))
        if (std::u16string_view(p.alternativeText).substr(0, kStampKeyPrefix.size()) == kStampKeyPrefix)
            out.push_back(std::move(p));
    return out;
}

} // namespace zm::host::commands
