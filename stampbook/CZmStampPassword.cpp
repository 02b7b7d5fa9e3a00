/*
 * Turns a plain text into a reversible, time-stamped code and that code into decimal digits, and
 * back. Encode puts the date in front and the time behind and passes each code unit through
 * Substitute; Digits writes the result as six-character groups. The way back is Undigits, then
 * Decode, which cuts off date and time and applies Restore. Restore's table and factor are derived
 * from Substitute's constants at compile time, and static assertions stop a build in which either
 * map could not be undone.
 */
#include "stampbook/CZmStampPassword.h"

#include "platform/com/com_error.h"
#include "platform/ole/var_format.h"
#include "platform/system/clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The substitution of the stored forms. Changing any of these constants makes
// every stored code unreadable: they are fixed for good.

// Printable ASCII "!" to "~": the code unit c becomes kPrintableTo[c - 33].
constexpr std::u16string_view kPrintableTo =
    uR"zm(m.rVgM>0@`cJpKXnN<YPWzQ/Hat6,d!{y?l+'sbLF=*}](f)i$9S-^5w8[Oqkho&32;IvBT|7Gx1#e:U_~A4\uZE%DCj"R)zm";
constexpr char16_t kPrintableFirst = 33;
constexpr char16_t kPrintableLast = 126;

// Code units 128 to 32767: an affine map on their offset from 128.
constexpr std::int32_t kWideFirst = 128;
constexpr std::int32_t kWideLast = 32767;
constexpr std::int32_t kWideCount = kWideLast - kWideFirst + 1;   // 32640 = 2^7 * 3 * 5 * 17
constexpr std::int32_t kWideFactor = 9973;                        // prime, so invertible
constexpr std::int32_t kWideShift = 12345;

// Extended Euclid: in each round a * t equals r modulo m, so once r has come down to 1, t is the
// inverse. This needs a and m without a common factor. For 9973 and 32640, t ends at -2723, and
// adding m gives 29917.
constexpr std::int32_t InverseModulo(std::int32_t a, std::int32_t m)
{
    std::int32_t t = 0, newT = 1, r = m, newR = a;
    while (newR != 0) {
        const std::int32_t q = r / newR;
        const std::int32_t nt = t - q * newT;
        t = newT;
        newT = nt;
        const std::int32_t nr = r - q * newR;
        r = newR;
        newR = nr;
    }
    return t < 0 ? t + m : t;
}
constexpr std::int32_t kWideFactorInverse = InverseModulo(kWideFactor, kWideCount);
static_assert(kWideFactor * static_cast<std::int64_t>(kWideFactorInverse) % kWideCount == 1);

using PrintableTable = std::array<char16_t, kPrintableLast - kPrintableFirst + 1>;

// Where the forward table holds c at position i, position c - 33 here gets 33 + i. A repeated
// character would leave another slot 0, and Restore would answer with a null character.
constexpr PrintableTable InvertPrintable()
{
    PrintableTable from{};
    for (std::size_t i = 0; i < kPrintableTo.size(); ++i)
        from[kPrintableTo[i] - kPrintableFirst] = static_cast<char16_t>(kPrintableFirst + i);
    return from;
}
constexpr PrintableTable kPrintableFrom = InvertPrintable();

constexpr bool IsPermutation()
{
    PrintableTable seen{};
    for (char16_t c : kPrintableTo) {
        if (c < kPrintableFirst || c > kPrintableLast || seen[c - kPrintableFirst])
            return false;
        seen[c - kPrintableFirst] = 1;
    }
    // With no character out of range and none repeated, the full length of 94 proves that none is
    // left out.
    return kPrintableTo.size() == seen.size();
}
static_assert(IsPermutation());

// Code units outside both ranges (0 to 32, 127, and 32768 up) pass unchanged, so blanks, line
// breaks and surrogates stay as they are. Each range maps onto itself, which lets Restore choose
// its branch from the coded unit alone.
char16_t Substitute(char16_t c)
{
    if (c >= kPrintableFirst && c <= kPrintableLast)
        return kPrintableTo[c - kPrintableFirst];
    if (c >= kWideFirst && c <= kWideLast) {
        // Code unit 128 has offset 0, which maps to 12345, so 12473 is stored.
        const std::int64_t offset = (static_cast<std::int64_t>(c - kWideFirst) * kWideFactor + kWideShift) % kWideCount;
        return static_cast<char16_t>(kWideFirst + offset);
    }
    return c;
}

char16_t Restore(char16_t c)
{
    if (c >= kPrintableFirst && c <= kPrintableLast)
        return kPrintableFrom[c - kPrintableFirst];
    if (c >= kWideFirst && c <= kWideLast) {
        // A negative number has a negative remainder in C++, so kWideCount is added before
        // multiplying: for 128 the difference is -12345 and shifted becomes 20295.
        const std::int64_t shifted = (c - kWideFirst - kWideShift) % kWideCount + kWideCount;
        const std::int64_t offset = shifted * kWideFactorInverse % kWideCount;
        return static_cast<char16_t>(kWideFirst + offset);
    }
    return c;
}

constexpr std::size_t kStampDigits = 6;   // yymmdd in front, hhmmss behind
constexpr std::size_t kGroupWidth = 6;
constexpr std::size_t kNumberDigits = 5;
constexpr char16_t kNegative = u'-';

