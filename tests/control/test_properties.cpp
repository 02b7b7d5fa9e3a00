// The control's fields, defaults, accessors, the notification protocol and the dispatch table.
#include "control_fixture.h"

#include "control/impresk_dispatch.h"
#include "control/stamp_layout.h"

#include "platform/system/fake_clock.h"
#include "platform/system/scoped_port.h"

namespace {

// Exercises one control directly through its accessors and again through Invoke, so that the
// stored values, the notices sent to a sink and the dispatch table are all held to the same
// behaviour. The usual path is a put followed by the matching get. Where notification matters, a
// recording sink is attached before the put, because the sink's answer decides whether the value
// is stored at all. The dispatch tests address members by DISPID and pack arguments into Variants,
// which brings type conversion into play.
TEST_F(ControlTest, FreshControlHasTheDefaults)
{
    ImpreskType type{};
    ImpreskFrame shape{};
    std::int16_t rate = 0, version = 0;
    float frameWidth = 0, width = 0, height = 0;
    OLE_COLOR fore = 0, back = 0, watermarkColor = 0;
    ImpreskPictureMode mode{};
    // Watermark starts at -1 because its default is 0: had it started at 0, a getter that wrote
    // nothing would pass.
    std::int32_t a1 = 0, a2 = 0, a3 = 0, watermark = -1;
    EXPECT_EQ(ctl->get_StampType(&type), S_OK);
    ctl->get_FrameShape(&shape);
    ctl->get_FrameCornerRoundRate(&rate);
    ctl->get__PropertyVersion(&version);
    ctl->get_FrameWidth(&frameWidth);
    ctl->get_StampWidth(&width);
    ctl->get_StampHeight(&height);
    ctl->get_ForeColor(&fore);
    ctl->get_BackColor(&back);
    ctl->get_WatermarkColor(&watermarkColor);
    ctl->get_BackgroundPictureMode(&mode);
    ctl->get_StampCaptionFontAutoScale(&a1);
    ctl->get_StampDateFontAutoScale(&a2);
    ctl->get_StampNameFontAutoScale(&a3);
    ctl->get_Watermark(&watermark);
    EXPECT_EQ(type, imkTypeCaptionDateName);
    EXPECT_EQ(shape, imkFrameRound);
    EXPECT_EQ(rate, 20);
    EXPECT_EQ(version, 2000);
    EXPECT_EQ(frameWidth, 50.0f);
    EXPECT_EQ(width, 1500.0f);
    EXPECT_EQ(height, 1500.0f);
    EXPECT_EQ(fore, 0x000020FFu);
    EXPECT_EQ(back, 0x00FFFFFFu);
    EXPECT_EQ(watermarkColor, 0x00FF8080u);
    EXPECT_EQ(mode, imkPictureZoom);
    EXPECT_EQ(a1, 1);
    EXPECT_EQ(a2, 1);
    EXPECT_EQ(a3, 1);
    EXPECT_EQ(watermark, 0);
    // Reading must not count as a change, so after all these gets there is still nothing to save.
    EXPECT_FALSE(ctl->RequiresSave());
}

TEST_F(ControlTest, FreshControlTextsAndFonts)
{
    struct TextCase {
        HRESULT (IImpreskCtl::*get)(BSTR*);
        std::u16string expected;
    };
    const TextCase cases[] = {
        {&IImpreskCtl::get_Caption, u"Zelmarc/COM"},
        {&IImpreskCtl::get_StampName, u"Corvane"},
        {&IImpreskCtl::get_DataText, u"(^^)"},
        {&IImpreskCtl::get_WatermarkApplication, u"Zelmarc/COM Corvane"},
        {&IImpreskCtl::get_WatermarkTitle, u"?"},
        {&IImpreskCtl::get_WatermarkText, u""},
    };
    for (const TextCase& c : cases) {
        // The text starts filled so that the empty WatermarkText expected from the table has to
        // come from the getter.
        BSTR text = u"stale";
        EXPECT_EQ((ctl.Get()->*c.get)(&text), S_OK);
        EXPECT_EQ(text, c.expected);
    }

    // Seven independent text fonts from one template, and the watermark font at 1 point.
    using FontGetter = HRESULT (IImpreskCtl::*)(IFontDisp**);
    const FontGetter getters[] = {&IImpreskCtl::get_Font,          &IImpreskCtl::get_StampDateFont,
                                  &IImpreskCtl::get_StampNameFont, &IImpreskCtl::get_StampCaptionFont2,
                                  &IImpreskCtl::get_StampNameFont2, &IImpreskCtl::get_StampCaptionFont3,
                                  &IImpreskCtl::get_StampNameFont3};
    std::vector<IFontDisp*> seen;
    for (FontGetter g : getters) {
        ComPtr<IFontDisp> f;
        ASSERT_EQ((ctl.Get()->*g)(f.Put()), S_OK);
        ASSERT_TRUE(f);
        BSTR name;
        CY size;
        std::int16_t charset = 0, weight = 0;
        FontOf(f)->get_Name(&name);
        FontOf(f)->get_Size(&size);
        FontOf(f)->get_Charset(&charset);
        FontOf(f)->get_Weight(&weight);
        EXPECT_EQ(name, u"ＭＳ Ｐゴシック");
        // CY counts in ten-thousandths, so 120000 is 12 points.
        EXPECT_EQ(size.int64, 120000);
        EXPECT_EQ(charset, 128);
        EXPECT_EQ(weight, 400);
        for (IFontDisp* other : seen) EXPECT_NE(other, f.Get());
        // Only the bare address is kept, and f gives up its reference at the end of the pass. The
        // comparison relies on the control holding its fonts; a freed address could be used again
        // and look like a shared font.
        seen.push_back(f.Get());
    }
    ComPtr<IFontDisp> watermark;
    ctl->get_WatermarkFont(watermark.Put());
    CY size;
    FontOf(watermark)->get_Size(&size);
    EXPECT_EQ(size.int64, 10000);
}

TEST(ControlDate, DefaultDateIsTodayAsMonthDayYear)
{
    // The fake clock must be in place before the control exists. That is why this test builds its
    // own control: a fixture's control would be made before the test body runs.
    zm::system::ScopedPort<zm::system::Clock> clock(
        std::make_shared<zm::system::FakeClock>(zm::system::LocalDateTime{2001, 6, 22, 10, 0, 0, 0}));
    auto ctl = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    BSTR date;
    ctl->get_StampDate(&date);
    // Month, day and year take two digits each with leading zeros kept, so 2001, 6, 22 becomes
    // 06/22/01.
    EXPECT_EQ(date, u"06/22/01");
}

TEST_F(ControlTest, RefusingSinkKeepsTheOldValueAndHearsNothingMore)
{
    auto sink = Advise();
    sink->refuse = true;
    // S_FALSE is a success code, so a caller that tests only for failure would not notice that
    // nothing was stored.
    EXPECT_EQ(ctl->put_StampName(u"Other"), S_FALSE);
    BSTR name;
    ctl->get_StampName(&name);
    EXPECT_EQ(name, u"Corvane");
    // The put asks first and announces the change only after storing. A refusal ends it between
    // the two: one DISPID was requested, none was changed, and the control stays clean.
    EXPECT_EQ(sink->requested, std::vector<DISPID>{ImpreskDispId::StampName});
    EXPECT_TRUE(sink->changed.empty());
    EXPECT_FALSE(ctl->RequiresSave());

    // A refused font putref keeps the old font too.
    ComPtr<IFontDisp> before, after;
    ctl->get_StampDateFont(before.Put());
    // Null is offered so that a store made in spite of the refusal would show as an empty slot.
    EXPECT_EQ(ctl->putref_StampDateFont(nullptr), S_FALSE);
    ctl->get_StampDateFont(after.Put());
    EXPECT_EQ(before, after);
}

TEST_F(ControlTest, AcceptedPutStoresNotifiesAndMarksDirty)
{
    auto sink = Advise();
    EXPECT_EQ(ctl->put_StampName(u"Other"), S_OK);
    EXPECT_EQ(ctl->put_ForeColor(0x80000008), S_OK);
    // Both lists keep the order of the calls, with one request and one change for each put.
    EXPECT_EQ(sink->requested, (std::vector<DISPID>{ImpreskDispId::StampName, ImpreskDispId::ForeColor}));
    EXPECT_EQ(sink->changed, (std::vector<DISPID>{ImpreskDispId::StampName, ImpreskDispId::ForeColor}));
    EXPECT_TRUE(ctl->RequiresSave());
    OLE_COLOR fore = 0;
    ctl->get_ForeColor(&fore);
    EXPECT_EQ(fore, 0x80000008u);   // stored unchecked, translated only when drawn
}

TEST_F(ControlTest, PropertyVersionPutChangesNothingAndSendsNothing)
{
    auto sink = Advise();
    sink->refuse = true;
    // The sink refuses, so a put that asked it would return S_FALSE. S_OK together with the empty
    // request list shows that this one never asks.
    EXPECT_EQ(ctl->put__PropertyVersion(1), S_OK);
    std::int16_t version = 0;
    ctl->get__PropertyVersion(&version);
    EXPECT_EQ(version, 2000);
    EXPECT_TRUE(sink->requested.empty());
}

TEST_F(ControlTest, CaptionAndStampCaptionAreOneText)
{
    BSTR text;
    // The text is written under one name and read under the other, in both directions; a separate
    // copy for each name would fail here.
    ctl->put_StampCaption(u"A");
    ctl->get_Caption(&text);
    EXPECT_EQ(text, u"A");
    ctl->put_Caption(u"B");
    ctl->get_StampCaption(&text);
    EXPECT_EQ(text, u"B");
}

TEST_F(ControlTest, StringPutsStopAtTheFirstNul)
{
    // The length is given because the literal alone would end at its inner NUL. Five code units go
    // in and two, ab, are stored.
    ctl->put_StampName(std::u16string(u"ab\0cd", 5));
    BSTR text;
    ctl->get_StampName(&text);
    EXPECT_EQ(text, u"ab");
}

TEST_F(ControlTest, SizesOfAnUnsitedControlAreHimetric)
{
    float width = 0, height = 0, frame = 0;
    ctl->put_StampWidth(3000.0f);
    ctl->get_StampWidth(&width);
    ctl->get_StampHeight(&height);
    EXPECT_EQ(width, 3000.0f);
    EXPECT_EQ(height, 1500.0f);
    EXPECT_EQ(ctl->GetExtent().cx, 3000);
    // Himetric has 2540 units to the inch. At 96 dots to the inch 3000 gives 113.4, kept as 113,
    // while 1500 gives 56.7 and becomes 57, so the conversion rounds to the nearest pixel.
    EXPECT_EQ(ctl->ExtentPixelsX(), 113);
    EXPECT_EQ(ctl->ExtentPixelsY(), 57);
    // The frame width keeps its whole part only: 80.9 reads back as 80, where rounding would give
    // 81.
    ctl->put_FrameWidth(80.9f);
    ctl->get_FrameWidth(&frame);
    EXPECT_EQ(frame, 80.0f);
}

TEST_F(ControlTest, OutOfRangeFloatsAreClampedNotUndefined)
{
    float width = 0;
    // Converting a float beyond the range of the integer type is undefined in C++, so the limit
    // has to be applied before the conversion. The extent stops at the largest 32-bit value and
    // the pixel size at its own cap.
    ctl->put_StampWidth(1e30f);
    ctl->get_StampWidth(&width);
    EXPECT_EQ(ctl->GetExtent().cx, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ctl->ExtentPixelsX(), impresk::kMaxStampPixels);
    // At the other end a huge negative width becomes 0 pixels and not a negative number.
    ctl->put_FrameWidth(-1e30f);
    EXPECT_EQ(ctl->FrameWidthPixels(), 0);
}

TEST_F(ControlTest, FontPutClonesAndPutrefShares)
{
    ComPtr<IFontDisp> mine = NewFont(10);
    ASSERT_EQ(ctl->put_Font(mine.Get()), S_OK);
    ComPtr<IFontDisp> stored;
    ctl->get_Font(stored.Put());
    EXPECT_NE(stored, mine);
    // Changing the caller's font after the put tells the two objects apart: mine goes to 20 points
    // while the stored one still reads 10.
    FontOf(mine)->put_Size(CY{200000});
    CY size;
    FontOf(stored)->get_Size(&size);
    EXPECT_EQ(size.int64, 100000);   // the clone did not follow

    // putref keeps the caller's own object, and the same font may sit in two slots at once, so a
    // later change to it would show in both.
    ASSERT_EQ(ctl->putref_StampDateFont(mine.Get()), S_OK);
    ctl->get_StampDateFont(stored.Put());
    EXPECT_EQ(stored, mine);
    ASSERT_EQ(ctl->putref_Font(mine.Get()), S_OK);
    ctl->get_Font(stored.Put());
    EXPECT_EQ(stored, mine);
}

TEST_F(ControlTest, PutOfNoFontLeavesTheSlotEmpty)
{
    // Null is a valid value here, not an error. The getter then hands back null as well, so a
    // reader of the slot has to be ready for it.
    EXPECT_EQ(ctl->put_Font(nullptr), S_OK);
    ComPtr<IFontDisp> stored = NewFont(1);
    ctl->get_Font(stored.Put());
    EXPECT_FALSE(stored);
}

// ---- the dispatch table ----

struct DispatchCase {
    DISPID dispid;
    // What the caller passes, which may differ in type from what the member gives back.
    Variant value;
    Variant expected;   // what a get returns afterwards
};

// Each row of the table runs against a fresh control, so no row sees a value left by another.
class DispatchPuts : public ControlTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchPuts, PutThenGetByDispid)
{
    const DispatchCase& c = GetParam();
    // DispParams holds pointers to its arguments, so the const row is copied into a local that can
    // be pointed at.
    Variant value = c.value;
    DispParams put{{&value}};
    ASSERT_EQ(ctl->Invoke(c.dispid, GUID_NULL, 0, DISPATCH_PROPERTYPUT, put, nullptr, nullptr, nullptr), S_OK);
    DispParams none;
    Variant got;
    ASSERT_EQ(ctl->Invoke(c.dispid, GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &got, nullptr, nullptr), S_OK);
    EXPECT_EQ(got, c.expected);
}

