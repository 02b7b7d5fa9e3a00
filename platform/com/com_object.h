// ComObject<Interfaces...>: reference counting and QueryInterface for a class that
// implements the given interfaces, with aggregation. A class derives from it,
// implements the interfaces' own members and nothing of IUnknown:
//
//     class Stamp : public ComObject<IStamp, IConnectionPointContainer> { ... };
//     auto* obj = new Stamp(&g_module, outer);   // count 1, held by the creator
//
// Each interface names its IID as `static constexpr IID iid`. A query for IUnknown
// gives the first interface, one for IDispatch the first interface derived from it;
// a class with more (or a fixed query order) overrides QueryOwnInterface.
// Aggregated (outer given), the public IUnknown members delegate to the outer object
// and the outer one holds InnerUnknown(); created alone the two are the same object.
#pragma once

#include "platform/com/com_module.h"
#include "platform/com/unknown.h"

#include <atomic>
#include <tuple>
#include <type_traits>

template <typename... Interfaces>
class ComObject : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "a COM object implements at least one interface");

public:
    // module: the server module whose lock count this object holds (null for objects
    // of a program that is not a server).
    explicit ComObject(ComModule* module = nullptr, IUnknown* outer = nullptr)
        : m_inner(this), m_outer(outer), m_module(module)
    {
        if (m_module) m_module->Lock();
    }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        return m_outer ? m_outer->QueryInterface(riid, ppv) : m_inner.QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return m_outer ? m_outer->AddRef() : m_inner.AddRef(); }
    ULONG Release() override { return m_outer ? m_outer->Release() : m_inner.Release(); }

    // The non-delegating IUnknown: what a class factory hands back, and what an outer
    // object keeps when it aggregates this one.
    IUnknown* InnerUnknown() { return &m_inner; }
    bool IsAggregated() const { return m_outer != nullptr; }
    // The controlling IUnknown (the outer object when aggregated).
    IUnknown* ControllingUnknown() { return m_outer ? m_outer : FirstInterface(); }
    ComModule* ModuleOf() const { return m_module; }

protected:
    virtual ~ComObject()
    {
        if (m_module) m_module->Unlock();
    }

    // Gives this object's interface for riid without AddRef, or null.
    virtual void* QueryOwnInterface(REFIID riid)
    {
        void* found = nullptr;
        ((found == nullptr && riid == Interfaces::iid
              ? (found = static_cast<Interfaces*>(this), 0) : 0), ...);
        if (!found && riid == IID_IDispatch) {
            ((found == nullptr && std::is_base_of_v<IDispatch, Interfaces>
                  ? (found = DispatchOf(static_cast<Interfaces*>(this)), 0) : 0), ...);
        }
        return found;
    }

private:
    IUnknown* FirstInterface()
    {
        using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
        return static_cast<First*>(this);
    }
    template <typename I>
    static void* DispatchOf(I* p)
    {
        if constexpr (std::is_base_of_v<IDispatch, I>) return static_cast<IDispatch*>(p);
        else return nullptr;
    }

    class Inner : public IUnknown {
    public:
        explicit Inner(ComObject* self) : m_self(self) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override
        {
            if (!ppv) return E_POINTER;
            void* p = nullptr;
            if (riid == IID_IUnknown) p = m_self->m_outer ? static_cast<IUnknown*>(this) : m_self->FirstInterface();
            else p = m_self->QueryOwnInterface(riid);
            *ppv = p;
            if (!p) return E_NOINTERFACE;
            static_cast<IUnknown*>(p)->AddRef();
            return S_OK;
        }
        ULONG AddRef() override { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }
        ULONG Release() override
        {
            ULONG left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
            if (left == 0) delete m_self;
            return left;
        }

    private:
        ComObject* m_self;
        std::atomic<ULONG> m_refs{1};
    };

    Inner m_inner;
    IUnknown* m_outer;
    ComModule* m_module;
};
