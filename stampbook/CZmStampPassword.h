// A value in its three stored forms, kept in step: the plain text, the
// PasswordCode (the value wrapped in the date and time of coding, every code
// unit substituted) and the NumberCode (the PasswordCode as decimal groups).
//
// This is keyless obfuscation, not protection: anyone with this file decodes
// every stored form. Stamp data files and documents hold these forms, so the
// substitution is a stored format and never changes. A decoded value is a
// secret: never log it, show it or put it into an error text.
#pragma once

#include <string>

class CZmStampPassword {
public:
    void Password(const std::u16string& strPassword);
    const std::u16string& Password() const { return m_strPassword; }
    // Stores the code first; a code of fewer than twelve code units raises
    // E_INVALIDARG and keeps the other two forms.
    void PasswordCode(const std::u16string& strPasswordCode);
    const std::u16string& PasswordCode() const { return m_strPasswordCode; }
    // Stores the digits first; a group that is no number or lies outside
    // -32768 to 65535 raises its conversion error and keeps the other forms.
    void NumberCode(const std::u16string& strNumberCode);
    const std::u16string& NumberCode() const { return m_strNumberCode; }

private:
    std::u16string m_strPassword;
    std::u16string m_strPasswordCode;
    std::u16string m_strNumberCode;
};
