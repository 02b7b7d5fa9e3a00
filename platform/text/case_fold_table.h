// The BMP's simple case folding as a table made at build time (generator/): every code unit
// from 0x80 that folds to another, in ascending order. ASCII folds without it.
#pragma once

#include <cstddef>

namespace zm::text {

struct CaseFoldPair {
    char16_t from;
    char16_t to;
};

extern const CaseFoldPair kCaseFoldPairs[];
extern const std::size_t kCaseFoldPairCount;

} // namespace zm::text
