// Which listed adapter stands for the saved one, and what stays saved when none does.
#include "dialogs/network_adapter_choice.h"

#include <gtest/gtest.h>

namespace {

// The number that opens an entry equals its place in the list, so a selected value of 1 below
// means wlan0 by either reading.
const std::vector<NetworkAdapterInfo> kTwo = {{0, u"eth0", u"00:11:22:33:44:55"}, {1, u"wlan0", u"66:77:88:99:AA:BB"}};

// One saved adapter against one list. selected is the place in the list, or -1 when no listed
// adapter matches; keptName and keptMac are what must be saved afterwards.
struct ChoiceCase {
    const char* name;
    std::vector<NetworkAdapterInfo> adapters;
    std::u16string savedName, savedMac;
    int selected;
    std::u16string keptName, keptMac;
};

class AdapterChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AdapterChoice, SelectsTheSavedAdapterOrKeepsItSaved)
{
    const ChoiceCase& c = GetParam();
    auto choice = NetworkAdapterChoice::Of(c.adapters, c.savedName, c.savedMac);
    ASSERT_EQ(choice.items.size(), c.adapters.size());
    // The items follow the adapters' order, since selected is an index into both lists.
    for (std::size_t i = 0; i < c.adapters.size(); ++i)
        EXPECT_EQ(choice.items[i], c.adapters[i].MACAddress + u" " + c.adapters[i].Name);
    EXPECT_EQ(choice.selected, c.selected);
    EXPECT_EQ(choice.name, c.keptName);
    EXPECT_EQ(choice.mac, c.keptMac);
}

// The name alone decides, and its case counts. For eth0 saved with the address ending in 01 the
// entry at 0 is selected and its listed address replaces the saved one. Of two adapters with one
// name the later wins, so place 1 and address B.
INSTANTIATE_TEST_SUITE_P(Cases, AdapterChoice, ::testing::Values(
    ChoiceCase{"SavedIsListed", kTwo, u"wlan0", u"66:77:88:99:AA:BB", 1, u"wlan0", u"66:77:88:99:AA:BB"},
    ChoiceCase{"ListedWithANewAddress", kTwo, u"eth0", u"00:00:00:00:00:01", 0, u"eth0", u"00:11:22:33:44:55"},
    ChoiceCase{"SavedIsDownAndKept", kTwo, u"eth1", u"DE:AD:BE:EF:00:01", -1, u"eth1", u"DE:AD:BE:EF:00:01"},
    ChoiceCase{"NoAdapterAtAllKeepsIt", {}, u"eth0", u"00:11:22:33:44:55", -1, u"eth0", u"00:11:22:33:44:55"},
    ChoiceCase{"NothingSavedSelectsNothing", kTwo, u"", u"", -1, u"", u""},
    ChoiceCase{"NameCaseMatters", kTwo, u"ETH0", u"x", -1, u"ETH0", u"x"},
    ChoiceCase{"TheLastOfTwoSameNames", {{0, u"eth0", u"A"}, {1, u"eth0", u"B"}}, u"eth0", u"", 1, u"eth0", u"B"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
