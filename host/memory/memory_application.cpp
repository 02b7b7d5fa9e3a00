/*
 * Picks the in-memory application for the state's host kind and supplies the collections that the
 * applications share.
 */
#include "host/memory/memory_application.h"

#include "host/commandbars/command_bar_set.h"
#include "host/memory/memory_application_base.h"

namespace zm::host::memory {

ComPtr<IHostApplication> MakeMemoryApplication(HostStatePtr state)
{
    switch (state->kind) {
    case HostKind::Word: return MakeMemoryWordApplication(std::move(state));
    case HostKind::Excel: return MakeMemoryExcelApplication(std::move(state));
    case HostKind::PowerPoint: return MakeMemoryPowerPointApplication(std::move(state));
    }
    return {};
}

ComPtr<ICommandBars> FallbackCommandBars(HostState& state)
{
    // Made on first use and stored in the state, so later calls return the same set.
    if (!state.commandBars)
        state.commandBars = CommandBarSet::Create(state.kind)->CommandBars();
    return state.commandBars;
}

// Makes no substitute: a state without add-ins yields null.
ComPtr<ICOMAddIns> FallbackComAddIns(HostState& state)
{
    return state.comAddIns;
}

} // namespace zm::host::memory
