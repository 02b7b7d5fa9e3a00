// Persistence of the control: the stream's bytes, round trips through stream, storage and
// property bag, and loads of damaged or hostile streams that must leave the control as it was.
#include "container_site.h"
#include "control_fixture.h"

#include "control/stamp_layout.h"

#include "platform/ole/persist_stream.h"
#include "platform/ole/std_picture.h"
#include "platform/ole/stream_reader.h"

#include <algorithm>
#include <cstring>

namespace {

// Saving with true clears the control's dirty flag. A test that looks at RequiresSave afterwards
// must do so before this call or set the flag again.
ByteArray SavedBytes(ImpreskCtl& ctl)
{
    ComPtr<IStream> stream = CreateMemoryStream();
    EXPECT_EQ(ctl.Save(stream.Get(), true), S_OK);
    ByteArray bytes;
    EXPECT_EQ(GetStreamBytes(stream.Get(), bytes), S_OK);
    return bytes;
}

// The result is handed back unchecked, because the tests of damaged streams expect it to be a
// failure.
HRESULT LoadBytes(ImpreskCtl& ctl, const ByteArray& bytes)
{
    ComPtr<IStream> stream = CreateMemoryStream(bytes);
    return ctl.Load(stream.Get());
}

// Low byte first and without a terminator; callers add the two NUL bytes where the stream has
// them.
ByteArray Utf16Bytes(const std::u16string& s)
{
    ByteArray out;
    for (char16_t c : s) {
        out.push_back(std::uint8_t(c & 0xFF));
        out.push_back(std::uint8_t(c >> 8));
    }
    return out;
}

// Where the stream value of a map entry starts in a fresh control's stream: the version, the two
// raw extent values, then the entries one after the other.
struct StreamCursor {
    // Only a reference is held, so the bytes must outlive the cursor.
    const ByteArray& bytes;
    // The version takes 4 bytes and the two extents 4 each, so the first entry's type is at 12.
    std::size_t pos = 12;
    std::uint16_t U16() const { return std::uint16_t(bytes[pos] | bytes[pos + 1] << 8); }
    // Takes a position of its own and leaves pos where it is.
    std::uint32_t U32At(std::size_t p) const
    {
        return std::uint32_t(bytes[p]) | std::uint32_t(bytes[p + 1]) << 8 | std::uint32_t(bytes[p + 2]) << 16 |
               std::uint32_t(bytes[p + 3]) << 24;
    }
};

// The getter comes in as a member pointer, so one helper serves all the string properties.
std::u16string Text(HRESULT (IImpreskCtl::*get)(BSTR*), IImpreskCtl& c)
{
    BSTR s;
    (c.*get)(&s);
    return s;
}

TEST_F(ControlTest, FreshStreamStartsWithVersionExtentAndCaption)
{
    const ByteArray bytes = SavedBytes(*ctl);
    // In order: version 0x300, the extent 1500 (0x05DC) twice, type 8 for a string, and its byte
    // count. The caption has 11 characters, so the count is 22 bytes of text plus 2 for the NUL.
    ByteArray expected = {0x00, 0x03, 0x00, 0x00, 0xDC, 0x05, 0x00, 0x00, 0xDC, 0x05, 0x00, 0x00, 0x08, 0x00,
                          24,   0,    0,    0};
    ByteArray caption = Utf16Bytes(u"Zelmarc/COM");
    expected.insert(expected.end(), caption.begin(), caption.end());
    expected.push_back(0);
    expected.push_back(0);
    // Keeps the range built on the next line inside the saved bytes.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(ByteArray(bytes.begin(), bytes.begin() + expected.size()), expected);
    // Then the caption font: type 9 and the standard font's class identifier.
    const std::size_t font = expected.size();
    // The caption's entry ends at byte 42 (12 + 2 + 4 + 24), so the font's type is there and its
    // class identifier starts at 44.
    EXPECT_EQ(bytes[font], 9);
    EXPECT_EQ(bytes[font + 1], 0);
    GUID clsid;
    // Only the first field of the identifier is compared. Copying it avoids reading an integer
    // through a byte pointer.
    std::memcpy(&clsid.Data1, &bytes[font + 2], 4);
    EXPECT_EQ(clsid.Data1, CLSID_StdFont.Data1);
}

// The whole stream of a fresh control, byte for byte: every entry in map order with the variant
// type it is written as. The fonts' own data is the font object's, taken from the object itself.
TEST_F(ControlTest, FreshStreamHoldsEveryEntryWithItsVariantType)
{
    ByteArray expected;
    auto u16 = [&](std::uint16_t v) {
        expected.push_back(std::uint8_t(v));
        expected.push_back(std::uint8_t(v >> 8));
    };
    // Low half first, and u16 puts the low byte first, so 0x300 becomes 00 03 00 00.
    auto u32 = [&](std::uint32_t v) {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    };
    // The first number in each of these helpers is the variant type word: 2 is a 16-bit integer, 3
    // and 19 are signed and unsigned 32-bit, and 4 is a float.
    auto i2 = [&](std::int16_t v) { u16(2), u16(std::uint16_t(v)); };
    auto i4 = [&](std::int32_t v) { u16(3), u32(std::uint32_t(v)); };
    auto ui4 = [&](std::uint32_t v) { u16(19), u32(v); };
    auto r4 = [&](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u16(4), u32(bits);
    };
    auto str = [&](const std::u16string& v) {
        // The count is in bytes and includes the terminator, so an empty string is written with a
        // count of 2.
        u16(8), u32(std::uint32_t(v.size() * 2 + 2));
        const ByteArray b = Utf16Bytes(v);
        expected.insert(expected.end(), b.begin(), b.end());
        u16(0);
    };
    // A failed ASSERT in here leaves only the lambda. The outer test goes on and then also fails
    // its final comparison.
    auto font = [&](HRESULT (IImpreskCtl::*get)(IFontDisp**)) {
        ComPtr<IFontDisp> f;
        ASSERT_EQ((ctl.Get()->*get)(f.Put()), S_OK);
        ASSERT_TRUE(f);
        ComPtr<IPersistStream> persist = f.As<IPersistStream>();
        ASSERT_TRUE(persist);
        ComPtr<IStream> own = CreateMemoryStream();
        // OleSaveToStream puts the 16-byte class identifier before the object's own data, which is
        // the form an object has in the control's stream after its type word.
        ASSERT_EQ(OleSaveToStream(persist.Get(), own.Get()), S_OK);
        ByteArray b;
        ASSERT_EQ(GetStreamBytes(own.Get(), b), S_OK);
        // More than 16 bytes means that the font wrote something after its class identifier.
        ASSERT_GT(b.size(), 16u);
        u16(9);
        expected.insert(expected.end(), b.begin(), b.end());
    };
    // An absent object is type 9 and a class identifier of 16 zero bytes, with no data after it.
    auto noPicture = [&] { u16(9), expected.insert(expected.end(), 16, 0); };

    u32(0x300);
    u32(1500), u32(1500);                                  // _cx, _cy raw
    str(u"Zelmarc/COM");                                   // Caption
    font(&IImpreskCtl::get_Font);
    ui4(0x000020FF), ui4(0x00FFFFFF);                      // ForeColor, BackColor
    i2(2000);                                              // _PropertyVersion
    i4(1), i2(20), r4(50.0f), i4(7);                       // FrameShape, rate, FrameWidth, StampType
    str(u"Corvane");
    // The date is read from the control and not spelled out, so the comparison does not depend on
    // what its default is.
    str(Text(&IImpreskCtl::get_StampDate, *ctl));
    r4(1500.0f), r4(1500.0f);                              // StampWidth, StampHeight
    i4(1);                                                 // StampCaptionFontAutoScale
    str(u"Zelmarc/COM");                                   // StampCaption
    font(&IImpreskCtl::get_StampDateFont);
    font(&IImpreskCtl::get_StampNameFont);
    i4(1), i4(1);                                          // date and name auto-scale
    str(u"(^^)"), str(u"Zelmarc/COM Corvane"), str(u"?");  // DataText, watermark application, title
    ui4(0x00FF8080), i4(0), str(u"");                      // WatermarkColor, Watermark, WatermarkText
    font(&IImpreskCtl::get_WatermarkFont);
    noPicture();                                           // BackgroundPicture
    i4(1);                                                 // BackgroundPictureMode
    font(&IImpreskCtl::get_StampCaptionFont2);
    font(&IImpreskCtl::get_StampNameFont2);
    font(&IImpreskCtl::get_StampCaptionFont3);
    font(&IImpreskCtl::get_StampNameFont3);
    for (int i = 0; i < 4; ++i) noPicture();               // corner pictures

    // Comparing whole vectors also catches an extra, missing or reordered entry. A new entry in
    // the property map has to be added above in its place.
    EXPECT_EQ(SavedBytes(*ctl), expected);
}

TEST_F(ControlTest, StreamTailHoldsEmptyWatermarkTextAndNullPictures)
{
    const ByteArray bytes = SavedBytes(*ctl);
    // The last four entries are the corner pictures: none each, type 9 and the null class.
    ByteArray noPicture = {9, 0};
    // Each absent picture takes 2 + 16 = 18 bytes, so the tail is 72 bytes long.
    noPicture.insert(noPicture.end(), 16, 0);
    ByteArray tail;
    for (int i = 0; i < 4; ++i) tail.insert(tail.end(), noPicture.begin(), noPicture.end());
    // Without this the subtraction from the end below could reach before the first byte.
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));
    // An empty string is written as type 8, count 2 and one NUL.
    const ByteArray emptyString = {8, 0, 2, 0, 0, 0, 0, 0};
    // The search accepts a match anywhere, so it shows that an empty string is written in this
    // form but not where.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), emptyString.begin(), emptyString.end()), bytes.end());
}

