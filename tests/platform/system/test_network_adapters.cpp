/*
 * Runs the adapter listing against an imitation sysfs tree and then against the kernel's own. The
 * fixture builds a temporary root with a net directory, one subdirectory per interface, and a
 * drivers directory beside it. Each test makes its own tree, and tear-down deletes it.
 */
#include "platform/system/network_adapters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zm::system;
namespace fs = std::filesystem;

namespace {

class SysfsTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so the template must be a writable string,
        // and m_root is taken from it afterwards.
        std::string templ = (fs::temp_directory_path() / "zm-net-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_root = templ;
        fs::create_directories(m_root / "drivers" / "e1000e");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Interface(const std::string& name, int index, const std::string& address, bool hardware)
    {
        fs::path dir = m_root / "net" / name;
        fs::create_directories(dir);
        std::ofstream(dir / "ifindex") << index << "\n";
        std::ofstream(dir / "address") << address << "\n";
        // The driver's name is carried by the target of the device/driver link; an interface
        // without it is expected to have no driver name.
        if (hardware) {
            fs::create_directories(dir / "device");
            fs::create_directory_symlink(m_root / "drivers" / "e1000e", dir / "device" / "driver");
        }
    }

    fs::path m_root;
};

// Interfaces are created in the order 1, 7, 2, 3, 9 and expected as 2, 3, 7; lo and tun0 must be
// left out.
TEST_F(SysfsTree, ListsHardwareAddressesInIndexOrder)
{
    Interface("lo", 1, "00:00:00:00:00:00", false);
    Interface("eth1", 7, "52:54:00:ab:cd:ef", true);
    Interface("eth0", 2, "00:1a:2b:3c:4d:5e", true);
    Interface("br0", 3, "02:42:ac:11:00:02", false);
    Interface("tun0", 9, "", false);

    auto adapters = SysfsNetworkAdapters((m_root / "net").string()).List();
    ASSERT_TRUE(adapters.has_value());
    EXPECT_EQ(*adapters, (std::vector<NetworkAdapter>{
        {2, u"eth0", u"00-1A-2B-3C-4D-5E", u"e1000e"},
        {3, u"br0", u"02-42-AC-11-00-02", std::nullopt},
        {7, u"eth1", u"52-54-00-AB-CD-EF", u"e1000e"}}));
}

TEST_F(SysfsTree, MissingTreeCannotBeListed)
{
    // A missing directory gives no value at all, which callers can tell from an empty list.
    EXPECT_FALSE(SysfsNetworkAdapters((m_root / "absent").string()).List().has_value());
}

TEST(NetworkAdapters, RealPortReadsTheKernelList)
{
    if (!fs::is_directory("/sys/class/net"))
        GTEST_SKIP() << "no /sys/class/net here";
    auto adapters = NetworkAdapters::Current()->List();
    ASSERT_TRUE(adapters.has_value());
    for (const NetworkAdapter& a : *adapters) {
        EXPECT_NE(a.Name, u"lo");
        // Six pairs of hex digits and five dashes make 17 characters.
        EXPECT_EQ(a.MACAddress.size(), 17u);
    }
}

} // namespace
