// The sample log file name for every date pattern the settings window lists, and the refusal
// of patterns that would put a folder separator into the name.
#include "dialogs/stamp_log_file_sample.h"

#include <gtest/gtest.h>

namespace {

// 2026-12-19, as a date serial (days since 1899-12-30).
constexpr DATE kToday = 46375.0;

struct SampleCase {
    const char* name;
    std::u16string prefix, format, ext;
    bool plain;
    std::u16string expected;   // when plain
};

class LogSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(LogSample, ShowsTheNameOrWhyItIsRefused)
{
    const SampleCase& c = GetParam();
    auto sample = StampLogFileSample::Of(c.prefix, c.format, c.ext, kToday);
    EXPECT_EQ(sample.plain, c.plain);
    EXPECT_EQ(sample.name, c.plain ? c.expected : std::u16string(kStampLogFileNameRefused));
}

INSTANTIATE_TEST_SUITE_P(Patterns, LogSample, ::testing::Values(
    SampleCase{"Default", u"#ZmStamp.Log", u"yyyy.mm", u"txt", true, u"#ZmStamp.Log.2026.12.txt"},
    SampleCase{"YearMonthKanji", u"log", u"yyyy年m月", u"log", true, u"log.2026年12月.log"},
    SampleCase{"MonthOnly", u"p", u"m", u"stamp", true, u"p.12.stamp"},
    SampleCase{"SlashMonthYear", u"p", u"m/yy", u"txt", false, u""},
    SampleCase{"SlashTwoDigits", u"p", u"mm/yy", u"txt", false, u""},
    SampleCase{"SlashYearMonth", u"p", u"yyyy/m", u"log", false, u""},
    SampleCase{"BackslashInPrefix", u"a\\b", u"yyyy", u"txt", false, u""},
    SampleCase{"SlashInExtension", u"p", u"yyyy", u"t/x", false, u""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