TEST_F(ControlTest, StreamRoundTripKeepsEveryProperty)
{
    ctl->put_StampCaption(u"株式会社;経理部");
    ctl->put_StampName(u"山田:太郎");
    ctl->put_StampDate(u"+");
    ctl->put_FrameShape(imkFrameRoundRect);
    // A negative rate checks that the 16-bit value keeps its sign: -7 travels as 0xFFF9.
    ctl->put_FrameCornerRoundRate(-7);
    ctl->put_FrameWidth(80);
    ctl->put_StampType(imkTypeCaptionName);
    ctl->put_StampWidth(2400);
    ctl->put_StampHeight(1300);
    ctl->put_ForeColor(0x80000008);   // a system colour keeps its high bit
    ctl->put_Watermark(1);
    ctl->put_WatermarkText(u"秘");
    ctl->put_BackgroundPictureMode(imkPictureStretch);
    ctl->putref_StampDateFont(NewFont(16).Get());
    ComPtr<IPicture> picture;
    const ByteArray bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,
                           0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           255, 0};
    ASSERT_TRUE(LoadPictureFromBytes(bmp, picture));
    ctl->putref_LeftTopCornerPicture(picture.As<IPictureDisp>().Get());

    const ByteArray saved = SavedBytes(*ctl);
    // The save above was told to clear the dirty flag, so the changed control now counts as saved.
    EXPECT_FALSE(ctl->RequiresSave());
    // Attach takes over the reference that new gives, without adding another.
    auto copy = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    ASSERT_EQ(LoadBytes(*copy, saved), S_OK);
    // Saving the copy again compares all entries at once. The gets below then show that the values
    // also reached the properties.
    EXPECT_EQ(SavedBytes(*copy), saved);
    EXPECT_EQ(Text(&IImpreskCtl::get_StampCaption, *copy), u"株式会社;経理部");
    OLE_COLOR fore = 0;
    copy->get_ForeColor(&fore);
    EXPECT_EQ(fore, 0x80000008u);
    ComPtr<IPictureDisp> corner;
    copy->get_LeftTopCornerPicture(corner.Put());
    EXPECT_TRUE(corner);
    ComPtr<IPictureDisp> background;
    copy->get_BackgroundPicture(background.Put());
    // A picture that was never set must come back as null and not as an empty object.
    EXPECT_FALSE(background);
    EXPECT_EQ(copy->GetExtent().cx, 2400);
    EXPECT_EQ(copy->GetExtent().cy, 1300);
    // Loading goes through the puts, which mark a change, so the flag has to be cleared once they
    // are done.
    EXPECT_FALSE(copy->RequiresSave());
}

