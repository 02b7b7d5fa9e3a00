/*
 * Joins items with commas and splits them again, keeping the whole stream apart from its unread
 * rest, so that picking leaves Stream unchanged.
 */
#include "stampbook/CZm_CommaStream.h"

#include "platform/com/com_error.h"

#include <cstddef>
#include <utility>

namespace {

constexpr char16_t kSeparator = u',';

// Positions of the stored form are 16-bit numbers for its other readers.
constexpr std::size_t kLastPosition = 32767;

} // namespace

void CZm_CommaStream::Stream(const std::u16string& strStream)
{
    m_strStream = strStream;
    m_strRest = strStream;
}

void CZm_CommaStream::ClearItem()
{
    m_strStream.clear();
    m_strRest.clear();
}

// The unread rest is not touched: PickItem sees items put here only after the text is set through
// Stream.
const std::u16string& CZm_CommaStream::PutItem(const std::u16string& strItem)
{
    if (!m_strStream.empty())
        m_strStream += kSeparator;
    m_strStream += strItem;
    return m_strStream;
}

// "a,,b" yields "a", "" and "b", so an empty result alone does not mean the end.
std::u16string CZm_CommaStream::PickItem()
{
    const std::size_t pos = m_strRest.find(kSeparator);
    if (pos == std::u16string::npos)
        return std::exchange(m_strRest, std::u16string());
    if (pos + 1 > kLastPosition)
        throw ComError(DISP_E_OVERFLOW, u"Overflow: an item of the comma stream is too long.",
                       u"CZm_CommaStream.PickItem");
    std::u16string item = m_strRest.substr(0, pos);
    m_strRest.erase(0, pos + 1);
    return item;
}