// The rows cover conversion both ways: the text 3 is put as a number, 35 comes back in 16 bits,
// the double 40.0 as a float, and true as -1, the number behind VARIANT_TRUE. FrameShape 9 passes
// through unchanged, so no range check applies to it.
INSTANTIATE_TEST_SUITE_P(
    Members, DispatchPuts,
    ::testing::Values(DispatchCase{ImpreskDispId::StampType, Variant(std::int32_t(5)), Variant(std::int32_t(5))},
                      DispatchCase{ImpreskDispId::StampType, Variant(u"3"), Variant(std::int32_t(3))},
                      DispatchCase{ImpreskDispId::FrameShape, Variant(std::int32_t(9)), Variant(std::int32_t(9))},
                      DispatchCase{ImpreskDispId::FrameCornerRoundRate, Variant(std::int32_t(35)), Variant(std::int16_t(35))},
                      DispatchCase{ImpreskDispId::FrameWidth, Variant(40.0), Variant(40.0f)},
                      DispatchCase{ImpreskDispId::StampWidth, Variant(2000.0f), Variant(2000.0f)},
                      DispatchCase{ImpreskDispId::StampName, Variant(u"名前"), Variant(u"名前")},
                      DispatchCase{ImpreskDispId::Caption, Variant(u"Cap"), Variant(u"Cap")},
                      DispatchCase{ImpreskDispId::ForeColor, Variant(std::int32_t(0x00123456)), Variant(std::int32_t(0x00123456))},
                      DispatchCase{ImpreskDispId::StampNameFontAutoScale, Variant(true), Variant(std::int32_t(-1))},
                      DispatchCase{ImpreskDispId::Watermark, Variant(std::int32_t(1)), Variant(std::int32_t(1))}));

