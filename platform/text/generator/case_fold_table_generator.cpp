// Writes the simple case folding of the BMP, as the ICU it is built with folds it, into a
// C++ table: the folding then needs no ICU when the program runs, and folds as before.
#include <unicode/uchar.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated at build time from ICU's simple case folding; do not edit.\n"
                      "#include \"platform/text/case_fold_table.h\"\n\n"
                      "namespace zm::text {\n\nconst CaseFoldPair kCaseFoldPairs[] = {\n");
    unsigned count = 0;
    for (UChar32 c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        // A fold out of the BMP would take two code units: such a character stays as it is.
        if (folded != c && folded <= 0xFFFF) {
            std::fprintf(out, "    {0x%04X, 0x%04X},\n", static_cast<unsigned>(c), static_cast<unsigned>(folded));
            ++count;
        }
    }
    std::fprintf(out, "};\n\nconst std::size_t kCaseFoldPairCount = %u;\n\n} // namespace zm::text\n", count);
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
