/*
 * Exercises the standard font object through its COM interfaces: properties, cloning, drawing
 * handles, change notifications, late-bound access and streams. Most tests start from
 * CreateStdFont(), whose defaults (9 pt, charset 128) serve as the known state that a refused call
 * must leave in place. The stream tests build on SavedFont, which yields the 16-byte class
 * identifier followed by the font's own data; they then cut or overwrite those bytes and load them
 * back.
 */
#include "platform/ole/std_font.h"

#include "platform/com/com_object.h"
#include "platform/com/connection_point_interfaces.h"
#include "platform/ole/ole_errors.h"
#include "platform/ole/persist_stream.h"
#include "platform/ole/stream.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_face.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// CY is a 64-bit integer counting ten-thousandths, so 10.5 pt is stored as 105000.
CY Points(double pt) { return CY{static_cast<std::int64_t>(pt * 10000)}; }

CY SizeOf(IFont* f)
{
    CY cy;
    EXPECT_EQ(f->get_Size(&cy), S_OK);
    return cy;
}

// A holder as the seal control is one: a putref keeps the caller's object, a put keeps a clone.
struct FontHolder {
    ComPtr<IFont> font;
    void PutRef(const ComPtr<IFont>& f) { font = f; }
    void Put(const ComPtr<IFont>& f)
    {
        ComPtr<IFont> clone;
        ASSERT_EQ(f->Clone(clone.Put()), S_OK);
        font = clone;
    }
};

// The caller's font is changed after both holders took it: the shared one follows to 16 pt, while
// the clone still has the 9 pt and the name it was copied with.
TEST(StdFont, PutRefSharesAndPutClones)
{
    ComPtr<IFont> caller = CreateStdFont();
    FontHolder shared, cloned;
    shared.PutRef(caller);
    cloned.Put(caller);
    ASSERT_EQ(caller->put_Size(Points(16)), S_OK);
    ASSERT_EQ(caller->put_Name(u"IPAexMincho"), S_OK);
    EXPECT_EQ(SizeOf(shared.font.Get()), Points(16));
    EXPECT_EQ(SizeOf(cloned.font.Get()), Points(9));
    BSTR name;
    cloned.font->get_Name(&name);
    EXPECT_EQ(name, u"ＭＳ Ｐゴシック");
    // A change to the clone never reaches the original either.
    cloned.font->put_Bold(true);
    // Starts as true so that the false checked below must come from get_Bold.
    bool bold = true;
    caller->get_Bold(&bold);
    EXPECT_FALSE(bold);
    // S_FALSE is a success code, so the two answers of IsEqual are told apart by exact value and
    // not by SUCCEEDED.
    EXPECT_EQ(cloned.font->IsEqual(caller.Get()), S_FALSE);
    // A second put replaces the old clone with a fresh copy, which drops the bold set on it and
    // makes the two fonts equal again.
    cloned.Put(caller);
    EXPECT_EQ(cloned.font->IsEqual(caller.Get()), S_OK);
}

// Bold is not a separate attribute: setting it writes weight 700 or 400, and reading it compares
// the weight with a limit that lies above 500 and no higher than 600.
TEST(StdFont, BoldIsTiedToTheWeight)
{
    ComPtr<IFont> f = CreateStdFont();
    std::int16_t weight = 0;
    bool bold = false;
    f->put_Bold(true);
    f->get_Weight(&weight);
    EXPECT_EQ(weight, 700);
    f->put_Bold(false);
    f->get_Weight(&weight);
    EXPECT_EQ(weight, 400);
    f->put_Weight(600);
    f->get_Bold(&bold);
    EXPECT_TRUE(bold);
    f->put_Weight(500);
    f->get_Bold(&bold);
    EXPECT_FALSE(bold);
}

// A weight between the two usual ones reads and draws alike: a font that says it is bold
// is drawn bold.
TEST(StdFont, ABoldWeightDrawsBold)
{
    ComPtr<IFont> f = CreateStdFont();
    f->put_Name(BSTR(u"ＭＳ 明朝"));
    // These weights lie around and above the limit. The test does not fix what get_Bold answers
    // for them, only that drawing agrees with it.
    for (std::int16_t weight : {std::int16_t(540), std::int16_t(580), std::int16_t(650)}) {
        f->put_Weight(weight);
        bool bold = false;
        f->get_Bold(&bold);
        zm::gdi::FontHandle handle;
        ASSERT_EQ(f->get_hFont(&handle), S_OK);
        // Boldness can come from the face itself or be added when drawing, so either one counts.
        // Face() is checked first because it may be null.
        EXPECT_EQ(handle->SyntheticBold() || (handle->Face() && handle->Face()->Bold()), bold) << weight;
    }
}

