// The control in a container: the interfaces it offers, container units through the control
// site, redraw and data-change notices, the primary verb, and mouse messages turned into events.
#include "container_site.h"
#include "control_fixture.h"

#include "platform/gdi/raster_surface.h"
#include "platform/system/key_state.h"
#include "platform/system/scoped_port.h"

namespace {

// Drives the control the way a container does, with a test site on one side and a recording event
// sink on the other. Activate hands over the site, activates in place and then connects the sink;
// Message feeds window messages in, and Fired lists the event ids that came out, oldest first.
// Tests that need an inactive control skip Activate and connect what they need themselves. Attach
// takes over the reference that new returns, so the fixture owns both objects.
struct ContainerTest : ControlTest {
    ComPtr<TestSite> site = ComPtr<TestSite>::Attach(new TestSite());
    ComPtr<RecordingEvents> events = ComPtr<RecordingEvents>::Attach(new RecordingEvents());

    // The default rectangle is 57 pixels square and away from the origin, so window and control
    // coordinates differ and a mix-up shows. A failed ASSERT leaves this helper, not the calling
    // test, which then goes on with a half-connected control.
    void Activate(const zm::gdi::Rect& pos = {10, 20, 67, 77})
    {
        ASSERT_EQ(ctl->SetClientSite(site.Get()), S_OK);
        ASSERT_EQ(ctl->DoVerb(OLEIVERB_INPLACEACTIVATE, site.Get(), 0, &pos), S_OK);
        ASSERT_TRUE(ctl->IsInPlaceActive());
        ComPtr<IConnectionPoint> cp;
        ASSERT_EQ(ctl->FindConnectionPoint(DIID__IImpreskCtlEvents, cp.Put()), S_OK);
        DWORD cookie = 0;
        // The cookie is dropped, so the sink stays connected for the rest of the test. It is
        // connected after the verb, so events fired during activation would not be recorded.
        ASSERT_EQ(cp->Advise(static_cast<IDispatch*>(events.Get()), &cookie), S_OK);
    }
    // x and y are in the container's window, not in the control: with the default rectangle, 15
    // and 30 reach the events as 5 and 10. S_OK is expected even for a message that fires no
    // event.
    void Message(UINT msg, WPARAM keys, int x, int y)
    {
        LRESULT result = 0;
        EXPECT_EQ(ctl->OnWindowMessage(msg, keys, MakePointLParam(x, y), &result), S_OK);
    }
    std::vector<DISPID> Fired() const
    {
        std::vector<DISPID> ids;
        for (const auto& c : events->calls) ids.push_back(c.dispid);
        return ids;
    }
};

TEST_F(ContainerTest, EveryContractInterfaceIsOffered)
{
    // QueryInterface matches ids exactly, so base interfaces such as IViewObject, IOleWindow and
    // IPersist must be answered in their own right beside the ones derived from them.
    const IID iids[] = {IID_IImpreskCtl, IID_IDispatch, IID_IViewObjectEx, IID_IViewObject2, IID_IViewObject,
                        IID_IOleInPlaceObjectWindowless, IID_IOleInPlaceObject, IID_IOleWindow,
                        IID_IOleInPlaceActiveObject, IID_IOleControl, IID_IOleObject, IID_IPersistStreamInit,
                        IID_IPersist, IID_ISpecifyPropertyPages, IID_IQuickActivate, IID_IPersistStorage,
                        IID_IDataObject, IID_IProvideClassInfo, IID_IProvideClassInfo2,
                        IID_IConnectionPointContainer, IID_IPersistPropertyBag};
    for (const IID& iid : iids) {
        ComPtr<IUnknown> p;
        EXPECT_EQ(ctl->QueryInterface(iid, p.PutVoid()), S_OK) << iid.ToString();
    }
    ComPtr<IDispatch> dispatch;
    ctl->QueryInterface(IID_IDispatch, dispatch.PutVoid());
    // An object with several IDispatch bases has several addresses for it. Comparing as void
    // pointers makes sure that the one handed out is the base of IImpreskCtl, not of another
    // interface.
    EXPECT_EQ(static_cast<void*>(dispatch.Get()), static_cast<void*>(static_cast<IImpreskCtl*>(ctl.Get())));

    std::vector<CLSID> pages;
    ASSERT_EQ(ctl->GetPages(&pages), S_OK);
    EXPECT_EQ(pages, (std::vector<CLSID>{CLSID_ImpreskPpg, CLSID_StockFontPage, CLSID_StockColorPage,
                                         CLSID_StockPicturePage}));
    std::uint32_t misc = 0;
    ctl->GetMiscStatus(DVASPECT_CONTENT, &misc);
    EXPECT_EQ(misc, 131473u);
    // This local GUID hides the fixture's event sink of the same name until the end of the test.
    GUID events;
    ASSERT_EQ(ctl->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    EXPECT_EQ(events, DIID__IImpreskCtlEvents);
}

// One QuickActivate call replaces the separate site, advise and connection calls. The control is
// not activated in place here, yet its mouse move reaches the event sink.
TEST_F(ContainerTest, QuickActivationConnectsTheContainersSinks)
{
    auto adviseSink = ComPtr<RecordingAdviseSink>::Attach(new RecordingAdviseSink());
    auto notify = ComPtr<RecordingSink>::Attach(new RecordingSink());
    QACONTAINER container;
    container.clientSite = site.Get();
    container.adviseSink = adviseSink.Get();
    container.propertyNotifySink = notify.Get();
    container.eventSink = static_cast<IDispatch*>(events.Get());
    QACONTROL answer;
    ASSERT_EQ(ctl->QuickActivate(&container, &answer), S_OK);
    EXPECT_EQ(answer.miscStatus, 131473u);
    EXPECT_NE(answer.eventCookie, 0u);
    EXPECT_NE(answer.propertyNotifyCookie, 0u);
    ctl->put_StampType(imkTypeDate);
    EXPECT_EQ(notify->changed, std::vector<DISPID>{ImpreskDispId::StampType});
    EXPECT_EQ(adviseSink->viewChanges, 1);
    Message(WM_MOUSEMOVE, 0, 1, 1);
    EXPECT_EQ(Fired(), std::vector<DISPID>{-606});
}

TEST_F(ContainerTest, ViewDrawsTheContentAspectOnly)
{
    auto surface = zm::gdi::CreateDisplaySurface();
    const zm::gdi::Rect bounds{0, 0, 57, 57};
    EXPECT_EQ(ctl->Draw(DVASPECT_CONTENT, -1, surface.get(), &bounds), S_OK);
    // The surface and bounds are the ones that just worked, so the refusal can come from the
    // aspect alone.
    EXPECT_EQ(ctl->Draw(4, -1, surface.get(), &bounds), DV_E_DVASPECT);
    EXPECT_EQ(ctl->Draw(DVASPECT_CONTENT, -1, nullptr, &bounds), E_INVALIDARG);
}

// An outer object that aggregates the control: the control's interfaces count on the outer one.
class Outer : public ComObject<IUnknown> {
public:
    // A plain pointer that holds no reference. It must be set before the outer object is asked for
    // anything but IUnknown, because the query is passed straight to it.
    IUnknown* inner = nullptr;
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // IUnknown is the identity of the whole aggregate, so the outer object answers it itself;
        // passed on, it would yield the inner object's identity.
        if (riid == IID_IUnknown) return ComObject::QueryInterface(riid, ppv);
        return inner->QueryInterface(riid, ppv);
    }
};

TEST_F(ContainerTest, AggregatedControlDelegatesItsIdentity)
{
    auto outer = ComPtr<Outer>::Attach(new Outer());
    auto* aggregated = new ImpreskCtl(nullptr, outer.Get());
    outer->inner = aggregated->InnerUnknown();
    ComPtr<IPersistStreamInit> persist;
    ASSERT_EQ(outer->QueryInterface(IID_IPersistStreamInit, persist.PutVoid()), S_OK);
    ComPtr<IUnknown> identity;
    ASSERT_EQ(persist->QueryInterface(IID_IUnknown, identity.PutVoid()), S_OK);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(outer.Get()));
    // Both interface pointers go before the control does, as persist points into it. The last
    // reference is then given up through the inner unknown, because a Release on the control's
    // other interfaces counts on the outer object.
    persist = nullptr;
    identity = nullptr;
    outer->inner = nullptr;
    aggregated->InnerUnknown()->Release();
}

