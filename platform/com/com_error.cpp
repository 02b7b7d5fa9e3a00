/*
 * Raises failed HRESULTs as exceptions whose what() text is one UTF-8 line, while the number and
 * UTF-16 strings stay readable separately.
 */
#include "platform/com/com_error.h"

#include "platform/text/utf.h"

#include <cstdio>

namespace {

// With E_FAIL, "Automation error" and source "Stamp" the text is "Automation error (0x80004005,
// Stamp)"; an empty source leaves just the code in the brackets.
std::string WhatText(HRESULT number, const std::u16string& description, const std::u16string& source)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(number));
    std::string s = zm::text::ToUtf8(description);
    s += " (";
    s += code;
    if (!source.empty()) {
        s += ", ";
        s += zm::text::ToUtf8(source);
    }
    s += ")";
    return s;
}

} // namespace

// The base is built before the members, so WhatText reads both strings before they are moved from.
ComError::ComError(HRESULT number, std::u16string description, std::u16string source)
    : std::runtime_error(WhatText(number, description, source)),
      m_number(number), m_description(std::move(description)), m_source(std::move(source))
{
}

ComError ComError::MissingMember(const std::u16string& member, const std::u16string& source)
{
    return ComError(kErrObjectDoesNotSupportMember,
                    u"Object doesn't support this property or method: " + member, source);
}

void ThrowIfFailed(HRESULT hr, const std::u16string& source, const std::u16string& description)
{
    // Success codes other than S_OK, such as S_FALSE, pass without a throw.
    if (FAILED(hr))
        throw ComError(hr, description.empty() ? u"Automation error" : description, source);
}
