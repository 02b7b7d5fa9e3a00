// Through the platform's library, as the modules have it: the date names are a module that
// only a format asking for a name loads.
#include "platform/ole/var_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

bool Mapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

TEST(DateNamesModule, LoadsOnlyForAFormatThatNamesSomething)
{
    constexpr DATE kSaturday = 46375;   // 2026-12-19
    std::u16string out;
    ASSERT_EQ(VarFormatDate(kSaturday, u"yy/mm/dd", 0, 0, out), S_OK);
    EXPECT_EQ(out, u"26/12/19");
    EXPECT_FALSE(Mapped("libzmdatenames.so"));
    EXPECT_FALSE(Mapped("libicui18n"));

    ASSERT_EQ(VarFormatDate(kSaturday, u"ggge年m月d日(aaaa) mmm", 0, 0, out), S_OK);
    EXPECT_EQ(out, u"令和8年12月19日(土曜日) Dec");
    EXPECT_TRUE(Mapped("libzmdatenames.so"));
}

} // namespace
