// UTF-16 <-> UTF-8 at the operating-system boundary (paths, fontconfig, terminals).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zm::text {

// Lone surrogates become U+FFFD; never throws.
std::string ToUtf8(std::u16string_view s);
// Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view s);
// nullopt when s is not valid UTF-8.
std::optional<std::u16string> FromUtf8Strict(std::string_view s);

// The first maxUnits code units of s, one fewer when the cut would split a surrogate pair:
// limits counted in code units never leave half a character behind.
std::u16string_view CutWhole(std::u16string_view s, std::size_t maxUnits);

} // namespace zm::text