TEST_F(ControlTest, StorageKeepsTheStreamInContents)
{
    ctl->put_StampName(u"佐藤");
    ComPtr<IStorage> storage = CreateMemoryStorage();
    ASSERT_EQ(ctl->Save(storage.Get(), false), S_OK);
    ComPtr<IStream> contents;
    ASSERT_EQ(storage->OpenStream(u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, contents.Put()), S_OK);
    ByteArray bytes;
    GetStreamBytes(contents.Get(), bytes);
    // The storage form holds the same bytes as the plain stream, with nothing added.
    EXPECT_EQ(bytes, SavedBytes(*ctl));
    // The stream was opened for exclusive use, so it must be let go before the copy loads
    // "Contents" from the same storage.
    contents = nullptr;

    auto copy = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    ASSERT_EQ(copy->Load(storage.Get()), S_OK);
    EXPECT_EQ(Text(&IImpreskCtl::get_StampName, *copy), u"佐藤");
    // Saving again replaces "Contents".
    ASSERT_EQ(copy->Save(storage.Get(), false), S_OK);
    // A storage without the stream fails with the code for a missing file, and is not taken as a
    // control with default values.
    EXPECT_EQ(copy->Load(CreateMemoryStorage().Get()), STG_E_FILENOTFOUND);
}

