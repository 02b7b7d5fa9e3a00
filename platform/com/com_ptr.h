// ComPtr: one counted reference to a COM object; copying adds a reference, moving hands it on.
#pragma once

#include "platform/com/unknown.h"

#include <cstddef>
#include <utility>

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p (AddRef).
    explicit ComPtr(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }
    ComPtr(const ComPtr& o) : m_p(o.m_p) { if (m_p) m_p->AddRef(); }
    ComPtr(ComPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <typename U>
    ComPtr(const ComPtr<U>& o) : m_p(o.Get()) { if (m_p) m_p->AddRef(); }
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& o) { ComPtr(o).Swap(*this); return *this; }
    ComPtr& operator=(ComPtr&& o) noexcept { ComPtr(std::move(o)).Swap(*this); return *this; }
    ComPtr& operator=(std::nullptr_t) { Reset(); return *this; }

    // Adopts a reference the caller already owns (no AddRef).
    static ComPtr Attach(T* p) { ComPtr r; r.m_p = p; return r; }
    T* Detach() { return std::exchange(m_p, nullptr); }

    void Reset() { if (T* p = std::exchange(m_p, nullptr)) p->Release(); }
    void Swap(ComPtr& o) noexcept { std::swap(m_p, o.m_p); }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // For out-parameters: releases the current object and gives the slot.
    T** Put() { Reset(); return &m_p; }
    void** PutVoid() { Reset(); return reinterpret_cast<void**>(&m_p); }

    // QueryInterface for U (which declares `static constexpr IID iid`).
    template <typename U>
    ComPtr<U> As(HRESULT* hr = nullptr) const
    {
        ComPtr<U> r;
        HRESULT h = m_p ? m_p->QueryInterface(U::iid, r.PutVoid()) : E_POINTER;
        if (hr) *hr = h;
        return r;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.m_p == nullptr; }

private:
    T* m_p = nullptr;
};
