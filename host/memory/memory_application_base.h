// What the three in-memory applications share: the members of IHostApplication.
#pragma once

#include "host/memory/memory_model.h"
#include "host/object_model/host_object_impl.h"

namespace zm::host::memory {

// Command bars for an application whose state has none: empty, kept nowhere.
ComPtr<ICommandBars> FallbackCommandBars(HostState& state);
// Hands back what the state holds, which may be null; unlike the bars above, nothing is created.
ComPtr<ICOMAddIns> FallbackComAddIns(HostState& state);

// Interface is the application interface of one host kind. The members read the shared state at
// each call, so a change made there shows at once.
template <typename Interface>
class MemoryApplicationBase : public HostObject<Interface> {
public:
    explicit MemoryApplicationBase(HostStatePtr state) : m_state(std::move(state)) {}

    std::u16string TypeName() override { return u"Application"; }
    std::u16string Name() override
    {
        Enter("Name");
        switch (m_state->kind) {
        case HostKind::Word: return u"Microsoft Word";
        case HostKind::Excel: return u"Microsoft Excel";
        case HostKind::PowerPoint: return u"Microsoft PowerPoint";
        }
        return {};
    }
    std::u16string Version() override { Enter("Version"); return m_state->version; }
    bool Visible() override { Enter("Visible"); return m_state->visible; }
    ComPtr<ICommandBars> CommandBars() override
    {
        Enter("CommandBars");
        return FallbackCommandBars(*m_state);
    }
    ComPtr<ICOMAddIns> COMAddIns() override
    {
        Enter("COMAddIns");
        return FallbackComAddIns(*m_state);
    }
    // Does not go through Enter, so it leaves no entry in the log and cannot be made to fail.
    HostKind Kind() override { return m_state->kind; }

protected:
    // The prefix is the same for each kind: a fault on "Application.Name" works in Word, Excel and
    // PowerPoint alike.
    void Enter(const char* member) { m_state->log->Enter(std::string("Application.") + member); }
    HostStatePtr m_state;
};

} // namespace zm::host::memory