TEST_F(ControlTest, LoadRunsThePutsAndARefusedPutKeepsItsOldValue)
{
    ctl->put_StampName(u"新しい名前");
    ctl->put_StampType(imkTypeName);
    const ByteArray saved = SavedBytes(*ctl);

    auto copy = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    ComPtr<IConnectionPoint> cp;
    copy->FindConnectionPoint(IID_IPropertyNotifySink, cp.Put());
    auto sink = ComPtr<RecordingSink>::Attach(new RecordingSink());
    DWORD cookie = 0;
    cp->Advise(static_cast<IPropertyNotifySink*>(sink.Get()), &cookie);
    // The sink now turns down the edit requests the control makes before it changes a property.
    sink->refuse = true;
    // A refused put does not fail the load, so a container that forbids edits still gets S_OK.
    ASSERT_EQ(LoadBytes(*copy, saved), S_OK);
    // This is the default name; the saved one was refused.
    EXPECT_EQ(Text(&IImpreskCtl::get_StampName, *copy), u"Corvane");
    EXPECT_TRUE(std::count(sink->requested.begin(), sink->requested.end(), ImpreskDispId::StampName));
    // With each request refused, no change may be reported.
    EXPECT_TRUE(sink->changed.empty());

    sink->refuse = false;
    // The same bytes are loaded into the same control, so the sink's answer is the only difference
    // from the first load.
    ASSERT_EQ(LoadBytes(*copy, saved), S_OK);
    EXPECT_EQ(Text(&IImpreskCtl::get_StampName, *copy), u"新しい名前");
    EXPECT_TRUE(std::count(sink->changed.begin(), sink->changed.end(), ImpreskDispId::StampType));
    EXPECT_FALSE(copy->RequiresSave());
}

// Sited in twips (0.567 a HIMETRIC), the sizes travel rounded; the raw extent is reloaded exactly.
// The caption's byte count covers its NUL; a stream whose string ends in
// anything else is refused, and the control keeps what it had.
TEST_F(ControlTest, AStringWithoutItsTerminatorIsRefused)
{
    ByteArray saved = SavedBytes(*ctl);
    // This comes to 40: the terminator is at bytes 40 and 41, and the font's entry starts at 42.
    constexpr std::size_t kCaptionEnd = 4 + 4 + 4 + 2 + 4 + 2 * 11;   // version, extent, type, count, text
    // These two checks fail if the layout before the caption's end moves, so the damage below
    // cannot land on some other field unseen.
    ASSERT_EQ(saved[kCaptionEnd], 0);
    ASSERT_EQ(saved[kCaptionEnd + 1], 0);
    // The byte count stays right, so nothing but the terminator itself can cause the refusal.
    saved[kCaptionEnd] = 'X';
    auto copy = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    // A value different from both the default and the saved caption shows that the load neither
    // replaced nor reset it.
    copy->put_StampCaption(u"before");
    EXPECT_EQ(LoadBytes(*copy, saved), STG_E_READFAULT);
    BSTR caption;
    copy->get_StampCaption(&caption);
    EXPECT_EQ(caption, u"before");
}

