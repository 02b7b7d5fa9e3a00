// A check-box state as the dialogs hand it to their callers: 0 unchecked,
// 1 checked; any other number is kept as set and reads as not checked.
#pragma once

#include <cstdint>

class CZm_Check {
public:
    void value(std::int16_t nValue) { m_nValue = nValue; }
    std::int16_t value() const { return m_nValue; }
    void Bool(bool bCheck) { m_nValue = bCheck ? 1 : 0; }
    bool Bool() const { return m_nValue == 1; }

private:
    std::int16_t m_nValue = 0;
};
