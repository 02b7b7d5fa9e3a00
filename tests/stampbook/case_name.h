// Names the cases of a table after their `what` text, so that a failing case
// says which one it is.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ' || c == '-')
                c = '_';
        return name;
    }
};