TEST_F(ControlTest, DispatchPutrefSharesTheFontAndRefusesWrongTypes)
{
    ComPtr<IFontDisp> mine = NewFont(9);
    // The font travels as an IDispatch, and Invoke has to get from there to the font interface
    // without making a copy, since identity is compared below.
    Variant font(ComPtr<IDispatch>(mine.Get()));
    DispParams args{{&font}};
    ASSERT_EQ(ctl->Invoke(ImpreskDispId::StampNameFont2, GUID_NULL, 0, DISPATCH_PROPERTYPUTREF, args, nullptr,
                          nullptr, nullptr),
              S_OK);
    ComPtr<IFontDisp> stored;
    ctl->get_StampNameFont2(stored.Put());
    EXPECT_EQ(stored, mine);

    // Only Font has a put by value; the other fonts are putref only.
    EXPECT_EQ(ctl->Invoke(ImpreskDispId::StampNameFont2, GUID_NULL, 0, DISPATCH_PROPERTYPUT, args, nullptr, nullptr,
                          nullptr),
              DISP_E_MEMBERNOTFOUND);
    Variant text(u"not a font");
    DispParams bad{{&text}};
    // 99 cannot be the index of a single argument, so the 0 expected below must have been written
    // by Invoke.
    unsigned argErr = 99;
    EXPECT_EQ(ctl->Invoke(ImpreskDispId::StampNameFont2, GUID_NULL, 0, DISPATCH_PROPERTYPUTREF, bad, nullptr, nullptr,
                          &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    // The member lookup decides before the argument does: bad still carries the text, yet the
    // answer is member not found and not a type mismatch.
    EXPECT_EQ(ctl->Invoke(12, GUID_NULL, 0, DISPATCH_PROPERTYGET, bad, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(ControlTest, ServiceMethodsByTheirFixedDispids)
{
    Variant count;
    DispParams args{{&count}};
    // The numbers are written out and not taken from ImpreskDispId, so that renumbering the
    // constants would fail here. The result comes back through the argument, of which only the
    // type is checked.
    EXPECT_EQ(ctl->Invoke(0x20, GUID_NULL, 0, DISPATCH_METHOD, args, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(count.vt(), VT_I2);
    Variant domain;
    DispParams one{{&domain}};
    EXPECT_EQ(ctl->Invoke(0x29, GUID_NULL, 0, DISPATCH_METHOD, one, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(domain.vt(), VT_BSTR);
}

TEST_F(ControlTest, NamesMapToDispidsWithoutRegardToCase)
{
    std::vector<DISPID> ids;
    EXPECT_EQ(ctl->GetIDsOfNames(GUID_NULL, {u"stampname"}, 0, ids), S_OK);
    EXPECT_EQ(ids, std::vector<DISPID>{6});
    // The same vector is used again and must hold one id afterwards, so a call replaces earlier
    // results and does not add to them.
    EXPECT_EQ(ctl->GetIDsOfNames(GUID_NULL, {u"CreateStampDataFile"}, 0, ids), S_OK);
    EXPECT_EQ(ids, std::vector<DISPID>{9});
    EXPECT_EQ(ctl->GetIDsOfNames(GUID_NULL, {u"NoSuchMember"}, 0, ids), DISP_E_UNKNOWNNAME);
    // The way back from number to name, tried with -552, the standard DISPID of an About box.
    EXPECT_EQ(ImpreskDispatch::NameOf(-552), u"AboutBox");
}

TEST_F(ControlTest, QueriesReachTheInterfaceAndTheConnectionPoints)
{
    // The queries start from an interface pointer, as those of a client that knows nothing of the
    // class would.
    ComPtr<IImpreskCtl> viaIid = ComPtr<IImpreskCtl>(ctl.Get()).As<IImpreskCtl>();
    ComPtr<IDispatch> viaDispatch = viaIid.As<IDispatch>();
    EXPECT_TRUE(viaIid);
    EXPECT_TRUE(viaDispatch);
    ComPtr<IConnectionPoint> events;
    EXPECT_EQ(ctl->FindConnectionPoint(DIID__IImpreskCtlEvents, events.Put()), S_OK);
}

} // namespace
