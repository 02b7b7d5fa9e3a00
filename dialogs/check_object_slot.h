// A public check-state object of a dialog, exchanged with its caller: get creates it on first
// use, let copies a state into it, set puts the caller's own object in its place.
#pragma once

#include "stampbook/CZm_Check.h"

#include <memory>

class CheckObjectSlot {
public:
    const std::shared_ptr<CZm_Check>& Get()
    {
        if (!m_obj)
            m_obj = std::make_shared<CZm_Check>();
        return m_obj;
    }
    void Let(const CZm_Check& value) { *Get() = value; }
    void Set(std::shared_ptr<CZm_Check> obj) { m_obj = std::move(obj); }

private:
    std::shared_ptr<CZm_Check> m_obj;
};
