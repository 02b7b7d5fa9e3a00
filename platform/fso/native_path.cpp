/*
 * Swaps the folder separators of a path between the system's form and the operating system's.
 * NativePath takes the swap from DisplayPath and adds only the step to UTF-8.
 */
#include "platform/fso/native_path.h"

#include "platform/text/utf.h"

#include <algorithm>

namespace zm::fso {

std::string NativePath(std::u16string_view systemPath)
{
    return zm::text::ToUtf8(DisplayPath(systemPath));
}

std::u16string SystemPath(std::string_view nativePath)
{
    std::u16string p = zm::text::FromUtf8(nativePath);
    std::replace(p.begin(), p.end(), u'/', u'\\');
    return p;
}

std::u16string DisplayPath(std::u16string_view systemPath)
{
    std::u16string p(systemPath);
    std::replace(p.begin(), p.end(), u'\\', u'/');
    return p;
}

} // namespace zm::fso