TEST(StdFont, RefusesValuesNoFontHasAndCutsNamesAtNul)
{
    ComPtr<IFont> f = CreateStdFont();
    // CY{-1} is -0.0001 pt, the smallest negative size there is.
    EXPECT_EQ(f->put_Size(CY{-1}), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(f->put_Weight(1001), CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(f->SetRatio(0, 2540), E_INVALIDARG);
    // The refused calls above must not have stored anything, so the default size is still there.
    EXPECT_EQ(SizeOf(f.Get()), Points(9));
    // The length is passed because a string built from the bare literal would end at the first
    // NUL: 4 characters, the NUL and 4 more make 9.
    ASSERT_EQ(f->put_Name(std::u16string(u"Face\0tail", 9)), S_OK);
    BSTR name;
    f->get_Name(&name);
    EXPECT_EQ(name, u"Face");
    // No name at all is a font too (drawn in the default face).
    ASSERT_EQ(f->put_Name(std::u16string(u"\0abc", 4)), S_OK);
    f->get_Name(&name);
    EXPECT_EQ(name, u"");
    zm::gdi::FontHandle handle;
    ASSERT_EQ(f->get_hFont(&handle), S_OK);
    EXPECT_TRUE(handle);
}

// The description uses values unlike the defaults, such as charset 0 where a plain font has 128,
// so a field that is not carried over is noticed.
TEST(StdFont, DescriptionGivesTheFontsOfTheFactory)
{
    FontDesc d;
    d.name = u"IPAGothic";
    d.size = Points(10.5);
    d.weight = 700;
    d.charset = 0;
    d.italic = true;
    ComPtr<IFont> f = CreateStdFont(d);
    bool b = false;
    std::int16_t charset = -1;
    f->get_Bold(&b);
    EXPECT_TRUE(b);
    f->get_Italic(&b);
    EXPECT_TRUE(b);
    f->get_Charset(&charset);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(SizeOf(f.Get()), Points(10.5));
}

// The ratio is pixels to HIMETRIC units, and 2540 units make an inch, so SetRatio(192, 2540) means
// 192 dpi. The height in pixels is points × dpi / 72, stored negative as GDI does for a character
// height: 12 pt gives 16 at 96 dpi and 32 at 192 dpi, and 24 pt gives 64 at 192 dpi.
TEST(StdFont, FontHandleIsSizedByTheRatio)
{
    ComPtr<IFont> f = CreateStdFont();
    f->put_Size(Points(12));
    zm::gdi::FontHandle screen, doubled, bigger;
    ASSERT_EQ(f->get_hFont(&screen), S_OK);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Logical().height, -16);   // 12 pt at 96 dpi
    EXPECT_EQ(screen->Logical().faceName, u"ＭＳ Ｐゴシック");
    EXPECT_EQ(screen->Logical().charSet, 128);
    f->SetRatio(192, 2540);
    f->get_hFont(&doubled);
    EXPECT_EQ(doubled->Logical().height, -32);
    // The handle a caller holds stays as it was when the font changes.
    f->put_Size(Points(24));
    f->put_Bold(true);
    // A changed font hands out a new handle instead of altering the one in use, so a drawing that
    // holds "doubled" is not disturbed.
    f->get_hFont(&bigger);
    EXPECT_EQ(doubled->Logical().height, -32);
    EXPECT_EQ(bigger->Logical().height, -64);
    EXPECT_EQ(bigger->Logical().weight, 700);
}

// Keeps the identifiers in the order they arrive, so a test can check the number and the order of
// notifications together.
class RecordingSink : public ComObject<IPropertyNotifySink> {
public:
    HRESULT OnChanged(DISPID dispid) override
    {
        changed.push_back(dispid);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }
    std::vector<DISPID> changed;
};

TEST(StdFont, HoldersHearOfChanges)
{
    ComPtr<IFont> f = CreateStdFont();
    auto container = f.As<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, point.Put()), S_OK);
    ComPtr<RecordingSink> sink = ComPtr<RecordingSink>::Attach(new RecordingSink());
    DWORD cookie = 0;
    // The cookie identifies this connection and is needed to end it with Unadvise.
    ASSERT_EQ(point->Advise(static_cast<IPropertyNotifySink*>(sink.Get()), &cookie), S_OK);
    f->put_Size(Points(20));
    f->put_Size(Points(20));   // no change, no notification
    f->put_Italic(true);
    ComPtr<IFont> clone;
    f->Clone(clone.Put());
    clone->put_Bold(true);     // the clone's holders are its own
    // Four changes were asked for on two fonts; the repeated size and the clone's bold must be
    // missing here.
    EXPECT_EQ(sink->changed, (std::vector<DISPID>{DISPID_FONT_SIZE, DISPID_FONT_ITALIC}));
    point->Unadvise(cookie);
    f->put_Italic(false);
    // The italic change made after Unadvise must not arrive, so the count stays at two.
    EXPECT_EQ(sink->changed.size(), 2u);
}

