// Whether a key is held down now. Without windows no key is; the window layer puts its own
// port in place, and tests a FakeKeyState.
#pragma once

#include <memory>
#include <mutex>
#include <set>

namespace zm::system {

enum class Key { Shift, Ctrl, Alt, Tab, Enter };

class KeyState {
public:
    virtual ~KeyState() = default;
    virtual bool IsDown(Key key) const = 0;

    static std::shared_ptr<KeyState> Current();
    static std::shared_ptr<KeyState> SetCurrent(std::shared_ptr<KeyState> keys);
};

class FakeKeyState : public KeyState {
public:
    FakeKeyState() = default;
    explicit FakeKeyState(std::set<Key> down) : m_down(std::move(down)) {}
    bool IsDown(Key key) const override
    {
        std::lock_guard lock(m_mutex);
        return m_down.count(key) != 0;
    }
    void Press(Key key)
    {
        std::lock_guard lock(m_mutex);
        m_down.insert(key);
    }
    void Release(Key key)
    {
        std::lock_guard lock(m_mutex);
        m_down.erase(key);
    }

private:
    mutable std::mutex m_mutex;
    std::set<Key> m_down;
};

} // namespace zm::system
