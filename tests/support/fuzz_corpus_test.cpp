// A fuzz target's entry point over its seed corpus and over each seed cut at every tenth of
// its length, in every build: the target's own checks abort on a fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

TEST(FuzzCorpus, EverySeedAndItsCutsPass)
{
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(nullptr, nullptr);
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ++seeds;
        for (int tenth = 0; tenth <= 10; ++tenth) {
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() * tenth / 10);
            EXPECT_EQ(LLVMFuzzerTestOneInput(cut.data(), cut.size()), 0) << entry.path() << " at " << tenth;
        }
    }
    EXPECT_GT(seeds, 0);
}
