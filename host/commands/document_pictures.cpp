/*
 * Lists the pictures of an open document as one flat vector, whichever of the three hosts it
 * belongs to. Pictures asks the document for each host's interface in turn and hands its shape
 * collections to AddAll, which copies the properties into plain structs. The two public functions
 * differ only in the flag that limits the list to stamps. A null document, or one with none of the
 * interfaces, gives an empty list.
 */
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

bool IsStampKey(std::u16string_view text)
{
    // substr clamps its length, so a text shorter than the prefix simply compares unequal. The
    // match is case-sensitive, and the bare prefix counts as a key.
    return text.substr(0, kStampKeyPrefix.size()) == kStampKeyPrefix;
}

// Every property read finds the shape in the document again: a listing of stamps reads the
// rest only of the pictures whose alternative text is a stamp key.
template <typename Collection>
void AddAll(std::vector<DocumentPicture>& out, Collection& shapes, const std::u16string& place, bool hasId,
            bool stampsOnly)
{
    // Read once and used for 1-based access, so the collection must not change during the walk.
    const std::int32_t count = shapes.Count();
    for (std::int32_t i = 1; i <= count; ++i) {
        auto shape = shapes.Item(i);
        DocumentPicture p;
        p.alternativeText = shape->AlternativeText();
        if (stampsOnly && !IsStampKey(p.alternativeText))
            continue;
        p.place = place;
        // A plain if, not if constexpr: Id and Name must compile for inline shapes too, though
        // they are not called for them, and the fields keep their defaults.
        if (hasId) {
            p.id = shape->Id();
            p.name = shape->Name();
        }
        p.width = shape->Width();
        p.height = shape->Height();
        out.push_back(std::move(p));
    }
}

std::vector<DocumentPicture> Pictures(const ComPtr<IHostDocument>& document, bool stampsOnly)
{
    std::vector<DocumentPicture> out;
    if (!document)
        return out;
    if (auto word = document.As<word::IDocument>()) {
        // The pointer returned lives until the end of the statement, so the reference passed to
        // AddAll holds for the whole call. Inline pictures come before floating ones in the
        // result.
        AddAll(out, *word->InlineShapes(), u"inline", false, stampsOnly);
        AddAll(out, *word->Shapes(), u"floating", true, stampsOnly);
    } else if (auto workbook = document.As<excel::IWorkbook>()) {
        auto sheets = workbook->Worksheets();
        for (std::int32_t i = 1; i <= sheets->Count(); ++i) {
            auto sheet = sheets->Item(i);
            AddAll(out, *sheet->Shapes(), sheet->Name(), true, stampsOnly);
        }
    } else if (auto presentation = document.As<powerpoint::IPresentation>()) {
        auto slides = presentation->Slides();
        for (std::int32_t i = 1; i <= slides->Count(); ++i)
            AddAll(out, *slides->Item(i)->Shapes(), u"slide " + zm::text::FromUtf8(std::to_string(i)), true, stampsOnly);
    }
    return out;
}

} // namespace

std::vector<DocumentPicture> DocumentPictures(const ComPtr<IHostDocument>& document)
{
    return Pictures(document, false);
}

std::vector<DocumentPicture> StampPictures(const ComPtr<IHostDocument>& document)
{
    return Pictures(document, true);
}

} // namespace zm::host::commands
