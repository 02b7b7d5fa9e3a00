/*
 * Builds the text of the add-in's error box from a ComError and shows it with an OK button. The
 * number is first put into readable form, then joined with the description, location and source.
 * LastErrorMessage is deliberately empty.
 */
#include "stampbook/CZmStampError.h"

#include "stampbook/modZmStamp.h"

#include "platform/ui/message_box.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr char16_t kHeading[] = u"Perlindeにおいて、下記の処理例外を検出しました。";
constexpr char16_t kLineBreak[] = u"\r\n";
constexpr char16_t kArrow[] = u"⇒";
constexpr char16_t kOn[] = u"　on ";
constexpr char16_t kSourceSeparator[] = u" - ";

constexpr std::uint32_t kRuntimeErrorBase = 0x800A0000u;
constexpr std::uint32_t kRuntimeErrorMask = 0xFFFF0000u;

// "（#13）" for a run-time number, "（0x80040097）" for an HRESULT. The runtime's
// own errors travel as 0x800A0000 + their number and are shown as that number.
std::u16string NumberPart(HRESULT number)
{
    char digits[16];
    const std::uint32_t bits = static_cast<std::uint32_t>(number);
    // 0x800A000D becomes 13 and is shown as #13. The bare base 0x800A0000 is left out, since it
    // would turn into 0, and is shown in hexadecimal.
    if ((bits & kRuntimeErrorMask) == kRuntimeErrorBase && bits != kRuntimeErrorBase)
        number = static_cast<HRESULT>(bits & ~kRuntimeErrorMask);
    // Failure HRESULTs are negative as signed numbers and take the hexadecimal form. Either form
    // fits the 16 character buffer.
    if (number >= 0)
        std::snprintf(digits, sizeof digits, "#%d", static_cast<int>(number));
    else
        std::snprintf(digits, sizeof digits, "0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(number)));
    // The digits are plain ASCII, so widening them one by one is enough.
    return u"（" + std::u16string(digits, digits + std::char_traits<char>::length(digits)) + u"）";
}

} // namespace

void CZmStampError::ExceptionalMessage(const ComError& errX, const std::u16string& strLocation)
{
    const std::u16string text = std::u16string(kHeading) + kLineBreak + kLineBreak + kArrow + errX.Description() +
                                NumberPart(errX.Number()) + kLineBreak + kOn + strLocation + kSourceSeparator +
                                errX.Source();
    zm::ui::MsgBox(text, zm::ui::vbOKOnly | zm::ui::vbCritical, kZmStampTitle);
}

void CZmStampError::LastErrorMessage(const std::u16string&)
{
}
