/*
 * Converts Variants between Automation types and builds and compares them. ChangeType first
 * settles the cases that are not numeric (same type, Empty, objects, errors, date and boolean
 * text), then reduces the source to a Number and computes the target from that, so there is no
 * separate routine for each pair of types. It reports failure by HRESULT, and the To... accessors
 * go through Convert, which turns those codes into ComError exceptions. Integers, booleans, error
 * codes and currency share m_i while floats and dates share m_r, so m_vt must be consulted before
 * either is read.
 */
#include "platform/com/variant.h"

#include "platform/com/civil_date.h"
#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Both ends are inclusive. FormatDate and the VT_DATE target of ChangeType test against the same
// pair, so a number accepted as a date is in range for formatting too.
constexpr double kMinDate = zm::civil::kOleDateMin;
constexpr double kMaxDate = zm::civil::kOleDateMax;

// Currency is a 64-bit integer counting ten-thousandths: 1.25 is held as 12500.
constexpr double kCyScale = 10000.0;

// What a source value holds, widened so that every target is computed from one form.
struct Number {
    // Tells which field is valid. Currency stays an integer instead of becoming a double, because
    // a double cannot hold every 64-bit value exactly.
    enum Kind { Integer, Real, Currency } kind = Integer;
    std::int64_t i = 0;   // Integer, Currency (1/10000 units)
    double r = 0;         // Real
};

// Loses precision for integers and currency units beyond 2^53, so exact targets read n.i directly
// instead.
double AsDouble(const Number& n)
{
    switch (n.kind) {
    case Number::Integer: return static_cast<double>(n.i);
    case Number::Currency: return static_cast<double>(n.i) / kCyScale;
    case Number::Real: break;
    }
    return n.r;
}