TEST_F(ContainerTest, SizesTravelInTheContainersUnits)
{
    site->unitsPerHimetric = 0.567f;   // twips
    ctl->SetClientSite(site.Get());
    float width = 0, frame = 0;
    ctl->get_FrameWidth(&frame);
    // The stored frame width is 50 HIMETRIC: 50 * 0.567 = 28.35, handed out as the whole unit 28.
    EXPECT_EQ(frame, 28.0f);
    ctl->put_StampWidth(1215);
    // The extent stays in HIMETRIC: 1215 / 0.567 = 2142.9, stored as 2143. Reading back gives 2143
    // * 0.567 = 1215.08, so 1215 survives the round trip.
    EXPECT_EQ(ctl->GetExtent().cx, 2143);
    EXPECT_EQ(ctl->GetExtent().cy, 1500);
    ctl->get_StampWidth(&width);
    EXPECT_EQ(width, 1215.0f);
    // A container that cannot convert speaks HIMETRIC.
    site->unitsPerHimetric = 0;
    ctl->get_FrameWidth(&frame);
    EXPECT_EQ(frame, 50.0f);
}

TEST_F(ContainerTest, PutsTellTheAdviseSinkAndTheDataAdviseHolder)
{
    auto sink = ComPtr<RecordingAdviseSink>::Attach(new RecordingAdviseSink());
    ctl->SetAdvise(DVASPECT_CONTENT, 0, sink.Get());
    std::uint32_t connection = 0;
    FORMATETC format;
    ASSERT_EQ(ctl->DAdvise(&format, 0, sink.Get(), &connection), S_OK);
    ctl->put_StampName(u"x");
    ctl->put_ForeColor(0);
    // The same sink is connected twice, for the view and for the data, and counts each kind apart.
    // Two puts therefore give two of each.
    EXPECT_EQ(sink->viewChanges, 2);
    EXPECT_EQ(sink->dataChanges, 2);
    ctl->DUnadvise(connection);
    ctl->put__PropertyVersion(1);   // runs no notification
    ctl->put_StampName(u"y");
    // Of the two puts since the disconnection only the name counts, and it reaches the view
    // connection alone: 2 + 1 views, still 2 data changes.
    EXPECT_EQ(sink->viewChanges, 3);
    EXPECT_EQ(sink->dataChanges, 2);
}

