// The stream loader's fuzz entry point over a corpus of damaged streams, so that the checks run
// in every build: saved streams of real controls cut at every length, with bytes flipped, with
// their length fields and variant types replaced, and the seeds kept in tests/data.
#include "stream_load_fuzz.h"

#include "control/ImpreskCtl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Feeds damaged copies of saved control streams to the loader. SavedStream makes the two undamaged
// ones, one of a default control and one with texts, a width and a font set, and StreamCorpus
// saves both anew for each test. LoadOnce is the single way in. Nothing is asserted about the
// outcome of a load, so a damaged stream fails a test by a crash or by an exception that gets out.
ByteArray SavedStream(bool rich)
{
    auto ctl = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    if (rich) {
        ctl->put_StampCaption(u"株式会社;総務:部");
        ctl->put_WatermarkText(u"");
        ctl->put_StampWidth(2222);
        FontDesc desc;
        desc.name = u"IPAMincho";
        desc.italic = true;
        ctl->putref_StampNameFont2(CreateStdFont(desc).As<IFontDisp>().Get());
    }
    ComPtr<IStream> stream = CreateMemoryStream();
    EXPECT_EQ(ctl->Save(stream.Get(), true), S_OK);
    ByteArray bytes;
    GetStreamBytes(stream.Get(), bytes);
    return bytes;
}

void LoadOnce(const ByteArray& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

struct StreamCorpus : ::testing::Test {
    // The order matters: index 1 is the stream with the texts and the font.
    std::vector<ByteArray> seeds = {SavedStream(false), SavedStream(true)};
};

TEST_F(StreamCorpus, EveryPrefixOfASavedStream)
{
    for (const ByteArray& seed : seeds)
        for (std::size_t n = 0; n <= seed.size(); ++n) LoadOnce(ByteArray(seed.begin(), seed.begin() + n));
}

TEST_F(StreamCorpus, FlippedBytesAndReplacedWords)
{
    // The fixed seed, with plain % instead of a library distribution, gives the same sequence of
    // numbers on every platform, so a failing round can be repeated.
    std::mt19937 random(20261218);
    const std::uint32_t words[] = {0, 1, 2, 3, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE};
    for (const ByteArray& seed : seeds) {
        for (int round = 0; round < 3000; ++round) {
            ByteArray b = seed;
            const int edits = 1 + int(random() % 4);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = random() % b.size();
                if (random() % 2 == 0) {
                    b[at] ^= std::uint8_t(1u << (random() % 8));
                } else {
                    const std::uint32_t w = words[random() % std::size(words)];
                    // Least significant byte first, and cut off at the end of the stream: at size
                    // - 2 only two bytes are written.
                    for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = std::uint8_t(w >> (8 * i));
                }
            }
            LoadOnce(b);
        }
    }
}

TEST_F(StreamCorpus, EveryVariantTypeAtEveryValue)
{
    const ByteArray& seed = seeds[1];
    // Puts the little-endian values 0 to 79 over the two bytes at offsets 12, 19, 26 and so on,
    // whatever they held.
    for (std::size_t at = 12; at + 1 < seed.size(); at += 7) {
        for (std::uint16_t vt = 0; vt < 80; ++vt) {
            ByteArray b = seed;
            b[at] = std::uint8_t(vt);
            b[at + 1] = 0;
            LoadOnce(b);
        }
    }
}

TEST(StreamCorpusSeeds, KeptSeedsLoad)
{
    const std::filesystem::path folder = std::filesystem::path(IMPRESK_TEST_DATA) / "control" / "stream_corpus";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const ByteArray bytes{std::istreambuf_iterator<char>(in), {}};
        LoadOnce(bytes);
        ++count;
    }
    // Keeps an empty folder from passing as success.
    EXPECT_GT(count, 0);
}

} // namespace
