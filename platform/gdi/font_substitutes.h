// The system's font substitutes: Windows face names the seal texts and stored stamps use,
// mapped to faces installed here with the same design and metrics class. The user extends
// or overrides the built-in table with the values of HKEY_LOCAL_MACHINE's FontSubstitutes key
// ("Face" or "Face,charset" = "Installed face").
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
