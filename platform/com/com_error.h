// The COM error object of the add-in side (number, description, source) and the
// exception that carries it. The control side returns HRESULTs and never throws.
#pragma once

#include "platform/com/hresult.h"

#include <stdexcept>
#include <string>

class ComError : public std::runtime_error {
public:
    ComError(HRESULT number, std::u16string description, std::u16string source = {});

    HRESULT Number() const { return m_number; }
    const std::u16string& Description() const { return m_description; }
    const std::u16string& Source() const { return m_source; }

    // The automation error a call by member name raises when the object lacks the member.
    static ComError MissingMember(const std::u16string& member, const std::u16string& source);

private:
    HRESULT m_number;
    std::u16string m_description;
    std::u16string m_source;
};

// Raises a ComError when hr failed; the description defaults to the code's text.
void ThrowIfFailed(HRESULT hr, const std::u16string& source = {},
                   const std::u16string& description = {});
