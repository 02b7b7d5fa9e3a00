// The network adapters that have a hardware address, as the adapter query gives them: index,
// name, MAC address ("00-1A-2B-3C-4D-5E") and maker. An adapter with no device behind it
// (bridges, tunnels, container links) has no maker. Loopback and all-zero addresses are left out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zm::system {

struct NetworkAdapter {
    std::int16_t Index = 0;
    std::u16string Name;
    std::u16string MACAddress;
    std::optional<std::u16string> Manufacturer;
    bool operator==(const NetworkAdapter&) const = default;
};

class NetworkAdapters {
public:
    virtual ~NetworkAdapters() = default;
    // In the order of their index; nullopt when the adapters cannot be listed at all.
    virtual std::optional<std::vector<NetworkAdapter>> List() const = 0;

    static std::shared_ptr<NetworkAdapters> Current();
    static std::shared_ptr<NetworkAdapters> SetCurrent(std::shared_ptr<NetworkAdapters> adapters);
};

// The kernel's view under a folder laid out as /sys/class/net (one folder per interface with
// "ifindex", "address" and, for hardware, "device/driver"); the real port reads /sys/class/net.
class SysfsNetworkAdapters : public NetworkAdapters {
public:
    explicit SysfsNetworkAdapters(std::string root = "/sys/class/net") : m_root(std::move(root)) {}
    std::optional<std::vector<NetworkAdapter>> List() const override;

private:
    std::string m_root;
};

class FakeNetworkAdapters : public NetworkAdapters {
public:
    std::optional<std::vector<NetworkAdapter>> adapters = std::vector<NetworkAdapter>{};
    std::optional<std::vector<NetworkAdapter>> List() const override { return adapters; }
};

} // namespace zm::system
