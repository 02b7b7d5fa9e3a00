// The system's font substitutes: Windows face names the seal texts and stored stamps use,
// mapped to faces installed here with the same design and metrics class.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zm::gdi {

class FontSubstitutes {
public:
    // The substitute family for a face name (compared exactly, then without regard to letter case),
    // or nullopt when the table has none.
    static std::optional<std::u16string> Lookup(std::u16string_view face);
};

} // namespace zm::gdi