// Round half to even, as Automation rounds into integers; false on overflow.
bool RoundToInt64(double v, std::int64_t lo, std::int64_t hi, std::int64_t& out)
{
    // Comparisons with NaN are false, so it would slip through the range test below and reach a
    // cast that is undefined for it.
    if (std::isnan(v)) return false;
    double r = std::nearbyint(v);   // the default rounding mode is to nearest, ties to even
    // Tested after rounding: 32767.4 fits a 16-bit target, while 32767.5 rounds to 32768 and
    // overflows. The bounds passed in are at most 32 bits wide, so their conversion to double is
    // exact.
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

// Integer division of currency units by 10000, half to even.
std::int64_t CurrencyToInteger(std::int64_t units)
{
    std::int64_t q = units / 10000;
    std::int64_t rem = units % 10000;
    if (rem < 0) rem = -rem;
    int sign = units < 0 ? -1 : 1;
    // The quotient is truncated toward zero, so rounding moves it away from zero by sign. 25000
    // gives q = 2 with a tie and stays 2; 35000 gives 3 with a tie and becomes 4; -35000 becomes
    // -4.
    if (rem > 5000 || (rem == 5000 && (q % 2 != 0))) q += sign;
    return q;
}

// Each kind takes its own path so that integers and currency never pass through a double. On
// overflow, out is left unchanged.
HRESULT ToInteger(const Number& n, std::int64_t lo, std::int64_t hi, std::int64_t& out)
{
    if (n.kind == Number::Integer) {
        if (n.i < lo || n.i > hi) return DISP_E_OVERFLOW;
        out = n.i;
        return S_OK;
    }
    if (n.kind == Number::Currency) {
        std::int64_t v = CurrencyToInteger(n.i);
        if (v < lo || v > hi) return DISP_E_OVERFLOW;
        out = v;
        return S_OK;
    }
    return RoundToInt64(n.r, lo, hi, out) ? S_OK : DISP_E_OVERFLOW;
}

HRESULT ToCurrencyUnits(const Number& n, std::int64_t& out)
{
    if (n.kind == Number::Currency) { out = n.i; return S_OK; }
    if (n.kind == Number::Integer) {
        // Checked before multiplying, since signed overflow is undefined. The limit is
        // 922337203685477; one more would not fit once scaled.
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10000;
        if (n.i > limit || n.i < -limit) return DISP_E_OVERFLOW;
        out = n.i * 10000;
        return S_OK;
    }
    // 2^63 is exactly representable; anything at or past it overflows.
    double scaled = n.r * kCyScale;
    if (std::isnan(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        return DISP_E_OVERFLOW;
    // Anything finer than four decimals is rounded here, with ties going to even.
    double r = std::nearbyint(scaled);
    if (r >= 9223372036854775808.0) return DISP_E_OVERFLOW;
    out = static_cast<std::int64_t>(r);
    return S_OK;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Returns a view into the caller's text, which must outlive the result.
std::u16string_view Trim(std::u16string_view s)
{
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A number in the invariant locale: optional sign, digits, "." and an exponent;
// surrounding blanks allowed. Only ASCII is accepted, so the text is narrowed first.
std::optional<double> ParseNumber(std::u16string_view text)
{
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) {
        if (c > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading '+'. Only one is
    // removed, so "+-5" fails the digit test that follows.
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    // from_chars would accept "inf" and "nan"; Automation accepts digits only.
    if (first == last || !((*first >= '0' && *first <= '9') || *first == '.')) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) return negative ? -HUGE_VAL : HUGE_VAL;
    // The whole text must be used up: "1.5kg" stops at the k and is rejected.
    if (ec != std::errc() || end != last) return std::nullopt;
    return negative ? -v : v;
}



bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; ParseDate tests the month before calling. 1900 gives
// 28 days for February, 2000 gives 29.
unsigned DaysInMonth(std::int64_t y, unsigned m)
{
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads up to maxDigits decimal digits; false when there is none.
bool ReadDigits(std::u16string_view& s, int maxDigits, unsigned& value)
{
    int n = 0;
    value = 0;
    while (!s.empty() && n < maxDigits && s.front() >= u'0' && s.front() <= u'9') {
        value = value * 10 + static_cast<unsigned>(s.front() - u'0');
        s.remove_prefix(1);
        ++n;
    }
    return n > 0;
}

// "yyyy/mm/dd", "yyyy-mm-dd", either followed by "hh:nn[:ss]", or the time alone.
std::optional<DATE> ParseDate(std::u16string_view text)
{
    std::u16string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    double day = 0;
    bool haveDate = false;
    // Reading goes through a copy because the first digits may be a year or an hour. For "12:30"
    // no date separator follows the 12, so s is still at the start and is read again as a time.
    std::u16string_view probe = s;
    unsigned first = 0;
    if (!ReadDigits(probe, 4, first)) return std::nullopt;
    if (!probe.empty() && (probe.front() == u'/' || probe.front() == u'-')) {
        char16_t sep = probe.front();
        probe.remove_prefix(1);
        unsigned month = 0, dayOfMonth = 0;
        // The second separator must equal the first: "2024/01-02" is rejected.
        if (!ReadDigits(probe, 2, month) || probe.empty() || probe.front() != sep) return std::nullopt;
        probe.remove_prefix(1);
        if (!ReadDigits(probe, 2, dayOfMonth)) return std::nullopt;
        // Years below 100 are refused, not expanded to a century. The month is tested before
        // DaysInMonth uses it as an index.
        if (first < 100 || month < 1 || month > 12 || dayOfMonth < 1 ||
            dayOfMonth > DaysInMonth(first, month))
            return std::nullopt;
        // Day 0 is 1899-12-30, so 1900-01-01 gives 2.
        day = static_cast<double>(zm::civil::DaysFromCivil(first, month, dayOfMonth) - zm::civil::kOleDateEpoch);
        haveDate = true;
        s = probe;
        while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
        if (s.empty()) return day;
    }
    unsigned hh = 0, nn = 0, ss = 0;
    if (!ReadDigits(s, 2, hh) || s.empty() || s.front() != u':') return std::nullopt;
    s.remove_prefix(1);
    if (!ReadDigits(s, 2, nn)) return std::nullopt;
    if (!s.empty() && s.front() == u':') {
        s.remove_prefix(1);
        if (!ReadDigits(s, 2, ss)) return std::nullopt;
    }
    // Text left over after the time is an error, as is 24:00.
    if (!s.empty() || hh > 23 || nn > 59 || ss > 59) return std::nullopt;
    double fraction = (hh * 3600.0 + nn * 60.0 + ss) / 86400.0;
    // Before 1899-12-30 the fraction still counts forward from the day's midnight.
    if (!haveDate) return fraction;
    // The whole part carries the sign and the fraction is a plain time of day, so for negative
    // days it is subtracted: 18:00 on 1899-12-29 is day -1 and is stored as -1.75, not -0.25.
    return day < 0 ? day - fraction : day + fraction;
}

// Widens byte by byte, which is correct for ASCII only; the callers here pass digits, signs and
// punctuation.
std::u16string Ascii(const char* s)
{
    std::u16string r;
    for (; *s; ++s) r.push_back(static_cast<char16_t>(*s));
    return r;
}

// Automation's dates run from 100-01-01 to 9999-12-31; nullopt outside them (and for NaN).
std::optional<std::u16string> FormatDate(DATE d)
{
    if (!(d >= kMinDate && d <= kMaxDate))
        return std::nullopt;
    // trunc and fabs undo the encoding made by ParseDate: -1.75 splits into day -1 and 0.75, which
    // is 18:00:00.
    double whole = std::trunc(d);
    double fraction = std::fabs(d - whole);
    long seconds = std::lround(fraction * 86400.0);
    if (seconds >= 86400) {   // rounding carried into the next day
        seconds = 0;
        whole += d < 0 ? -1 : 1;
    }
    char buf[48];
    char timeText[16];
    std::snprintf(timeText, sizeof timeText, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    // Day 0 stands for a time without a date, so 0.5 prints as "12:00:00", and 1899-12-30 itself
    // never appears in the text.
    if (whole == 0) return Ascii(timeText);
    const zm::civil::Date civilDate = zm::civil::CivilFromDays(static_cast<std::int64_t>(whole) + zm::civil::kOleDateEpoch);
    const std::int64_t y = civilDate.year;
    const unsigned m = civilDate.month, dd = civilDate.day;
    // Midnight is left out: a whole number of days prints the date alone.
    if (seconds == 0)
        std::snprintf(buf, sizeof buf, "%04lld/%02u/%02u", static_cast<long long>(y), m, dd);
    else
        std::snprintf(buf, sizeof buf, "%04lld/%02u/%02u %s", static_cast<long long>(y), m, dd,
                      timeText);
    return Ascii(buf);
}

// Significant digits as Automation prints them: 15 for doubles, 7 for singles.
std::u16string FormatReal(double v, int precision)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    if (ec != std::errc()) return u"0";
    std::u16string r;
    for (char* p = buf; p != end; ++p) r.push_back(static_cast<char16_t>(*p == 'e' ? 'E' : *p));
    return r;
}

std::u16string FormatCurrency(std::int64_t units)
{
    bool negative = units < 0;
    // Work in unsigned so that the smallest currency value does not overflow.
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string s = std::to_string(u / 10000);
    unsigned fraction = static_cast<unsigned>(u % 10000);
    // The fraction is padded to four digits before its trailing zeros go: 12500 gives ".2500" and
    // then "1.25", and -500 gives "-0.05". The trimming loop stops because a nonzero fraction has
    // a nonzero digit.
    if (fraction != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%04u", fraction);
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        s += f;
    }
    if (negative) s.insert(s.begin(), '-');
    return Ascii(s.c_str());
}

std::u16string FormatInteger(std::int64_t v) { return Ascii(std::to_string(v).c_str()); }

} // namespace

Variant Variant::Null()
{
    Variant v;
    v.m_vt = VT_NULL;
    return v;
}

Variant Variant::Error(HRESULT scode)
{
    Variant v;
    v.m_vt = VT_ERROR;
    v.m_i = scode;
    return v;
}

// Automation marks an omitted optional argument with this error code; IsMissing looks for exactly
// this pair of type and code.
Variant Variant::Missing() { return Error(DISP_E_PARAMNOTFOUND); }

Variant::Variant(std::int16_t v) : m_vt(VT_I2), m_i(v) {}
Variant::Variant(std::int32_t v) : m_vt(VT_I4), m_i(v) {}
Variant::Variant(float v) : m_vt(VT_R4), m_r(v) {}
Variant::Variant(double v) : m_vt(VT_R8), m_r(v) {}
Variant::Variant(CY v) : m_vt(VT_CY), m_i(v.int64) {}
// Stored as VARIANT_TRUE, which is -1, not 1, so True converted to a number gives -1.
Variant::Variant(bool v) : m_vt(VT_BOOL), m_i(v ? VARIANT_TRUE : VARIANT_FALSE) {}
Variant::Variant(std::uint8_t v) : m_vt(VT_UI1), m_i(v) {}
Variant::Variant(std::uint32_t v) : m_vt(VT_UI4), m_i(v) {}
Variant::Variant(std::u16string v) : m_vt(VT_BSTR), m_s(std::move(v)) {}
// A null pointer becomes an empty string, not Empty or Null.
Variant::Variant(const char16_t* v) : m_vt(VT_BSTR), m_s(v ? v : u"") {}
Variant::Variant(ComPtr<IDispatch> v) : m_vt(VT_DISPATCH), m_disp(std::move(v)) {}
Variant::Variant(ComPtr<IUnknown> v) : m_vt(VT_UNKNOWN), m_unk(std::move(v)) {}
Variant::Variant(ByteArray v) : m_vt(static_cast<VARTYPE>(VT_ARRAY | VT_UI1)), m_bytes(std::move(v)) {}
Variant::Variant(Int32Array v) : m_vt(static_cast<VARTYPE>(VT_ARRAY | VT_I4)), m_longs(std::move(v)) {}

// A named factory because DATE is a double: the constructor taking a double would label the value
// VT_R8.
Variant Variant::Date(DATE d)
{
    Variant v;
    v.m_vt = VT_DATE;
    v.m_r = d;
    return v;
}

bool Variant::IsMissing() const { return m_vt == VT_ERROR && scode() == DISP_E_PARAMNOTFOUND; }

// The order of the early exits matters: the same type is copied whole, so Null, arrays and objects
// succeed there although the general path below rejects them as sources.
HRESULT Variant::ChangeType(VARTYPE target, Variant& out) const
{
    if (target == m_vt) {
        out = *this;
        return S_OK;
    }
    if (target == VT_EMPTY) {   // changing to Empty clears, whatever the value
        out = Variant();
        return S_OK;
    }

    // An object converts through its default property, as Automation does.
    if (m_vt == VT_DISPATCH || m_vt == VT_UNKNOWN) {
        IUnknown* unk = m_vt == VT_DISPATCH ? static_cast<IUnknown*>(m_disp.Get()) : m_unk.Get();
        if (target == VT_UNKNOWN || target == VT_DISPATCH) {
            // An empty object reference converts to an empty reference of the other interface;
            // there is nothing to query.
            if (!unk) {
                out = target == VT_UNKNOWN ? Variant(ComPtr<IUnknown>()) : Variant(ComPtr<IDispatch>());
                return S_OK;
            }
            void* p = nullptr;
            HRESULT hr = unk->QueryInterface(target == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &p);
            if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
            // QueryInterface returned a reference that is already counted, so Attach adopts it;
            // adding another would leak the object.
            if (target == VT_UNKNOWN)
                out = Variant(ComPtr<IUnknown>::Attach(static_cast<IUnknown*>(p)));
            else
                out = Variant(ComPtr<IDispatch>::Attach(static_cast<IDispatch*>(p)));
            return S_OK;
        }
        ComPtr<IDispatch> disp = m_disp;
        if (m_vt == VT_UNKNOWN && unk) disp = m_unk.As<IDispatch>();
        if (!disp) return DISP_E_TYPEMISMATCH;
        DispParams none;
        Variant value;
        // No ExcepInfo is passed, so a failing default property reports only its HRESULT, which is
        // returned unchanged.
        HRESULT hr = disp->Invoke(DISPID_VALUE, GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &value,
                                  nullptr, nullptr);
        if (FAILED(hr)) return hr;
        // A default property that yields another object is refused, so the call below recurses at
        // most once and cannot loop on objects that refer to each other.
        if (value.m_vt == VT_DISPATCH || value.m_vt == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
        return value.ChangeType(target, out);
    }

    // Reduce the source to a number, or handle the cases that are not numbers.
    Number n;
    switch (m_vt) {
    case VT_EMPTY:
        if (target == VT_BSTR) { out = Variant(std::u16string()); return S_OK; }
        if (target == VT_NULL) return DISP_E_TYPEMISMATCH;
        // n keeps its initial integer 0, so Empty becomes 0, False or the date 0.
        break;   // zero
    case VT_I2: case VT_I4: case VT_UI1: case VT_UI4: case VT_BOOL:
        n.i = m_i;
        break;
    case VT_ERROR:
        // An error code can be read out as a 32-bit integer but does not count as a number for any
        // other target.
        if (target != VT_I4) return DISP_E_TYPEMISMATCH;
        out = Variant(static_cast<std::int32_t>(m_i));
        return S_OK;
    case VT_CY:
        n.kind = Number::Currency;
        n.i = m_i;
        break;
    case VT_R4: case VT_R8: case VT_DATE:
        n.kind = Number::Real;
        n.r = m_r;
        break;
    case VT_BSTR: {
        // The words are tried first; other text falls through to the number parser, so "2" becomes
        // True and "abc" is a type mismatch.
        if (target == VT_BOOL) {
            std::u16string_view t = Trim(m_s);
            if (zm::text::EqualsIgnoreCase(t, u"True") || zm::text::EqualsIgnoreCase(t, u"#TRUE#")) { out = Variant(true); return S_OK; }
            if (zm::text::EqualsIgnoreCase(t, u"False") || zm::text::EqualsIgnoreCase(t, u"#FALSE#")) { out = Variant(false); return S_OK; }
        }
        if (target == VT_DATE) {
            if (auto d = ParseDate(m_s)) { out = Variant::Date(*d); return S_OK; }
            // Text is never read as a day number: "1.5" is a type mismatch here although the
            // double 1.5 converts to a date.
            return DISP_E_TYPEMISMATCH;
        }
        auto v = ParseNumber(m_s);
        if (!v) return DISP_E_TYPEMISMATCH;
        n.kind = Number::Real;
        n.r = *v;
        break;
    }
    // Null and arrays end here; they have no numeric value.
    default:
        return DISP_E_TYPEMISMATCH;
    }

    switch (target) {
    case VT_I2: case VT_I4: case VT_UI1: case VT_UI4: {
        // Unsigned targets have 0 as their lower bound, tested after rounding: -0.4 rounds to zero
        // and is accepted, while -1 overflows.
        std::int64_t lo = target == VT_I2 ? INT16_MIN : target == VT_I4 ? INT32_MIN : 0;
        std::int64_t hi = target == VT_I2 ? INT16_MAX : target == VT_I4 ? INT32_MAX : target == VT_UI1 ? 255 : UINT32_MAX;
        std::int64_t v = 0;
        if (HRESULT hr = ToInteger(n, lo, hi, v); FAILED(hr)) return hr;
        if (target == VT_I2) out = Variant(static_cast<std::int16_t>(v));
        else if (target == VT_I4) out = Variant(static_cast<std::int32_t>(v));
        else if (target == VT_UI1) out = Variant(static_cast<std::uint8_t>(v));
        else out = Variant(static_cast<std::uint32_t>(v));
        return S_OK;
    }
    case VT_R4: {
        double d = AsDouble(n);
        // Tested before the cast, since converting a double outside the range of float is
        // undefined.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        if (!std::isfinite(d)) return DISP_E_OVERFLOW;
        out = Variant(static_cast<float>(d));
        return S_OK;
    }
    case VT_R8: {
        double d = AsDouble(n);
        // Infinity can arrive from text such as "1e400"; it is reported as overflow, not as a type
        // mismatch.
        if (!std::isfinite(d)) return DISP_E_OVERFLOW;
        out = Variant(d);
        return S_OK;
    }
    case VT_CY: {
        std::int64_t units = 0;
        if (HRESULT hr = ToCurrencyUnits(n, units); FAILED(hr)) return hr;
        out = Variant(CY{units});
        return S_OK;
    }
    case VT_DATE: {
        double d = AsDouble(n);
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(d >= kMinDate && d <= kMaxDate)) return DISP_E_OVERFLOW;
        out = Variant::Date(d);
        return S_OK;
    }
    case VT_BOOL: {
        // Compared without rounding: 0.3 is True here although it converts to the integer 0.
        bool nonzero = n.kind == Number::Real ? n.r != 0 : n.i != 0;
        out = Variant(nonzero);
        return S_OK;
    }
    case VT_BSTR:
        // Switches on the source type again because Number no longer tells a date from a double,
        // or a boolean from an integer.
        switch (m_vt) {
        case VT_BOOL: out = Variant(std::u16string(m_i ? u"True" : u"False")); break;
        case VT_R4: out = Variant(FormatReal(m_r, 7)); break;
        case VT_R8: out = Variant(FormatReal(m_r, 15)); break;
        case VT_DATE: {
            std::optional<std::u16string> text = FormatDate(m_r);
            if (!text) return DISP_E_OVERFLOW;
            out = Variant(std::move(*text));
            break;
        }
        case VT_CY: out = Variant(FormatCurrency(m_i)); break;
        default: out = Variant(FormatInteger(m_i)); break;
        }
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

namespace {

// Bridges the two error styles: overflow and type mismatch get their own error numbers and
// messages, and other failures, such as one from an object's default property, go to
// ThrowIfFailed.
Variant Convert(const Variant& v, VARTYPE target)
{
    Variant out;
    HRESULT hr = v.ChangeType(target, out);
    if (hr == DISP_E_OVERFLOW) throw ComError(kErrOverflow, u"Overflow");
    if (hr == DISP_E_TYPEMISMATCH) throw ComError(kErrTypeMismatch, u"Type mismatch");
    ThrowIfFailed(hr);
    return out;
}

} // namespace

// These accessors throw where ChangeType would return a failure: Null, for instance, raises a type
// mismatch from each of them.
std::int16_t Variant::ToInt16() const { return Convert(*this, VT_I2).iVal(); }
std::int32_t Variant::ToInt32() const { return Convert(*this, VT_I4).lVal(); }
double Variant::ToDouble() const { return Convert(*this, VT_R8).dblVal(); }
bool Variant::ToBool() const { return Convert(*this, VT_BOOL).boolVal() != 0; }
std::u16string Variant::ToString() const { return Convert(*this, VT_BSTR).bstrVal(); }
DATE Variant::ToDate() const { return Convert(*this, VT_DATE).date(); }
CY Variant::ToCurrency() const { return Convert(*this, VT_CY).cyVal(); }

bool operator==(const Variant& a, const Variant& b)
{
    // No conversion takes place, so a VT_I2 holding 1 and a VT_I4 holding 1 are not equal.
    if (a.m_vt != b.m_vt) return false;
    switch (static_cast<unsigned>(a.m_vt)) {
    case VT_EMPTY: case VT_NULL: return true;
    // Plain floating-point comparison, so a NaN value is not equal even to itself.
    case VT_R4: case VT_R8: case VT_DATE: return a.m_r == b.m_r;
    case VT_BSTR: return a.m_s == b.m_s;
    case VT_DISPATCH: return a.m_disp == b.m_disp;
    case VT_UNKNOWN: return a.m_unk == b.m_unk;
    case VT_ARRAY | VT_UI1: return a.m_bytes == b.m_bytes;
    case VT_ARRAY | VT_I4: return a.m_longs == b.m_longs;
    // Integers, booleans, currency and error codes all live in m_i, and the types are already
    // known to match.
    default: return a.m_i == b.m_i;
    }
}
