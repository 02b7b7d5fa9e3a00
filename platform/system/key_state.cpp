/*
 * Answers that no key is down until SetCurrent puts another KeyState in place; after
 * SetCurrent(nullptr) the next Current() builds a fresh NoKeyboard.
 */
#include "platform/system/key_state.h"

#include "platform/system/current_port.h"

namespace zm::system {

namespace {

class NoKeyboard : public KeyState {
public:
    bool IsDown(Key) const override { return false; }
};

CurrentPort<KeyState>& Port()
{
    // Built at the first call, so Current() also works during another file's static
    // initialisation.
    static CurrentPort<KeyState> port([]() -> std::shared_ptr<KeyState> { return std::make_shared<NoKeyboard>(); });
    return port;
}

} // namespace

std::shared_ptr<KeyState> KeyState::Current() { return Port().Get(); }
std::shared_ptr<KeyState> KeyState::SetCurrent(std::shared_ptr<KeyState> keys) { return Port().Set(std::move(keys)); }

} // namespace zm::system
