// A world for dialog tests: the add-in object of ZmStampTest connected to an in-memory host
// with bars of its own, over the host operation object a test chooses, and the scripted user
// as the forms' display. The dialogs only ask the operation object about the host.
#pragma once

#include "tests/addin/host_ope.h"
#include "tests/addin/zm_stamp_fixture.h"

#include "host/commandbars/command_bar_set.h"
#include "host/memory/memory_application.h"
#include "platform/ui/forms/scripted_user.h"
#include "tests/addin/commandbars/fake_com_add_in.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class HostedStampTest : public ZmStampTest {
protected:
    static std::unique_ptr<IZmStampOpe> OpeOf(zm::host::HostKind kind) { return zmtest::MakeHostOpe(kind); }

    void Connect(std::unique_ptr<IZmStampOpe> ope)
    {
        m_ope = std::move(ope);
        auto state = std::make_shared<zm::host::memory::HostState>();
        m_bars = zm::host::CommandBarSet::Create(zm::host::HostKind::Word);
        state->commandBars = m_bars->CommandBars();
        m_stamp->Connection(zm::host::memory::MakeMemoryApplication(state),
                            zm::host::MakeHostObject<FakeComAddIn>(), m_ope.get());
        m_seenBoxes = m_boxes->Shown().size();
    }
    void Connect(zm::host::HostKind kind) { Connect(OpeOf(kind)); }

    // A test's own dialogs let the add-in object go first (RemoveForm), then call this.
    void TearDown() override
    {
        if (m_ope && m_stamp && m_stamp->HostApp())
            m_stamp->Disconnection(0);
        if (m_bars)
            m_bars->DisconnectSinks();
        ZmStampTest::TearDown();
    }

    // The message boxes shown since the connection.
    std::vector<std::u16string> NewBoxTexts() const
    {
        auto texts = BoxTexts();
        return {texts.begin() + std::ptrdiff_t(std::min(m_seenBoxes, texts.size())), texts.end()};
    }

    std::unique_ptr<IZmStampOpe> m_ope;
    std::shared_ptr<zm::host::CommandBarSet> m_bars;
    std::size_t m_seenBoxes = 0;
    std::shared_ptr<zm::forms::ScriptedUser> user = std::make_shared<zm::forms::ScriptedUser>();
    zm::system::ScopedPort<zm::forms::FormDisplay> display{user};
};
