// The text of a document as the smart-tag pass reads it: not an automation interface,
// but what every document implementation (in memory, OOXML) offers the host's pass.
#pragma once

#include "host/smarttags/smart_tag_recognizer.h"

#include "platform/com/com_ptr.h"

#include <string>
#include <vector>

namespace zm::host {

// One piece the recognizers see at a time: a paragraph (word processor) or a cell's
// shown text (spreadsheet).
struct SmartTagTextPiece {
    std::u16string text;
    IF_TYPE dataType = IF_TYPE_PARA;
};

class ISmartTagTextSource : public IUnknown {
public:
    // {1514A58E-50F8-4E46-AC7A-2B7C8C54DB6F}
    static constexpr IID iid = MakeGuid(0x1514A58E, 0x50F8, 0x4E46,
                                        {0xAC, 0x7A, 0x2B, 0x7C, 0x8C, 0x54, 0xDB, 0x6F});
    using base_type = IUnknown;

    // The pieces in document order. Pieces of the presentation program: none.
    virtual std::vector<SmartTagTextPiece> SmartTagTexts() = 0;
    // What an action receives as its target for the text at start (1-based) and
    // length of the piece: the word processor's IRange of that text, the spreadsheet's
    // IRange of the cell. Raises kErrInvalidCall for a piece or span that is not there.
    virtual ComPtr<IDispatch> SmartTagTarget(std::size_t piece, std::int32_t start,
                                             std::int32_t length) = 0;

protected:
    ~ISmartTagTextSource() = default;
};

} // namespace zm::host