TEST_F(ContainerTest, InPlaceActiveWindowlessPutsInvalidateAndReportTheNewPosition)
{
    auto sink = ComPtr<RecordingAdviseSink>::Attach(new RecordingAdviseSink());
    ctl->SetAdvise(DVASPECT_CONTENT, 0, sink.Get());
    Activate();
    ctl->put_StampWidth(3000);
    // While active the control asks its site to redraw and leaves the view sink alone. Both
    // counters run from before Activate, so they also show that activation adds nothing to either.
    EXPECT_EQ(site->invalidated, 1);
    EXPECT_EQ(sink->viewChanges, 0);
    ASSERT_EQ(site->posRectChanges.size(), 1u);
    EXPECT_EQ(site->posRectChanges[0].left, 10);
    // The top left corner stays and the size is rounded to pixels at 96 dpi: 3000 HIMETRIC give
    // 289270 / 2540 = 113, so right is 123; 1500 give 57, so bottom is 77.
    EXPECT_EQ(site->posRectChanges[0].right, 10 + (96 * 3000 + 1270) / 2540);
    EXPECT_EQ(site->posRectChanges[0].bottom, 20 + (96 * 1500 + 1270) / 2540);
}

TEST_F(ContainerTest, PrimaryVerbOpensThePropertyFrameInDesignMode)
{
    site->userMode = false;
    ctl->SetClientSite(site.Get());
    EXPECT_EQ(ctl->DoVerb(OLEIVERB_PRIMARY, site.Get(), 0, nullptr), S_OK);
    EXPECT_EQ(site->propertyFrames, 1);
    EXPECT_FALSE(ctl->IsInPlaceActive());
    // Nothing tells the control about the change, so it has to ask the site for the mode each time
    // the verb runs. In user mode the verb activates and gets a position, which the design mode
    // call did without.
    site->userMode = true;
    const zm::gdi::Rect pos{0, 0, 57, 57};
    EXPECT_EQ(ctl->DoVerb(OLEIVERB_PRIMARY, site.Get(), 0, &pos), S_OK);
    EXPECT_TRUE(ctl->IsInPlaceActive());
}

