// Each host operation class answers the capability members and its host's name as
// the dialogs and the busy message expect, and a member of another host's only raises
// the missing-member error in its own name.
#include "addin/hosts/CZmStampOpeExcel.h"
#include "addin/hosts/CZmStampOpePowerPoint.h"
#include "addin/hosts/CZmStampOpeWord.h"
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs two parameterised suites over the Word, Excel and PowerPoint operation classes. Each case
// carries a factory, so every test gets a fresh object, and no Setup is called on it: the members
// must answer or raise without a host application. The first suite compares the name and eight
// flags with a table, the second calls the members a class lacks and inspects the error raised.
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
    // Gathers all answers before comparing, so a mismatch shows the whole row at once and not just
    // the first wrong flag.
    std::array<bool, 8> flags{ope->IsEnabledStampProtect(),     ope->IsEnabledStampProtectRowLock(),
                              ope->IsEnabledStampVersionUp(),   ope->IsEnabledStampVersionUpProtect(),
                              ope->IsEnabledStampInline(),      ope->IsEnabledStampBehindText(),
                              ope->IsEnabledStampPosition(),    ope->IsEnabledbSmartTagStampAction()};
    EXPECT_EQ(flags, GetParam().flags);
}

// RowLock (second) and Position (seventh) are true for Excel alone, and PowerPoint has only
// BehindText (sixth). The final lambda turns the case name into the test's suffix, so names must
// be unique and made of characters GoogleTest accepts.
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

// The className text is compared with the error's Source, and each entry in members must be a key
// of the call table in the test below.
struct LackedMembersCase {
    const char* name;
    std::function<std::unique_ptr<IZmStampOpe>()> make;
    std::u16string className;
    std::vector<std::u16string> members;
};

class LackedMembers : public ::testing::TestWithParam<LackedMembersCase> {};

TEST_P(LackedMembers, RaiseTheMissingMemberErrorInTheClassesOwnName)
{
    // Maps a member's name to a call of it, so cases can list members as plain text. An unknown
    // name makes at() throw std::out_of_range, which the ComError handler does not catch, so a
    // misspelt entry fails the test.
    const std::map<std::u16string, std::function<void(IZmStampOpe&)>> calls{
        {u"DoStampNew", [](IZmStampOpe& o) { o.DoStampNew(u"seal.png", u"key"); }},
        {u"DoStampOld", [](IZmStampOpe& o) { o.DoStampOld(u"seal.png", u"key"); }},
        {u"DoEraseStampShape", [](IZmStampOpe& o) { o.DoEraseStampShape(u"key"); }},
        {u"DoEraseStampImage", [](IZmStampOpe& o) { o.DoEraseStampImage(u"key"); }},
    };
    auto ope = GetParam().make();
    for (const std::u16string& member : GetParam().members) {
        try {
            calls.at(member)(*ope);
            // Reached only if the member returned normally. The failure is noted without leaving
            // the loop, so the remaining members are still tried.
            ADD_FAILURE() << "no error raised";
        } catch (const ComError& e) {
            EXPECT_EQ(e.Number(), kErrObjectDoesNotSupportMember);
            // The description only has to contain the member's name, so its wording may change,
            // while the number and source must match exactly.
            EXPECT_NE(e.Description().find(member), std::u16string::npos);
            EXPECT_EQ(e.Source(), GetParam().className);
        }
    }
}

// Word and PowerPoint lack the same three members, and Excel lacks only DoEraseStampImage, which
// neither of the other lists names.
INSTANTIATE_TEST_SUITE_P(
    Hosts, LackedMembers,
    ::testing::Values(
        LackedMembersCase{"Word", [] { return std::make_unique<CZmStampOpeWord>(); }, u"CZmStampOpeWord",
                          {u"DoStampNew", u"DoStampOld", u"DoEraseStampShape"}},
        LackedMembersCase{"Excel", [] { return std::make_unique<CZmStampOpeExcel>(); }, u"CZmStampOpeExcel",
                          {u"DoEraseStampImage"}},
        LackedMembersCase{"PowerPoint", [] { return std::make_unique<CZmStampOpePowerPoint>(); },
                          u"CZmStampOpePowerPoint", {u"DoStampNew", u"DoStampOld", u"DoEraseStampShape"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