// A control inside a document may carry any extent; drawing it stays within
// the bound every picture has.
TEST_F(ControlTest, AHostileExtentDrawsWithinThePictureBound)
{
    // At 96 pixels an inch this is about 14514 by 2129 pixels, so the width is far over the bound
    // and the height is under it.
    ctl->SetExtent(ImpreskCtl::SizeL{384005, 56320});
    const ByteArray saved = SavedBytes(*ctl);
    auto copy = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    ASSERT_EQ(LoadBytes(*copy, saved), S_OK);
    EXPECT_EQ(copy->ExtentPixelsX(), impresk::kMaxStampPixels);
    EXPECT_LE(impresk::kMaxStampPixels, 8192);
    ASSERT_TRUE(copy->RenderStampBitmap());
    // A row of 8192 pixels takes 24576 bytes, already a multiple of 4, and 2200 rows leave some
    // room over the 2129 expected.
    EXPECT_LE(copy->PictureFileImage().size(), std::size_t(8192) * 3 * 2200 + 54);
}

TEST_F(ControlTest, LoadOnATwipsFormDoesNotDriftTheExtent)
{
    auto site = ComPtr<TestSite>::Attach(new TestSite());
    // The site measures 0.567 of its units to a HIMETRIC, so sizes passing through the properties
    // are converted and rounded.
    site->unitsPerHimetric = 0.567f;
    ctl->SetExtent(ImpreskCtl::SizeL{2143, 2143});
    ctl->SetClientSite(site.Get());
    const ByteArray saved = SavedBytes(*ctl);

    auto copy = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    // The site must be in place before the load, or no conversion would happen and the test would
    // show nothing.
    copy->SetClientSite(site.Get());
    // Repeating the load makes a loss of even one unit per round visible.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(LoadBytes(*copy, saved), S_OK);
        EXPECT_EQ(copy->GetExtent().cx, 2143);
        EXPECT_EQ(copy->GetExtent().cy, 2143);
    }
    float width = 0;
    copy->get_StampWidth(&width);
    // 2143 * 0.567 is 1215.08, and the property gives it rounded. Turning 1215 back gives 2142.86,
    // which is why the exact extent is stored as well.
    EXPECT_EQ(width, 1215.0f);
}

struct HostileCase {
    // The name becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Changes a fresh control's saved stream.
    void (*damage)(ByteArray&);
    HRESULT expected;   // S_OK: any failure
};

// Overwrites four bytes in place, low byte first. The vector does not grow, so p + 4 must lie
// within it.
void SetU32(ByteArray& b, std::size_t p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[p + i] = std::uint8_t(v >> (8 * i));
}

class HostileStreams : public ControlTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileStreams, FailWithTheControlUnchanged)
{
    // A control with values of its own, which a failed load must keep.
    ctl->put_StampName(u"残る名前");
    ctl->put_FrameWidth(77);
    ctl->SetDirty(true);
    // Saving clears the dirty flag, so it is set again on the next line. Otherwise the check after
    // the load could not tell whether the failed load had cleared it.
    const ByteArray before = SavedBytes(*ctl);
    ctl->SetDirty(true);

    auto fresh = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    // The damaged stream carries another name than the control under test, so a load that applies
    // some entries before it fails changes the bytes compared at the end.
    fresh->put_StampName(u"上書き");
    ByteArray stream = SavedBytes(*fresh);
    GetParam().damage(stream);

    const HRESULT hr = LoadBytes(*ctl, stream);
    EXPECT_TRUE(FAILED(hr));
    // A case that lists S_OK asks only for some failure, which the line above has already checked.
    if (GetParam().expected != S_OK) {
        EXPECT_EQ(hr, GetParam().expected);
    }
    // This must be asked before the bytes are saved again, because that save clears the flag.
    EXPECT_TRUE(ctl->RequiresSave());
    EXPECT_EQ(SavedBytes(*ctl), before);
}

