/*
 * Checks how variants are written to a stream and read back: a 2-byte type, low byte first,
 * followed by a value whose form depends on that type. One test fixes the exact bytes, one sends a
 * series of values through a single stream, and a table feeds malformed input to the reader. Byte
 * helpers build the expected data independently of the code under test. Reading must either
 * replace the caller's variant or fail and leave it as it was.
 */
#include "platform/ole/variant_stream.h"

#include "platform/ole/std_font.h"
#include "platform/ole/std_picture.h"
#include "platform/ole/stream.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs one write on a fresh stream and returns its bytes, so that a case can be stated as a single
// comparison.
ByteArray Written(const std::function<HRESULT(IStream*)>& write)
{
    ComPtr<IStream> s = CreateMemoryStream();
    EXPECT_EQ(write(s.Get()), S_OK);
    ByteArray b;
    GetStreamBytes(s.Get(), b);
    return b;
}

// Splits code units by hand, low byte first, so the expected bytes do not come from the writer
// being tested.
ByteArray Utf16(const std::u16string& s, bool nul)
{
    ByteArray b;
    for (char16_t c : s) {
        b.push_back(static_cast<std::uint8_t>(c & 0xFF));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    if (nul)
        b.insert(b.end(), {0, 0});
    return b;
}

ByteArray Concat(ByteArray a, const ByteArray& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(VariantStream, WritesThePropertyValueForms)
{
    // The count is in bytes and includes the terminator: 11 code units and a zero make 12 * 2 =
    // 24.
    EXPECT_EQ(Written([](IStream* s) { return WriteVariantToStream(s, Variant(u"Zelmarc/COM")); }),
              Concat(ByteArray{0x08, 0x00, 24, 0, 0, 0}, Utf16(u"Zelmarc/COM", true)));
    // An empty string still has its terminator and so a count of 2, whereas an absent one has
    // count 0 and nothing after it.
    EXPECT_EQ(Written([](IStream* s) { return WriteVariantToStream(s, Variant(u"")); }),
              (ByteArray{0x08, 0x00, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Written([](IStream* s) { return WriteAbsentStringToStream(s); }), (ByteArray{0x08, 0x00, 0, 0, 0, 0}));
    // A colour held as a 32-bit integer, written as an unsigned 32-bit value.
    EXPECT_EQ(Written([](IStream* s) { return WriteVariantToStream(s, Variant(std::int32_t(0x000020FF)), kStreamTypeUI4); }),
              (ByteArray{0x13, 0x00, 0xFF, 0x20, 0x00, 0x00}));
    // 2000 is 0x07D0, stored in two bytes with no padding after them.
    EXPECT_EQ(Written([](IStream* s) { return WriteVariantToStream(s, Variant(std::int16_t(2000))); }),
              (ByteArray{0x02, 0x00, 0xD0, 0x07}));
    EXPECT_EQ(Written([](IStream* s) { return WriteVariantToStream(s, Variant(1500.0f)); }),
              (ByteArray{0x04, 0x00, 0x00, 0x80, 0xBB, 0x44}));
    // No picture: the dispatch type and the null class identifier.
    EXPECT_EQ(Written([](IStream* s) { return WriteVariantToStream(s, Variant(ComPtr<IDispatch>())); }),
              Concat(ByteArray{0x09, 0x00}, ByteArray(16, 0)));
    // A type without a stream form goes as its text; one without a text is refused.
    EXPECT_EQ(Written([](IStream* s) { return WriteVariantToStream(s, Variant::Null()); }),
              (ByteArray{0x08, 0x00, 2, 0, 0, 0, 0, 0}));
    ComPtr<IStream> s = CreateMemoryStream();
    EXPECT_EQ(WriteVariantToStream(s.Get(), Variant(ByteArray{1})), DISP_E_TYPEMISMATCH);
}

// The values follow one another with no separator, so a read that takes one byte too many or too
// few breaks the ones after it. The reads must keep the order of the writes.
TEST(VariantStream, ReadsBackWhatWasWritten)
{
    ComPtr<IFont> font = CreateStdFont(FontDesc{u"IPAMincho", CY{160000}, 700, 128});
    ComPtr<IStream> s = CreateMemoryStream();
    ASSERT_EQ(WriteVariantToStream(s.Get(), Variant(u"名前")), S_OK);
    ASSERT_EQ(WriteVariantToStream(s.Get(), Variant(std::int32_t(-1)), kStreamTypeUI4), S_OK);
    ASSERT_EQ(WriteVariantToStream(s.Get(), Variant(CY{120000})), S_OK);
    ASSERT_EQ(WriteVariantToStream(s.Get(), Variant(true)), S_OK);
    ASSERT_EQ(WriteVariantToStream(s.Get(), Variant(font.As<IDispatch>())), S_OK);
    ASSERT_EQ(WriteVariantToStream(s.Get(), Variant(ComPtr<IDispatch>())), S_OK);
    ASSERT_EQ(WriteAbsentStringToStream(s.Get()), S_OK);
    s->Seek(0, STREAM_SEEK_SET, nullptr);
    Variant v;
    ASSERT_EQ(ReadVariantFromStream(s.Get(), v), S_OK);
    EXPECT_EQ(v.bstrVal(), u"名前");
    ASSERT_EQ(ReadVariantFromStream(s.Get(), v), S_OK);
    // The unsigned type comes back in the signed 32-bit member with the same bits, hence the cast
    // before comparing.
    EXPECT_EQ(static_cast<std::uint32_t>(v.lVal()), 0xFFFFFFFFu);
    ASSERT_EQ(ReadVariantFromStream(s.Get(), v), S_OK);
    EXPECT_EQ(v.cyVal(), CY{120000});
    ASSERT_EQ(ReadVariantFromStream(s.Get(), v), S_OK);
    EXPECT_EQ(v.vt(), VT_BOOL);
    EXPECT_EQ(v.boolVal(), VARIANT_TRUE);
    ASSERT_EQ(ReadVariantFromStream(s.Get(), v), S_OK);
    ASSERT_EQ(v.vt(), VT_DISPATCH);
    auto loaded = v.pdispVal().As<IFont>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->IsEqual(font.Get()), S_OK);
    EXPECT_NE(loaded.Get(), font.Get());   // a new object from the stream
    ASSERT_EQ(ReadVariantFromStream(s.Get(), v), S_OK);
    EXPECT_EQ(v.vt(), VT_DISPATCH);
    // The null class identifier gives an empty object pointer and is not looked up as a class.
    EXPECT_FALSE(v.pdispVal());
    ASSERT_EQ(ReadVariantFromStream(s.Get(), v), S_OK);
    // An absent string reads back as an empty one, so the difference between the two exists in the
    // bytes but not in the variant.
    EXPECT_EQ(v.bstrVal(), u"");
}

TEST(VariantStream, ObjectsWithoutPersistenceCannotBeWritten)
{
    // Answers for IUnknown and nothing else, so the writer finds no persistence interface. The
    // object lives on the stack: its reference counts are constants and Release deletes nothing.
    class Plain : public IUnknown {
    public:
        HRESULT QueryInterface(REFIID riid, void** ppv) override
        {
            *ppv = riid == IID_IUnknown ? this : nullptr;
            return *ppv ? S_OK : E_NOINTERFACE;
        }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
    } plain;
    ComPtr<IStream> s = CreateMemoryStream();
    EXPECT_EQ(WriteVariantToStream(s.Get(), Variant(ComPtr<IUnknown>(&plain))), E_NOINTERFACE);
}

struct HostileValue {
    const char* name;
    ByteArray bytes;
    HRESULT expected;
};

class HostileValues : public ::testing::TestWithParam<HostileValue> {};

// The 42 must survive a failure, so the reader may not touch the caller's variant until the value
// has been read and checked in full.
TEST_P(HostileValues, AreRefusedAndLeaveTheValue)
{
    ComPtr<IStream> s = CreateMemoryStream(GetParam().bytes);
    Variant v(std::int32_t(42));
    EXPECT_EQ(ReadVariantFromStream(s.Get(), v), GetParam().expected);
    EXPECT_EQ(v.lVal(), 42);
}

// The expected codes depend on the order of the checks. A count of 0x00FFFFFE is even and merely
// longer than the data, so it is a read fault; 0xFFFFFFFE is refused as corrupt before the data
// left is considered. A count of 3 cannot hold whole code units, and a count of 4 whose last unit
// is 'b' lacks the terminator. Type 0x2011 is a known element type with the array flag, which has
// no stream form.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileValues,
    ::testing::Values(HostileValue{"Empty", {}, STG_E_READFAULT},
                      HostileValue{"HalfAType", {0x08}, STG_E_READFAULT},
                      HostileValue{"UnknownType", {0x40, 0x00, 0, 0, 0, 0}, DISP_E_BADVARTYPE},
                      HostileValue{"ArrayType", {0x11, 0x20, 0, 0, 0, 0}, DISP_E_BADVARTYPE},
                      HostileValue{"ShortInteger", {0x03, 0x00, 1, 2}, STG_E_READFAULT},
                      HostileValue{"OddStringCount", {0x08, 0x00, 3, 0, 0, 0, 'a', 0, 0}, STG_E_DOCFILECORRUPT},
                      HostileValue{"StringPastTheEnd", {0x08, 0x00, 0xFE, 0xFF, 0xFF, 0x00, 'a', 0}, STG_E_READFAULT},
                      HostileValue{"HugeStringCount", {0x08, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}, STG_E_DOCFILECORRUPT},
                      HostileValue{"StringWithoutNul", {0x08, 0x00, 4, 0, 0, 0, 'a', 0, 'b', 0}, STG_E_DOCFILECORRUPT},
                      HostileValue{"UnknownClass", Concat({0x09, 0x00}, ByteArray(16, 0x11)), REGDB_E_CLASSNOTREG},
                      HostileValue{"ClassCutShort", {0x09, 0x00, 0x03, 0x52}, STG_E_READFAULT}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
