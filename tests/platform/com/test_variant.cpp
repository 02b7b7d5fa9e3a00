/*
 * Pins down how a variant changes type, mainly through one table in which each row names a source
 * value, a target type, the expected result code and the expected value. A parameterized test runs
 * every row by itself and also checks that a failed conversion leaves the output alone. The tests
 * after it cover array comparison, dates turned into text and back, conversions that throw instead
 * of returning a code, and an object that converts through its default property. They share no
 * state, so rows and tests can be added or reordered freely.
 */
#include "platform/com/com_error.h"
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <limits>

#include <ostream>

namespace {

// One row of the table. Rows that expect a failure give {} as the expected value, an empty variant
// that is not looked at.
struct ConversionCase {
    const char* name;
    Variant from;
    VARTYPE target;
    // Compared exactly, so an overflow reported as a type mismatch fails the row. It also decides,
    // in place of the actual result, which check on the output follows.
    HRESULT hr;
    Variant expected;   // compared only when hr succeeds
};

// Found by gtest through argument-dependent lookup, so it has to stay in the same namespace as
// ConversionCase. It puts the row's name into failure messages; the test name itself carries only
// the row's index, since the suite is instantiated without a name generator.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class VariantConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(VariantConversion, ChangeTypeFollowsAutomationRules)
{
    const ConversionCase& c = GetParam();
    // No row expects this value, so a conversion that reports success without writing its output
    // cannot pass either.
    Variant out(std::int32_t{12345});   // must stay untouched on failure
    HRESULT hr = c.from.ChangeType(c.target, out);
    EXPECT_EQ(hr, c.hr);
    if (SUCCEEDED(c.hr))
        EXPECT_TRUE(out == c.expected) << "vt " << out.vt();
    else
        EXPECT_TRUE(out == Variant(std::int32_t{12345}));
}

// Takes ten-thousandths, the unit of the currency type: 15000 is 1.5 and -12300 is -1.23. The
// 64-bit count sets the range, so 1e15 overflows: it would need 1e19 units, and the largest count
// is about 9.22e18.
CY Cy(std::int64_t units) { return CY{units}; }

// VT_ARRAY is a flag combined with the element type. The result of the | is an integer, hence the
// cast back to VARTYPE.
constexpr VARTYPE kInt32ArrayType = static_cast<VARTYPE>(VT_ARRAY | VT_I4);
constexpr VARTYPE kByteArrayType = static_cast<VARTYPE>(VT_ARRAY | VT_UI1);

// Some rows by number: 1.03125 is 10312.5 currency units, a tie that goes to the even 10312.
// 2147483647.5 is a tie as well and goes up to 2147483648, one past the signed range. True counts
// as -1, so it fits a signed 16-bit target but not an unsigned byte. Dates count days from
// 1899/12/30, and the fraction runs forward from midnight even below zero: -1.25 is one day
// earlier, at 06:00. Day 2958465 is the last of year 9999, and the next one has no text.
INSTANTIATE_TEST_SUITE_P(Table, VariantConversion, ::testing::Values(
    // Rounding into integers: half to even.
    ConversionCase{"R8_2_5_to_I4", Variant(2.5), VT_I4, S_OK, Variant(std::int32_t{2})},
    ConversionCase{"R8_3_5_to_I4", Variant(3.5), VT_I4, S_OK, Variant(std::int32_t{4})},
    ConversionCase{"R8_m2_5_to_I2", Variant(-2.5), VT_I2, S_OK, Variant(std::int16_t{-2})},
    ConversionCase{"R8_2_51_to_I2", Variant(2.51), VT_I2, S_OK, Variant(std::int16_t{3})},
    ConversionCase{"R4_0_5_to_UI1", Variant(0.5f), VT_UI1, S_OK, Variant(std::uint8_t{0})},
    ConversionCase{"CY_1_5_to_I4", Variant(Cy(15000)), VT_I4, S_OK, Variant(std::int32_t{2})},
    ConversionCase{"CY_2_5_to_I4", Variant(Cy(25000)), VT_I4, S_OK, Variant(std::int32_t{2})},
    ConversionCase{"CY_m1_5_to_I2", Variant(Cy(-15000)), VT_I2, S_OK, Variant(std::int16_t{-2})},
    // Overflow.
    ConversionCase{"I4_to_I2_overflow", Variant(std::int32_t{32768}), VT_I2, DISP_E_OVERFLOW, {}},
    ConversionCase{"I4_to_I2_edge", Variant(std::int32_t{-32768}), VT_I2, S_OK, Variant(std::int16_t{-32768})},
    ConversionCase{"I2_to_UI1_negative", Variant(std::int16_t{-1}), VT_UI1, DISP_E_OVERFLOW, {}},
    ConversionCase{"R8_to_I4_overflow", Variant(2147483647.5), VT_I4, DISP_E_OVERFLOW, {}},
    ConversionCase{"R8_to_R4_overflow", Variant(1e300), VT_R4, DISP_E_OVERFLOW, {}},
    ConversionCase{"R8_to_CY_overflow", Variant(1e15), VT_CY, DISP_E_OVERFLOW, {}},
    ConversionCase{"R8_to_DATE_overflow", Variant(3e6), VT_DATE, DISP_E_OVERFLOW, {}},
    ConversionCase{"BSTR_to_I2_overflow", Variant(u"40000"), VT_I2, DISP_E_OVERFLOW, {}},
    // Currency.
    ConversionCase{"R8_to_CY_rounds_even", Variant(1.03125), VT_CY, S_OK, Variant(Cy(10312))},
    ConversionCase{"I4_to_CY", Variant(std::int32_t{-3}), VT_CY, S_OK, Variant(Cy(-30000))},
    ConversionCase{"CY_to_R8", Variant(Cy(12345)), VT_R8, S_OK, Variant(1.2345)},
    ConversionCase{"CY_to_BSTR", Variant(Cy(-12300)), VT_BSTR, S_OK, Variant(u"-1.23")},
    ConversionCase{"BSTR_to_CY", Variant(u" 12.5 "), VT_CY, S_OK, Variant(Cy(125000))},
    // Strings parse in the invariant locale.
    ConversionCase{"BSTR_to_I4", Variant(u"  -42 "), VT_I4, S_OK, Variant(std::int32_t{-42})},
    ConversionCase{"BSTR_to_I4_rounds", Variant(u"2.5"), VT_I4, S_OK, Variant(std::int32_t{2})},
    ConversionCase{"BSTR_to_R8_exponent", Variant(u"1.5E3"), VT_R8, S_OK, Variant(1500.0)},
    ConversionCase{"BSTR_to_R8_comma", Variant(u"1,5"), VT_R8, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BSTR_to_I4_text", Variant(u"abc"), VT_I4, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BSTR_to_R8_nan", Variant(u"nan"), VT_R8, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BSTR_empty_to_I2", Variant(u""), VT_I2, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BSTR_fullwidth_digit", Variant(u"\uFF11"), VT_I4, DISP_E_TYPEMISMATCH, {}},
    // Booleans.
    ConversionCase{"BSTR_True", Variant(u"true"), VT_BOOL, S_OK, Variant(true)},
    ConversionCase{"BSTR_False", Variant(u"False"), VT_BOOL, S_OK, Variant(false)},
    ConversionCase{"BSTR_number_to_BOOL", Variant(u"2"), VT_BOOL, S_OK, Variant(true)},
    ConversionCase{"BSTR_yes_to_BOOL", Variant(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BOOL_to_I2", Variant(true), VT_I2, S_OK, Variant(std::int16_t{-1})},
    ConversionCase{"BOOL_to_UI1", Variant(true), VT_UI1, DISP_E_OVERFLOW, {}},
    ConversionCase{"BOOL_to_BSTR", Variant(true), VT_BSTR, S_OK, Variant(u"True")},
    ConversionCase{"BOOL_false_to_BSTR", Variant(false), VT_BSTR, S_OK, Variant(u"False")},
    ConversionCase{"R8_to_BOOL", Variant(0.1), VT_BOOL, S_OK, Variant(true)},
    ConversionCase{"I4_zero_to_BOOL", Variant(std::int32_t{0}), VT_BOOL, S_OK, Variant(false)},
    // Numbers to strings.
    ConversionCase{"R8_to_BSTR", Variant(0.1), VT_BSTR, S_OK, Variant(u"0.1")},
    ConversionCase{"R8_third_to_BSTR", Variant(1.0 / 3), VT_BSTR, S_OK, Variant(u"0.333333333333333")},
    ConversionCase{"R8_big_to_BSTR", Variant(1e20), VT_BSTR, S_OK, Variant(u"1E+20")},
    ConversionCase{"R4_to_BSTR", Variant(0.1f), VT_BSTR, S_OK, Variant(u"0.1")},
    ConversionCase{"I2_to_BSTR", Variant(std::int16_t{-7}), VT_BSTR, S_OK, Variant(u"-7")},
    ConversionCase{"UI1_to_BSTR", Variant(std::uint8_t{200}), VT_BSTR, S_OK, Variant(u"200")},
    // Dates.
    ConversionCase{"DATE_to_BSTR", Variant::Date(45000.5), VT_BSTR, S_OK, Variant(u"2023/03/15 12:00:00")},
    ConversionCase{"DATE_whole_to_BSTR", Variant::Date(2.0), VT_BSTR, S_OK, Variant(u"1900/01/01")},
    ConversionCase{"DATE_time_to_BSTR", Variant::Date(0.75), VT_BSTR, S_OK, Variant(u"18:00:00")},
    ConversionCase{"DATE_before_epoch", Variant::Date(-1.25), VT_BSTR, S_OK, Variant(u"1899/12/29 06:00:00")},
    ConversionCase{"BSTR_to_DATE", Variant(u"2023/03/15 12:00:00"), VT_DATE, S_OK, Variant::Date(45000.5)},
    ConversionCase{"BSTR_dash_to_DATE", Variant(u"1900-01-01"), VT_DATE, S_OK, Variant::Date(2.0)},
    ConversionCase{"BSTR_before_epoch", Variant(u"1899/12/29 06:00"), VT_DATE, S_OK, Variant::Date(-1.25)},
    ConversionCase{"BSTR_time_to_DATE", Variant(u"18:00"), VT_DATE, S_OK, Variant::Date(0.75)},
    ConversionCase{"BSTR_bad_day", Variant(u"2023/02/29"), VT_DATE, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BSTR_leap_day", Variant(u"2024/02/29"), VT_DATE, S_OK, Variant::Date(45351.0)},
    // Unsigned 32-bit values: the whole range, and nothing outside it.
    ConversionCase{"I4_to_UI4", Variant(std::int32_t{70000}), VT_UI4, S_OK, Variant(std::uint32_t{70000})},
    ConversionCase{"I4_negative_to_UI4", Variant(std::int32_t{-1}), VT_UI4, DISP_E_OVERFLOW, {}},
    ConversionCase{"R8_to_UI4_top", Variant(4294967295.0), VT_UI4, S_OK, Variant(std::uint32_t{4294967295u})},
    ConversionCase{"R8_past_UI4", Variant(4294967296.0), VT_UI4, DISP_E_OVERFLOW, {}},
    ConversionCase{"UI4_to_I4_overflow", Variant(std::uint32_t{3000000000u}), VT_I4, DISP_E_OVERFLOW, {}},
    ConversionCase{"UI4_to_BSTR", Variant(std::uint32_t{3000000000u}), VT_BSTR, S_OK, Variant(u"3000000000")},
    ConversionCase{"BSTR_to_UI4", Variant(u"1500"), VT_UI4, S_OK, Variant(std::uint32_t{1500})},
    // A date outside 100-01-01 .. 9999-12-31 (or not a number) has no text.
    ConversionCase{"DATE_after_9999_to_BSTR", Variant::Date(2958466.0), VT_BSTR, DISP_E_OVERFLOW, {}},
    ConversionCase{"DATE_before_100_to_BSTR", Variant::Date(-657435.0), VT_BSTR, DISP_E_OVERFLOW, {}},
    ConversionCase{"DATE_huge_to_BSTR", Variant::Date(1e300), VT_BSTR, DISP_E_OVERFLOW, {}},
    ConversionCase{"DATE_NaN_to_BSTR", Variant::Date(std::numeric_limits<double>::quiet_NaN()), VT_BSTR, DISP_E_OVERFLOW, {}},
    ConversionCase{"DATE_last_day_to_BSTR", Variant::Date(2958465.0), VT_BSTR, S_OK, Variant(u"9999/12/31")},
    ConversionCase{"DATE_to_I4", Variant::Date(45000.5), VT_I4, S_OK, Variant(std::int32_t{45000})},
    ConversionCase{"I4_to_DATE", Variant(std::int32_t{2}), VT_DATE, S_OK, Variant::Date(2.0)},
    // Empty, Null, Error.
    ConversionCase{"EMPTY_to_I4", Variant(), VT_I4, S_OK, Variant(std::int32_t{0})},
    ConversionCase{"EMPTY_to_BSTR", Variant(), VT_BSTR, S_OK, Variant(u"")},
    ConversionCase{"EMPTY_to_BOOL", Variant(), VT_BOOL, S_OK, Variant(false)},
    ConversionCase{"NULL_to_I4", Variant::Null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"NULL_to_BSTR", Variant::Null(), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BSTR_to_EMPTY", Variant(u"x"), VT_EMPTY, S_OK, Variant()},
    ConversionCase{"ERROR_to_BSTR", Variant::Missing(), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
    // Arrays of 32-bit integers convert to their own type or to Empty only.
    ConversionCase{"I4_ARRAY_to_itself", Variant(Int32Array{7, -1}), kInt32ArrayType, S_OK, Variant(Int32Array{7, -1})},
    ConversionCase{"I4_ARRAY_to_EMPTY", Variant(Int32Array{7}), VT_EMPTY, S_OK, Variant()},
    ConversionCase{"I4_ARRAY_to_I4", Variant(Int32Array{7}), VT_I4, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"I4_ARRAY_to_BSTR", Variant(Int32Array{7}), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"I4_ARRAY_to_BYTES", Variant(Int32Array{7}), kByteArrayType, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"I4_to_I4_ARRAY", Variant(std::int32_t{7}), kInt32ArrayType, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"EMPTY_to_I4_ARRAY", Variant(), kInt32ArrayType, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BSTR_to_I4_ARRAY", Variant(u"7"), kInt32ArrayType, DISP_E_TYPEMISMATCH, {}},
    ConversionCase{"BYTES_to_I4_ARRAY", Variant(ByteArray{7}), kInt32ArrayType, DISP_E_TYPEMISMATCH, {}}));

// Arrays compare by type and every element; a cleared variant holds none.
TEST(VariantInt32Arrays, CompareByTypeAndElements)
{
    const Variant ids(Int32Array{3, 1, 0});
    EXPECT_EQ(ids.vt(), kInt32ArrayType);
    // The parentheses around the list keep the preprocessor from taking its commas as separators
    // between macro arguments.
    EXPECT_EQ(ids.lArray(), (Int32Array{3, 1, 0}));
    EXPECT_TRUE(ids == Variant(Int32Array{3, 1, 0}));
    // A shorter array with the same leading elements is not equal, so the lengths count too.
    EXPECT_FALSE(ids == Variant(Int32Array{3, 1}));
    EXPECT_FALSE(ids == Variant(Int32Array{3, 1, 2}));
    // Both hold a single 3, yet the element types differ, and that alone makes them unequal.
    EXPECT_FALSE(Variant(Int32Array{3}) == Variant(ByteArray{3}));
    // An array without elements still has its array type and is not the same as an empty variant.
    EXPECT_FALSE(Variant(Int32Array{}) == Variant());
    Variant copy = ids;
    copy = Variant();
    EXPECT_TRUE(copy.IsEmpty());
    // Asking a variant that holds no array for its elements gives an empty list and does not
    // throw.
    EXPECT_TRUE(copy.lArray().empty());
    EXPECT_EQ(ids.lArray().size(), 3u);   // the copy shared nothing
    // FAIL is reached only when the conversion returns normally, so a missing exception is
    // reported and does not pass unseen.
    try {
        (void)ids.ToInt32();
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), kErrTypeMismatch);
    }
}

TEST(VariantDateRoundTrip, TextAndSerialAgreeAcrossTheRange)
{
    // The ends are the first day of year 100 and the last of 9999. -1.5 is noon on 1899/12/29,
    // below zero with a fraction. 60 and 61 are 1900/02/28 and 1900/03/01, next to each other
    // because 1900 had no leap day. The fractions are halves and quarters of a day, which are
    // whole seconds and exact in binary, so text that stops at seconds loses nothing.
    for (double d : {-657434.0, -1.5, 0.0, 1.0, 60.0, 61.0, 36526.0, 45000.25, 2958465.0}) {
        std::u16string text = Variant::Date(d).ToString();
        // Takes the text back through the string conversion, so an error made in one direction
        // shows unless the other direction makes the same one.
        EXPECT_DOUBLE_EQ(Variant(text).ToDate(), d) << d;
    }
}

TEST(VariantThrowingConversions, RaiseTheAutomationErrors)
{
    // The throwing conversions are held to the kErr numbers, where ChangeType in the table answers
    // with DISP_E codes.
    try {
        (void)Variant(u"x").ToInt32();
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), kErrTypeMismatch);
    }
    // 70000 is a valid number but lies above 32767, the top of the 16-bit range, so the error is
    // an overflow and not a mismatch.
    try {
        (void)Variant(70000.0).ToInt16();
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), kErrOverflow);
    }
    EXPECT_EQ(Variant(u"True").ToBool(), true);
    EXPECT_TRUE(Variant::Missing().IsMissing());
}

// A dispatch object converts through its default property.
class ValueObject : public IDispatch {
public:
    // A successful answer adds a reference that the caller owes back. The count checked at the end
    // of the test comes out right only if every such reference is returned.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch) { *ppv = this; AddRef(); return S_OK; }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    // Only counts and does not delete at zero, because the test keeps the object on the stack.
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(unsigned*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const std::vector<std::u16string>&, LCID, std::vector<DISPID>&) override
    {
        return E_NOTIMPL;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t, DispParams&, Variant* result, ExcepInfo*,
                   unsigned*) override
    {
        // Only the default member is known. The call flags and arguments are ignored, and result
        // must point to a variant because it is written directly.
        if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
        *result = Variant(u"ＭＳ 明朝");
        return S_OK;
    }
    // The first reference stands for the test's own variable, so the count returns to 1 and not to
    // 0.
    ULONG refs = 1;
};

TEST(VariantObjects, ConvertThroughTheDefaultProperty)
{
    ValueObject obj;
    {
        // This ComPtr constructor adds a reference, unlike Attach, which takes over an existing
        // one. The inner scope ends both variants before the count is read.
        Variant v{ComPtr<IDispatch>(&obj)};
        EXPECT_EQ(v.ToString(), u"ＭＳ 明朝");
        Variant unk;
        ASSERT_EQ(v.ChangeType(VT_UNKNOWN, unk), S_OK);
        // Changing to VT_UNKNOWN keeps the same object and does not go through its default
        // property, which would have given a string.
        EXPECT_EQ(unk.punkVal().Get(), static_cast<IUnknown*>(&obj));
    }
    EXPECT_EQ(obj.refs, 1u);
}

} // namespace