// Goes through IDispatch as late-bound callers do. Names are found in lower case too, and values
// written through Invoke must be visible through IFont, since both interfaces belong to one
// object.
TEST(StdFont, DispatchFaceReadsAndWritesByDispid)
{
    ComPtr<IFont> f = CreateStdFont();
    auto disp = f.As<IFontDisp>();
    ASSERT_TRUE(disp);
    std::vector<DISPID> ids;
    ASSERT_EQ(disp->GetIDsOfNames(GUID_NULL, {u"size"}, 0, ids), S_OK);
    EXPECT_EQ(ids, std::vector<DISPID>{DISPID_FONT_SIZE});
    EXPECT_EQ(disp->GetIDsOfNames(GUID_NULL, {u"Colour"}, 0, ids), DISP_E_UNKNOWNNAME);

    Variant size(u"10.5");   // converted by the font, as a put of a text does
    // The arguments are passed by address, so the Variant has to outlive the call.
    DispParams put{{&size}};
    ASSERT_EQ(disp->Invoke(DISPID_FONT_SIZE, GUID_NULL, 0, DISPATCH_PROPERTYPUT, put, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(SizeOf(f.Get()), Points(10.5));
    Variant bold(u"True");
    DispParams putBold{{&bold}};
    ASSERT_EQ(disp->Invoke(DISPID_FONT_BOLD, GUID_NULL, 0, DISPATCH_PROPERTYPUT, putBold, nullptr, nullptr, nullptr), S_OK);
    // Reads the weight after bold was put as text: 700 shows that the text became a true Boolean
    // and that the tie between bold and weight holds on this path as well.
    Variant weight;
    DispParams none;
    ASSERT_EQ(disp->Invoke(DISPID_FONT_WEIGHT, GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &weight, nullptr, nullptr), S_OK);
    EXPECT_EQ(weight.vt(), VT_I2);
    EXPECT_EQ(weight.iVal(), 700);
    Variant junk(u"");   // an empty text is no size
    DispParams putJunk{{&junk}};
    EXPECT_EQ(disp->Invoke(DISPID_FONT_SIZE, GUID_NULL, 0, DISPATCH_PROPERTYPUT, putJunk, nullptr, nullptr, nullptr),
              DISP_E_TYPEMISMATCH);
    // The failed conversion leaves the size set earlier.
    EXPECT_EQ(SizeOf(f.Get()), Points(10.5));
}

// Saves the font with its class identifier in front, as OleLoadFromStream expects it. The font has
// to support IPersistStream.
ByteArray SavedFont(IFont* f)
{
    ComPtr<IStream> s = CreateMemoryStream();
    auto persist = ComPtr<IFont>(f).As<IPersistStream>();
    EXPECT_EQ(OleSaveToStream(persist.Get(), s.Get()), S_OK);
    ByteArray bytes;
    GetStreamBytes(s.Get(), bytes);
    return bytes;
}

TEST(StdFontStream, RoundTripsEveryAttribute)
{
    // The first description turns the three flags on, the second has them off with zero size and
    // weight and a charset of -1, so the edges of the fields are stored too.
    for (const FontDesc& d : {FontDesc{u"ＭＳ 明朝", Points(10.5), 700, 0, true, true, true},
                              FontDesc{u"", Points(0), 0, -1, false, false, false}}) {
        ComPtr<IFont> f = CreateStdFont(d);
        ByteArray bytes = SavedFont(f.Get());
        ComPtr<IStream> s = CreateMemoryStream(bytes);
        ComPtr<IFont> loaded;
        ASSERT_EQ(OleLoadFromStream(s.Get(), IID_IFont, loaded.PutVoid()), S_OK);
        EXPECT_EQ(loaded->IsEqual(f.Get()), S_OK);
        // A font just read from a stream has no unsaved change.
        EXPECT_EQ(loaded.As<IPersistStream>()->IsDirty(), S_FALSE);
    }
}

TEST(StdFontStream, EveryTruncationIsRefusedAndChangesNothing)
{
    ByteArray bytes = SavedFont(CreateStdFont(FontDesc{u"IPAGothic", Points(14), 400, 128}).Get());
    // Runs over each length short of the full one, so the cut falls once at each byte of the
    // identifier, the fixed fields and the name.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        ComPtr<IStream> s = CreateMemoryStream(ByteArray(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        ComPtr<IFont> loaded;
        HRESULT hr = OleLoadFromStream(s.Get(), IID_IFont, loaded.PutVoid());
        EXPECT_TRUE(FAILED(hr)) << "length " << n;
        EXPECT_FALSE(loaded);
    }
    // Loading into an existing font: a short stream leaves it as it was.
    ComPtr<IFont> target = CreateStdFont();
    auto persist = target.As<IPersistStream>();
    // Load reads the font's own data without the class identifier, so the first 16 bytes are
    // skipped; two bytes are missing at the end. The target must not take over the 14 pt that
    // could still be read.
    ComPtr<IStream> s = CreateMemoryStream(ByteArray(bytes.begin() + 16, bytes.end() - 2));
    EXPECT_EQ(persist->Load(s.Get()), STG_E_READFAULT);
    EXPECT_EQ(SizeOf(target.Get()), Points(9));
}

// One damaged font: these bytes are written over a valid saved font, and loading must fail with
// exactly this code.
struct HostileFont {
    const char* name;
    std::size_t offset;            // into the font's own data (after the class identifier)
    std::vector<std::uint8_t> bytes;
    HRESULT expected;
};

class HostileFontData : public ::testing::TestWithParam<HostileFont> {};

TEST_P(HostileFontData, IsRefused)
{
    ByteArray bytes = SavedFont(CreateStdFont().Get());
    const HostileFont& c = GetParam();
    // Overwrites in place and does not grow the data, so offset plus length must stay inside the
    // saved default font.
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + 16 + static_cast<long>(c.offset));
    ComPtr<IStream> s = CreateMemoryStream(bytes);
    ComPtr<IFont> loaded;
    EXPECT_EQ(OleLoadFromStream(s.Get(), IID_IFont, loaded.PutVoid()), c.expected);
    EXPECT_FALSE(loaded);
}

// The offsets follow the saved layout: version at 0, flags at 2, weight at 4, the 8-byte size at
// 8, name length at 16, name from 20. Numbers are little-endian, so 0x80 in the last size byte
// sets the sign. A length of 0xFFFFFFFF is refused as corrupt, while 100 is accepted as a length
// and then fails because the stream ends first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFontData,
    ::testing::Values(HostileFont{"LaterVersion", 0, {2, 0}, STG_E_INVALIDHEADER},
                      HostileFont{"UnknownFlags", 2, {8, 0}, STG_E_DOCFILECORRUPT},
                      HostileFont{"NegativeWeight", 4, {0xFF, 0xFF}, STG_E_DOCFILECORRUPT},
                      HostileFont{"NegativeSize", 8, {0, 0, 0, 0, 0, 0, 0, 0x80}, STG_E_DOCFILECORRUPT},
                      HostileFont{"HugeName", 16, {0xFF, 0xFF, 0xFF, 0xFF}, STG_E_DOCFILECORRUPT},
                      HostileFont{"LongerThanStream", 16, {100, 0, 0, 0}, STG_E_READFAULT},
                      HostileFont{"NulInName", 20, {0, 0}, STG_E_DOCFILECORRUPT}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
