// Connection and disconnection of the add-in object on the three hosts: the
// steps run in order, a failing step ends the connection with the error box,
// the flag word INVISIBLE_SKIP_BUILD makes a hidden host skip the bars, the
// installed fonts are asked once per thread, and disconnection deletes the
// stamp pictures and nothing else.
#include "tests/addin/fake_ope.h"
#include "tests/addin/zm_stamp_fixture.h"

#include "stampbook/CZm_FontNames.h"

#include "host/commandbars/command_bar.h"
#include "host/commandbars/command_bars.h"
#include "host/memory/memory_application.h"

#include <algorithm>

namespace {

using zm::host::HostKind;

// Each call starts from a new HostState, so two applications made here share no bars. A test that
// needs the bars left by an earlier connection has to pass on the same application object.
ComPtr<zm::host::IHostApplication> MemoryHost(HostKind kind)
{
    auto state = std::make_shared<zm::host::memory::HostState>();
    state->kind = kind;
    return zm::host::memory::MakeMemoryApplication(state);
}

void ClearFontNames()
{
    // Removing entry 0 until the count is 0 needs no running index that would go stale while the
    // list shrinks.
    while (g_objFontNames.Count() > 0)
        g_objFontNames.RemoveItem(0);
}

bool HasToolbar(const ComPtr<zm::host::IHostApplication>& app)
{
    const auto bars = app->CommandBars();
    // The bars are numbered from 1, so the loop includes Count() itself.
    for (std::int32_t i = 1; i <= bars->Count(); ++i)
        if (bars->Item(i)->Name() == u"Perlinde")
            return true;
    return false;
}

bool HasMenu(const ComPtr<zm::host::IHostApplication>& app)
{
    const auto bars = app->CommandBars();
    // The menu is known by its control and not by a bar's name, so it is found on whichever bar
    // the host keeps it.
    for (std::int32_t i = 1; i <= bars->Count(); ++i)
        if (bars->Item(i)->FindControl(u"#PERLINDE"))
            return true;
    return false;
}

int CountOf(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class Connection : public ZmStampTest {
protected:
    void SetUp() override
    {
        ZmStampTest::SetUp();
        // The font list is global and outlives the fixture. Names left over from an earlier test
        // on this thread would keep the connection from asking, and the checks on the count and on
        // PrepareFonts would then depend on the test order.
        ClearFontNames();
        m_control->fonts = {{u"IPAGothic", 128}, {u"DejaVu Sans", 0}};
    }
    void TearDown() override
    {
        ClearFontNames();
        ZmStampTest::TearDown();
    }
    void Connect(CZmStamp& z, HostKind kind = HostKind::Word)
    {
        // Every call replaces m_app with a host of its own, while m_ope stays the same object, so
        // its recorded calls add up over several connections. The add-in object gets the plain
        // address of m_ope, which therefore has to outlive the connection.
        m_app = MemoryHost(kind);
        z.Connection(m_app, FakeComAddIn::Create(), &m_ope);
    }

    FakeOpe m_ope;
    ComPtr<zm::host::IHostApplication> m_app;
};

class OnEveryHost : public Connection, public ::testing::WithParamInterface<HostKind> {};

TEST_P(OnEveryHost, ConnectsWithoutComplaintAndDisconnectsReleasingTheHost)
{
    CZmStamp& z = *m_stamp;
    Connect(z, GetParam());

    // The streamed text is evaluated only when the check fails, so front() is not reached with an
    // empty list.
    EXPECT_TRUE(BoxTexts().empty()) << zm::text::ToUtf8(BoxTexts().front());
    EXPECT_EQ(z.HostApp().Get(), m_app.Get());
    EXPECT_EQ(z.HostOpe(), &m_ope);
    EXPECT_EQ(g_objFontNames.Count(), 2);
    EXPECT_EQ(g_objFontNames.CharSet(u"IPAGothic"), 128);
    EXPECT_EQ(z.SharedComponents().StampEngine() != nullptr, true);
    // Visible enough: the host's visibility is not asked without the flag word.
    EXPECT_EQ(CountOf(m_ope.calls, "Visible"), 0);

    z.Disconnection(0);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(z.HostApp());
    EXPECT_FALSE(z.hostAddIn());
    EXPECT_EQ(z.HostOpe(), nullptr);
    EXPECT_EQ(z.SharedComponents().StampEngine(), nullptr);
    // The user's settings are written at disconnection.
    EXPECT_TRUE(std::filesystem::exists(m_data / "#ZmStamp.USR"));
}

// Whatever is neither Word nor Excel is named PowerPoint here. A fourth host needs a branch of its
// own, since two cases of one suite may not share a name.
INSTANTIATE_TEST_SUITE_P(Hosts, OnEveryHost, ::testing::Values(HostKind::Word, HostKind::Excel, HostKind::PowerPoint),
                         [](const auto& info) {
                             return std::string(info.param == HostKind::Word    ? "Word"
                                                : info.param == HostKind::Excel ? "Excel"
                                                                                : "PowerPoint");
                         });

// An empty optional leaves the variable unset, which is not the same as setting it to an empty
// text. visibleAsked is the exact number of Visible calls expected.
struct FlagCase {
    const char* name;
    std::optional<std::u16string> variable;
    bool hostVisible;
    int visibleAsked;
    bool barsBuilt;
};

class SkipBuildFlag : public Connection, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SkipBuildFlag, AsksTheHostsVisibilityOnlyForTheExactFlagWord)
{
    const FlagCase& c = GetParam();
    // The variable and the host's visibility have to be in place before Connect, because the
    // connection reads them while it runs.
    if (c.variable)
        m_environment->Set(u"Zelmarc_Perlinde", *c.variable);
    m_ope.visible = c.hostVisible;
    Connect(*m_stamp);
    EXPECT_EQ(CountOf(m_ope.calls, "Visible"), c.visibleAsked);
    EXPECT_EQ(HasMenu(m_app), c.barsBuilt);
    EXPECT_EQ(HasToolbar(m_app), c.barsBuilt);
    // The rest of the connection runs whatever the bars do.
    EXPECT_EQ(g_objFontNames.Count(), 2);
    EXPECT_TRUE(BoxTexts().empty());
}

// The flag counts as one word of a comma-separated list. A visible host is asked once and still
// gets its bars. The lower-case word is no match, so even the hidden host is not asked and its
// bars are built.
INSTANTIATE_TEST_SUITE_P(Cases, SkipBuildFlag, ::testing::Values(
    FlagCase{"Unset", std::nullopt, false, 0, true},
    FlagCase{"AfterAnotherWord", u"COMPAT_APPDATA,INVISIBLE_SKIP_BUILD", false, 1, false},
    FlagCase{"VisibleHost", u"INVISIBLE_SKIP_BUILD", true, 1, true},
    FlagCase{"LowerCase", u"invisible_skip_build", false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Connection, SkipBuildToolbarBuildsTheMenuAlone)
{
    // The settings file must exist before Connect, which reads it on the way to the bars.
    Write(Data() / "#ZmStamp.USR", "SkipBuildToolbar=True\r\n");
    Connect(*m_stamp);
    EXPECT_TRUE(HasMenu(m_app));
    EXPECT_FALSE(HasToolbar(m_app));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Connection, BarsStayAtHostShutdownAndGoWhenTheUserUnloads)
{
    Connect(*m_stamp);
    m_stamp->Disconnection(0);
    EXPECT_TRUE(HasMenu(m_app));
    EXPECT_TRUE(HasToolbar(m_app));
    // The second add-in object joins the same host, so it is the bars left by Disconnection(0)
    // that Disconnection(1) has to remove.
    const auto app = m_app;
    ComPtr<CZmStamp> second = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, Factories()));
    second->Connection(app, FakeComAddIn::Create(), &m_ope);
    second->Disconnection(1);
    EXPECT_FALSE(HasMenu(app));
    EXPECT_FALSE(HasToolbar(app));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Connection, ASecondConnectionOnTheThreadDoesNotAskForTheFontsAgain)
{
    Connect(*m_stamp);
    m_stamp->Disconnection(0);
    ComPtr<CZmStamp> second = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, Factories()));
    Connect(*second);
    // The count covers both connections, because both add-in objects use the fixture's one
    // control.
    EXPECT_EQ(CountOf(m_control->calls, "PrepareFonts"), 1);
    EXPECT_EQ(g_objFontNames.Count(), 2);
    second->Disconnection(0);
}

