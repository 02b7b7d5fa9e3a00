// The smart-tag registration writes the recognizer and action keys only
// under Office's own smart-tag keys, and makes none of Office's keys.
#include "addin/smarttags/modZmStampSmartTag.h"

#include "tests/stampbook/user_data_folder.h"

#include "platform/registry/registry_key.h"

namespace {

// Prepares a registry with a chosen set of keys, runs the registration and then probes which keys
// exist. A case holds the keys to create first and the two results expected. The single test
// checks the parent keys as well as the add-in's own.
constexpr char16_t kSmartTag[] = u"Software\\Microsoft\\Office\\Common\\Smart Tag";

struct RegistrationCase {
    const char* name;
    std::vector<std::u16string> officeKeys;   // below the smart-tag key
    bool recognizer;
    bool action;
};

bool Exists(const std::u16string& key)
{
    RegistryKey k;
    return RegistryKey::Open(HKEY_CURRENT_USER, key, KEY_READ, k).Succeeded();
}

class SmartTagRegistration : public UserDataFolder, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(SmartTagRegistration, WritesOnlyUnderTheKeysOfficeHas)
{
    const RegistrationCase& c = GetParam();
    for (const std::u16string& key : c.officeKeys) {
        RegistryKey k;
        // An empty suffix creates the smart-tag key itself, while an empty list leaves even that
        // one missing.
        ASSERT_TRUE(RegistryKey::Create(HKEY_CURRENT_USER, std::u16string(kSmartTag) + key, KEY_WRITE, k));
    }
    RegisterSmartTag();
    const std::u16string base = kSmartTag;
    EXPECT_EQ(Exists(base + u"\\Recognizers\\Ardelix.SmartTagRecognizer"), c.recognizer);
    EXPECT_EQ(Exists(base + u"\\Actions\\Ardelix.SmartTagAction"), c.action);
    // The parent is expected exactly where the case created it; one found elsewhere would mean
    // that the registration had made it.
    EXPECT_EQ(Exists(base + u"\\Recognizers"), c.recognizer);
    EXPECT_EQ(Exists(base + u"\\Actions"), c.action);
    EXPECT_TRUE(BoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SmartTagRegistration, ::testing::Values(
    RegistrationCase{"NoOffice", {}, false, false},
    RegistrationCase{"SmartTagKeyAlone", {u""}, false, false},
    RegistrationCase{"RecognizersOnly", {u"\\Recognizers"}, true, false},
    RegistrationCase{"Both", {u"\\Recognizers", u"\\Actions"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