TEST_F(ContainerTest, ClickInsideFiresDownUpAndClickWithPositionsInTheControl)
{
    auto keys = std::make_shared<zm::system::FakeKeyState>();
    zm::system::ScopedPort<zm::system::KeyState> port(keys);
    Activate();
    keys->Press(zm::system::Key::Ctrl);
    // The message carries no Ctrl flag, so the 2 expected below has to come from the key state
    // port. The port is read for each message: by the release Ctrl is up and Shift is down.
    Message(WM_LBUTTONDOWN, MK_LBUTTON, 15, 30);
    EXPECT_TRUE(site->captured);
    keys->Release(zm::system::Key::Ctrl);
    keys->Press(zm::system::Key::Shift);
    Message(WM_LBUTTONUP, 0, 67, 77);   // the edges count as inside
    EXPECT_FALSE(site->captured);
    // The checks below index the recorded calls, so a wrong count must stop the test here.
    ASSERT_EQ(Fired(), (std::vector<DISPID>{-605, -607, -600}));
    const auto& down = events->calls[0].args;
    ASSERT_EQ(down.size(), 4u);
    // Arguments are recorded as button, shift state, x, y; the first two are 16-bit, the positions
    // 32-bit.
    EXPECT_EQ(down[0].vt(), VT_I2);
    EXPECT_EQ(down[0].iVal(), 1);   // left button
    EXPECT_EQ(down[1].iVal(), 2);   // Ctrl
    EXPECT_EQ(down[2].vt(), VT_I4);
    EXPECT_EQ(down[2].lVal(), 5);
    EXPECT_EQ(down[3].lVal(), 10);
    const auto& up = events->calls[1].args;
    EXPECT_EQ(up[1].iVal(), 1);   // Shift
    EXPECT_EQ(up[2].lVal(), 57);
    EXPECT_TRUE(events->calls[2].args.empty());
}

struct ButtonCase {
    const char* name;
    UINT down, up;
    std::int16_t button;
    std::vector<DISPID> fired;
};

class Buttons : public ContainerTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, ReleaseOutsideTheControlFiresNoClick)
{
    Activate();
    // The key flags are 0, so the button number must come from the message itself.
    Message(GetParam().down, 0, 12, 22);
    Message(GetParam().up, 0, 200, 300);
    EXPECT_EQ(Fired(), GetParam().fired);
    EXPECT_EQ(events->calls[0].args[0].iVal(), GetParam().button);
    // Capture brings the release in from outside, and its position is not clamped to the control:
    // 200 - 10 = 190, well past the width of 57.
    EXPECT_EQ(events->calls[1].args[2].lVal(), 190);
}

INSTANTIATE_TEST_SUITE_P(Mouse, Buttons,
                         ::testing::Values(ButtonCase{"Left", WM_LBUTTONDOWN, WM_LBUTTONUP, 1, {-605, -607}},
                                           ButtonCase{"Right", WM_RBUTTONDOWN, WM_RBUTTONUP, 2, {-605, -607}},
                                           ButtonCase{"Middle", WM_MBUTTONDOWN, WM_MBUTTONUP, 4, {-605, -607}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContainerTest, MouseMoveReportsTheButtonsHeld)
{
    Activate();
    Message(WM_MOUSEMOVE, MK_LBUTTON | MK_MBUTTON, 11, 21);
    ASSERT_EQ(Fired(), std::vector<DISPID>{-606});
    // Button numbers are bits that add up, left 1 and middle 4, taken here from the message's key
    // flags.
    EXPECT_EQ(events->calls[0].args[0].iVal(), 5);
    EXPECT_EQ(events->calls[0].args[2].lVal(), 1);
}

TEST_F(ContainerTest, ReleaseWithoutCaptureFiresNoMouseUp)
{
    // Not in-place active: no capture, so the button's release is never the captured one.
    ComPtr<IConnectionPoint> cp;
    // Connected by hand, because Activate would also make the control in-place active.
    ctl->FindConnectionPoint(DIID__IImpreskCtlEvents, cp.Put());
    DWORD cookie = 0;
    cp->Advise(static_cast<IDispatch*>(events.Get()), &cookie);
    Message(WM_LBUTTONDOWN, 0, 5, 5);
    Message(WM_LBUTTONUP, 0, 5, 5);
    // The click still comes, although no release event precedes it.
    EXPECT_EQ(Fired(), (std::vector<DISPID>{-605, -600}));
}

} // namespace
