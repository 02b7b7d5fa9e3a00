#include "stampbook/CZmStampText.h"

#include "platform/com/com_error.h"

#include <cstddef>
#include <string_view>

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kStampLineBreak = u";";

// Text positions are 16-bit numbers in the stored form's readers, so a
// separator beyond that range is refused rather than misplaced.
constexpr std::size_t kLastPosition = 32767;

std::u16string ReplaceEach(std::u16string text, std::u16string_view from, std::u16string_view to,
                           const char16_t* source)
{
    // The replacement never holds the searched pair, so searching on behind
    // it finds what a search from the start would find.
    for (std::size_t pos = text.find(from); pos != std::u16string::npos;
         pos = text.find(from, pos + to.size())) {
        if (pos + 1 > kLastPosition)
            throw ComError(DISP_E_OVERFLOW, u"Overflow: the text is too long for a line separator.",
                           source);
        text.replace(pos, from.size(), to);
    }
    return text;
}

} // namespace

void CZmStampText::EditText(const std::u16string& strEditText)
{
    m_strText = ReplaceEach(strEditText, kLineBreak, kStampLineBreak, u"CZmStampText.EditText");
}

std::u16string CZmStampText::EditText() const
{
    return ReplaceEach(m_strText, kStampLineBreak, kLineBreak, u"CZmStampText.EditText");
}