// No reader tests the check digit; it only makes the groups look uniform.
char16_t CheckDigit(char16_t fourthDigit)
{
    return static_cast<char16_t>(u'0' + ((fourthDigit - u'0') * 7 + 3) % 10);
}

std::u16string FiveDigits(std::int32_t v)
{
    std::u16string digits(kNumberDigits, u'0');
    for (std::size_t i = kNumberDigits; i-- > 0; v /= 10)
        digits[i] = static_cast<char16_t>(u'0' + v % 10);
    return digits;
}

// A code unit from 32768 up is read as a negative 16-bit number, and its sign makes up for the
// check digit, so every group is six wide. 109 gives "001093", because the fourth digit is 0 and 0
// * 7 + 3 is 3; 65535 gives "-00001".
std::u16string Digits(std::u16string_view code)
{
    std::u16string out;
    out.reserve(code.size() * kGroupWidth);
    for (char16_t c : code) {
        const auto v = static_cast<std::int16_t>(c);
        if (v >= 0) {
            const std::u16string digits = FiveDigits(v);
            out += digits;
            out += CheckDigit(digits[3]);
        } else {
            out += kNegative;
            out += FiveDigits(-static_cast<std::int32_t>(v));
        }
    }
    return out;
}

std::u16string Undigits(std::u16string_view digits)
{
    std::u16string code;
    // Groups are cut by width alone and the check digit is skipped, so the last group may be
    // shorter: a closing "109" reads as 109.
    for (std::size_t pos = 0; pos < digits.size(); pos += kGroupWidth) {
        const bool negative = digits[pos] == kNegative;
        std::u16string_view group = digits.substr(pos, negative ? kGroupWidth : kNumberDigits);
        if (negative)
            group.remove_prefix(1);
        if (group.empty())
            throw ComError(DISP_E_TYPEMISMATCH, u"Type mismatch: a number code group holds no digits.",
                           u"CZmStampPassword.NumberCode");
        std::int32_t v = 0;
        for (char16_t d : group) {
            if (d < u'0' || d > u'9')
                throw ComError(DISP_E_TYPEMISMATCH,
                               u"Type mismatch: a number code group is not a decimal number.",
                               u"CZmStampPassword.NumberCode");
            v = v * 10 + (d - u'0');
        }
        if (negative)
            v = -v;
        if (v < -32768 || v > 65535)
            throw ComError(DISP_E_OVERFLOW, u"Overflow: a number code group lies outside a code unit.",
                           u"CZmStampPassword.NumberCode");
        code += static_cast<char16_t>(v < 0 ? 65536 + v : v);
    }
    return code;
}

std::u16string Decode(std::u16string_view code)
{
    if (code.size() < 2 * kStampDigits)
        throw ComError(E_INVALIDARG, u"Invalid argument: a password code is shorter than its date and time.",
                       u"CZmStampPassword.PasswordCode");
    std::u16string plain;
    plain.reserve(code.size() - 2 * kStampDigits);
    // The outer twelve units are dropped without being restored or tested; a code of exactly
    // twelve gives an empty text.
    for (char16_t c : code.substr(kStampDigits, code.size() - 2 * kStampDigits))
        plain += Restore(c);
    return plain;
}

std::u16string FormatNow(DATE now, std::u16string_view pattern)
{
    std::u16string text;
    ThrowIfFailed(VarFormatDate(now, pattern, VARFORMAT_FIRST_DAY_SUNDAY,
                                VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST, text),
                  u"CZmStampPassword.Password");
    return text;
}

std::u16string Encode(std::u16string_view plain)
{
    // One reading of the clock for both, so that a coding at midnight does
    // not pair one day's date with the next day's time.
    const DATE now = zm::system::Clock::Current()->NowDate();
    const std::u16string date = FormatNow(now, u"yymmdd");
    // Minutes are "n" here, since "m" is the month. Decode cuts by count, so both texts must be
    // six units long.
    const std::u16string time = FormatNow(now, u"hhnnss");
    std::u16string code;
    code.reserve(plain.size() + 2 * kStampDigits);
    for (std::u16string_view part : {std::u16string_view(date), plain, std::u16string_view(time)})
        for (char16_t c : part)
            code += Substitute(c);
    return code;
}

} // namespace

// The same text coded a second later gets different codes, so compare plain texts, not codes.
void CZmStampPassword::Password(const std::u16string& strPassword)
{
    m_strPassword = strPassword;
    m_strPasswordCode = Encode(m_strPassword);
    m_strNumberCode = Digits(m_strPasswordCode);
}

void CZmStampPassword::PasswordCode(const std::u16string& strPasswordCode)
{
    m_strPasswordCode = strPasswordCode;
    m_strPassword = Decode(m_strPasswordCode);
    m_strNumberCode = Digits(m_strPasswordCode);
}

void CZmStampPassword::NumberCode(const std::u16string& strNumberCode)
{
    m_strNumberCode = strNumberCode;
    // Undigits and Decode can both throw, so their results wait in locals until both have
    // succeeded.
    std::u16string code = Undigits(m_strNumberCode);
    std::u16string plain = Decode(code);
    m_strPasswordCode = std::move(code);
    m_strPassword = std::move(plain);
}
