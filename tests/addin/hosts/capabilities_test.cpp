// Each host operation class answers the capability members and its host's name as
// the dialogs and the busy message expect.
#include "addin/hosts/CZmStampOpeExcel.h"
#include "addin/hosts/CZmStampOpePowerPoint.h"
#include "addin/hosts/CZmStampOpeWord.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

struct CapabilityCase {
    const char* name;
    std::function<std::unique_ptr<IZmStampOpe>()> make;
    std::u16string hostName;
    // Protect, RowLock, VersionUp, VersionUpProtect, Inline, BehindText, Position, SmartTag.
    std::array<bool, 8> flags;
};

class Capabilities : public ::testing::TestWithParam<CapabilityCase> {};

TEST_P(Capabilities, AnswerTheHostsOwnFlagsAndName)
{
    auto ope = GetParam().make();
    EXPECT_EQ(ope->HostApplicationName(), GetParam().hostName);
    std::array<bool, 8> flags{ope->IsEnabledStampProtect(),     ope->IsEnabledStampProtectRowLock(),
                              ope->IsEnabledStampVersionUp(),   ope->IsEnabledStampVersionUpProtect(),
                              ope->IsEnabledStampInline(),      ope->IsEnabledStampBehindText(),
                              ope->IsEnabledStampPosition(),    ope->IsEnabledbSmartTagStampAction()};
    EXPECT_EQ(flags, GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, Capabilities,
    ::testing::Values(
        CapabilityCase{"Word", [] { return std::make_unique<CZmStampOpeWord>(); }, u"Word",
                       {true, false, true, true, true, true, false, true}},
        CapabilityCase{"Excel", [] { return std::make_unique<CZmStampOpeExcel>(); }, u"Excel",
                       {true, true, false, false, false, false, true, true}},
        CapabilityCase{"PowerPoint", [] { return std::make_unique<CZmStampOpePowerPoint>(); }, u"PowerPoint",
                       {false, false, false, false, false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