TEST_F(Connection, AFailingStepEndsTheConnectionInTheErrorBox)
{
    // Had the index been read, the selected stamp would be "A"; the check for "*" below relies on
    // this difference.
    Write(Data() / "#ZmStamp.IDX", "SelectStamp=A\r\n@Stamp=A,e1\r\n");
    // A shared form whose seal control could not be made: the font step fails.
    CZmStamp::Factories f = Factories();
    f.makeSharedComponents = [] {
        return std::make_unique<frmSharedComponents>(ComPtr<IImpreskCtl>(),
                                                     [] { return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>()); });
    };
    ComPtr<CZmStamp> z = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, f));
    Connect(*z);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find(u"CZmStamp.Connection"), std::u16string::npos) << zm::text::ToUtf8(BoxTexts()[0]);
    // The steps after the failing one did not run: the stamp index is not read.
    EXPECT_EQ(z->StampBook().SelectStamp(), u"*");
    // The operation object was stored before the failing step, so a connection that broke off
    // still has something to release.
    EXPECT_EQ(z->HostOpe(), &m_ope);
    z->Disconnection(0);
}

TEST_F(Connection, DisconnectionDeletesTheStampPicturesOfTheStampFolderOnly)
{
    Connect(*m_stamp);
    const std::filesystem::path folder = Data();
    // The first two names begin with "%ZmStamp." and must go. The third lacks the dot after the
    // prefix and the fourth lacks the prefix, so both stay.
    for (const char* name : {"%ZmStamp.rad1A2B3.BMP", "%ZmStamp.rad00001.WMF", "%ZmStampNoDot.BMP", "other.PNG"})
        Write(folder / name, "x");
    std::filesystem::create_directories(folder / "sub");
    // This name would match, but it lies one level down: the deletion does not enter subfolders.
    Write(folder / "sub" / "%ZmStamp.rad00002.PNG", "x");

    m_stamp->Disconnection(1);

    EXPECT_FALSE(std::filesystem::exists(folder / "%ZmStamp.rad1A2B3.BMP"));
    EXPECT_FALSE(std::filesystem::exists(folder / "%ZmStamp.rad00001.WMF"));
    EXPECT_TRUE(std::filesystem::exists(folder / "%ZmStampNoDot.BMP"));
    EXPECT_TRUE(std::filesystem::exists(folder / "other.PNG"));
    EXPECT_TRUE(std::filesystem::exists(folder / "sub" / "%ZmStamp.rad00002.PNG"));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Connection, DisconnectionWithoutPicturesOrConnectionPassesEveryStepSilently)
{
    // Both unload reasons run on an object that was never connected, one after the other, so each
    // step has to cope with an absent host and with being repeated.
    m_stamp->Disconnection(0);
    m_stamp->Disconnection(1);
    EXPECT_TRUE(BoxTexts().empty());
}

} // namespace
