/*
 * Translates between three line flags and one type number: a table gives the number, and each test
 * lists the numbers that include its line.
 */
#include "stampbook/CZmStampType.h"

#include "platform/com/variant.h"

#include <array>

namespace {

// Types indexed by caption + 2 * date + 4 * name.
constexpr std::array<std::int32_t, 8> kTypeOfFlags = {0, 1, 2, 4, 3, 5, 6, 7};

} // namespace

// The range is not checked: "9" is kept, and all three tests then answer False.
void CZmStampType::StampType(const std::u16string& strStampType)
{
    m_nStampType = Variant(strStampType).ToInt32();
}

std::u16string CZmStampType::StampType() const
{
    std::string digits = std::to_string(m_nStampType);
    return std::u16string(digits.begin(), digits.end());
}

void CZmStampType::PrepareStampType(bool bStampCaption, bool bStampDate, bool bStampName)
{
    // Caption with date is index 3 and gives type 4; name alone is index 4 and gives type 3.
    m_nStampType = kTypeOfFlags[(bStampCaption ? 1 : 0) + (bStampDate ? 2 : 0) + (bStampName ? 4 : 0)];
}

bool CZmStampType::IsStampCaption() const
{
    return m_nStampType == 1 || m_nStampType == 4 || m_nStampType == 5 || m_nStampType == 7;
}

bool CZmStampType::IsStampDate() const
{
    return m_nStampType == 2 || m_nStampType == 4 || m_nStampType == 6 || m_nStampType == 7;
}

bool CZmStampType::IsStampName() const
{
    return m_nStampType == 3 || m_nStampType == 5 || m_nStampType == 6 || m_nStampType == 7;
}