// The offsets follow the fresh stream: version at 0, caption type at 12, its byte count at 14, its
// text at 18, font type at 42, font class at 44. An odd count such as 23 cannot be whole UTF-16
// units. Cutting at 12 leaves the extent but no entry.
INSTANTIATE_TEST_SUITE_P(
    Damage, HostileStreams,
    ::testing::Values(
        HostileCase{"NewerVersion", [](ByteArray& b) { b[0] = 0x01; }, E_FAIL},
        HostileCase{"CaptionCountBeyondTheEnd", [](ByteArray& b) { SetU32(b, 14, 0x7FFFFFF0); }, S_OK},
        HostileCase{"OddCaptionCount", [](ByteArray& b) { SetU32(b, 14, 23); }, S_OK},
        HostileCase{"UnknownVariantType", [](ByteArray& b) { b[12] = 0x40; }, DISP_E_BADVARTYPE},
        HostileCase{"ForeignClassForTheFont",
                    [](ByteArray& b) { b[12 + 2 + 4 + 24 + 2] ^= 0xFF; }, REGDB_E_CLASSNOTREG},
        HostileCase{"PictureClassInTheFontSlot",
                    [](ByteArray& b) {
                        // The standard font and picture classes differ only in their first field,
                        // so replacing these four bytes names the picture class in full. It
                        // exists, but it is not accepted in a font's place.
                        const std::size_t clsid = 12 + 2 + 4 + 24 + 2;
                        std::memcpy(&b[clsid], &CLSID_StdPicture.Data1, 4);
                    },
                    REGDB_E_CLASSNOTREG},
        HostileCase{"StringWhereAnObjectBelongs", [](ByteArray& b) { b[12 + 2 + 4 + 24] = 8; }, DISP_E_TYPEMISMATCH},
        HostileCase{"DateBeyondTheYear9999",
                    [](ByteArray& b) {
                        // Type 7 is a date, stored as an 8-byte double counting days. It covers
                        // the caption's count and the first four bytes of its text.
                        b[12] = 7;
                        // The last day of the year 9999 is number 2958465, so this value has no
                        // calendar date to be turned into text.
                        const double huge = 2.6e146;
                        std::memcpy(&b[14], &huge, 8);
                    },
                    DISP_E_OVERFLOW},
        HostileCase{"CutInTheLastPicture", [](ByteArray& b) { b.resize(b.size() - 5); }, S_OK},
        HostileCase{"CutAfterTheExtent", [](ByteArray& b) { b.resize(12); }, S_OK},
        HostileCase{"Empty", [](ByteArray& b) { b.clear(); }, S_OK}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// ---- property bag ----

TEST_F(ControlTest, BagFlattensOnlyTheAttributesThatDiffer)
{
    ComPtr<IFontDisp> date = NewFont(16);
    // Size and weight are the only things changed from the default font; the checks below rely on
    // that.
    FontOf(date)->put_Bold(true);
    ctl->putref_StampDateFont(date.Get());
    ComPtr<PropertyBag> bag = CreatePropertyBag();
    ASSERT_EQ(ctl->Save(bag.Get(), true, true), S_OK);

    Variant size;
    ASSERT_EQ(bag->Read(u"StampDateFontSize", &size, nullptr), S_OK);
    EXPECT_EQ(size.vt(), VT_CY);
    // Currency values are scaled by 10000, so a size of 16 is stored as 160000.
    EXPECT_EQ(size.cyVal().int64, 160000);
    EXPECT_TRUE(bag->Contains(u"StampDateFontBold"));
    EXPECT_TRUE(bag->Contains(u"StampDateFontWeight"));   // bold is weight 700
    // The face is still the default one, so it is left out even though the save asks for all
    // properties.
    EXPECT_FALSE(bag->Contains(u"StampDateFontName"));
    // These fonts were not touched, so none of their attributes may appear in the bag.
    for (const char16_t* prefix : {u"StampCaptionFont", u"StampNameFont", u"StampNameFont3"})
        for (const char16_t* attribute : {u"Name", u"Size", u"Bold", u"Charset"})
            EXPECT_FALSE(bag->Contains(std::u16string(prefix) + attribute));
    // The map entries follow the flattened fonts, in map order.
    const auto& values = bag->Values();
    // Gives the position of a name in writing order. A name that is absent gives the number of
    // values, which is past all the others.
    auto at = [&](const std::u16string& name) {
        return std::find_if(values.begin(), values.end(), [&](auto& v) { return v.name == name; }) - values.begin();
    };
    EXPECT_LT(at(u"StampDateFontBold"), at(u"_cx"));
    EXPECT_LT(at(u"_cx"), at(u"_cy"));
    EXPECT_LT(at(u"_cy"), at(u"Caption"));
    EXPECT_LT(at(u"LeftTopCornerPicture"), at(u"RightBottomCornerPicture"));
    // The extent is stored as unsigned 32-bit values.
    Variant cx;
    ASSERT_EQ(bag->Read(u"_cx", &cx, nullptr), S_OK);
    // In the bag the extent carries a type, unlike in the stream, where it is four raw bytes
    // without one.
    EXPECT_EQ(cx.vt(), VT_UI4);
    EXPECT_EQ(cx.ulVal(), 1500u);
}

TEST_F(ControlTest, BagRoundTripGivesEqualButUnsharedFonts)
{
    ctl->put_StampCaption(u"受付");
    ctl->put_StampWidth(1800);
    ComPtr<IFontDisp> name = NewFont(20);
    // Both the size and the face differ from the default, so both have to travel through the bag.
    FontOf(name)->put_Name(u"IPAMincho");
    ctl->putref_StampNameFont(name.Get());
    ComPtr<PropertyBag> bag = CreatePropertyBag();
    ASSERT_EQ(ctl->Save(bag.Get(), true, true), S_OK);

    auto copy = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    ASSERT_EQ(copy->Load(bag.Get(), nullptr), S_OK);
    EXPECT_EQ(Text(&IImpreskCtl::get_StampCaption, *copy), u"受付");
    EXPECT_EQ(copy->GetExtent().cx, 1800);
    ComPtr<IFontDisp> loaded;
    copy->get_StampNameFont(loaded.Put());
    ASSERT_TRUE(loaded);
    // The copy must own a font object of its own; equal attributes are checked separately below.
    EXPECT_NE(loaded.Get(), name.Get());
    EXPECT_EQ(FontOf(loaded)->IsEqual(FontOf(name).Get()), S_OK);
    // A later change of the first control's font leaves the loaded one alone.
    FontOf(name)->put_Size(CY{300000});
    // S_FALSE is the font's answer for "not equal". It is a success code, so testing for failure
    // would miss it.
    EXPECT_EQ(FontOf(loaded)->IsEqual(FontOf(name).Get()), S_FALSE);
    EXPECT_FALSE(copy->RequiresSave());
}

TEST_F(ControlTest, BagWithOnlyASizeGivesAFreshFontOfThatSizeAndTheOldFace)
{
    ComPtr<IFontDisp> shared = NewFont(12);
    FontOf(shared)->put_Name(u"IPAGothic");
    // The control now refers to a font that the caller can still reach, so changing that object
    // during the load would be seen from outside.
    ctl->putref_StampNameFont(shared.Get());
    ComPtr<PropertyBag> bag = CreatePropertyBag();
    // This is the bag's only value. Missing entries must not fail the load; they leave the current
    // values in place.
    bag->Write(u"StampNameFontSize", Variant(CY{200000}));

    ASSERT_EQ(ctl->Load(bag.Get(), nullptr), S_OK);
    ComPtr<IFontDisp> now;
    ctl->get_StampNameFont(now.Put());
    CY size;
    BSTR face;
    FontOf(now)->get_Size(&size);
    FontOf(now)->get_Name(&face);
    // 200000 is a size of 20 from the bag, while the face below comes from the font the control
    // had before.
    EXPECT_EQ(size.int64, 200000);
    EXPECT_EQ(face, u"IPAGothic");
    // The object the caller shares keeps its size.
    EXPECT_NE(now.Get(), shared.Get());
    FontOf(shared)->get_Size(&size);
    EXPECT_EQ(size.int64, 120000);
    // The other fonts are untouched.
    ComPtr<IFontDisp> date;
    ctl->get_StampDateFont(date.Put());
    FontOf(date)->get_Size(&size);
    EXPECT_EQ(size.int64, 120000);
}

TEST_F(ControlTest, BagValueOfTheWrongKindFailsTheLoadWithNothingChanged)
{
    ComPtr<PropertyBag> bag = CreatePropertyBag();
    // This value and the font size are valid and would be accepted alone. They are here to show
    // that nothing is applied when a different entry is bad.
    bag->Write(u"StampName", Variant(u"変わらない"));
    bag->Write(u"StampNameFontSize", Variant(CY{200000}));
    bag->Write(u"BackgroundPicture", Variant(u"not a picture"));
    const ByteArray before = SavedBytes(*ctl);
    // A string cannot stand for a picture, so the load as a whole is refused.
    EXPECT_EQ(ctl->Load(bag.Get(), nullptr), DISP_E_TYPEMISMATCH);
    // The saved form covers all the properties, so equal bytes mean that neither the new name nor
    // the new font size was kept.
    EXPECT_EQ(SavedBytes(*ctl), before);
}

} // namespace
