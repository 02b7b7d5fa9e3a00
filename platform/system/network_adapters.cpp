/*
 * Builds the adapter list from a sysfs-style folder, afresh at each List() call. Each interface
 * folder gives its address and ifindex lines; MacAddress checks and rewrites the address, and an
 * entry with an unusable address or index is skipped without failing the list. Only a root that
 * cannot be opened gives nullopt, so an empty list means that no entry qualified.
 */
#include "platform/system/network_adapters.h"

#include "platform/system/current_port.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace zm::system {

namespace {

std::optional<std::string> FirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    return line;
}

// "00:1a:2b:3c:4d:5e" to "00-1A-2B-3C-4D-5E"; nullopt for anything else or all zeros.
std::optional<std::u16string> MacAddress(const std::string& address)
{
    // Six pairs and five separators: 6 * 2 + 5 = 17 characters.
    if (address.size() != 17)
        return std::nullopt;
    std::u16string mac;
    bool allZero = true;
    for (std::size_t i = 0; i < address.size(); ++i) {
        char c = address[i];
        // Positions 2, 5, 8, 11 and 14 hold the separators.
        if (i % 3 == 2) {
            if (c != ':')
                return std::nullopt;
            mac += u'-';
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        allZero = allZero && c == '0';
        mac += static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Loopback reports 00:00:00:00:00:00 and drops out here.
    if (allZero)
        return std::nullopt;
    return mac;
}

CurrentPort<NetworkAdapters>& Port()
{
    static CurrentPort<NetworkAdapters> port(
        []() -> std::shared_ptr<NetworkAdapters> { return std::make_shared<SysfsNetworkAdapters>(); });
    return port;
}

} // namespace

std::optional<std::vector<NetworkAdapter>> SysfsNetworkAdapters::List() const
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(m_root, ec);
    if (ec)
        return std::nullopt;
    std::vector<NetworkAdapter> adapters;
    for (const fs::directory_entry& entry : it) {
        const fs::path dir = entry.path();
        auto address = FirstLine(dir / "address");
        auto index = FirstLine(dir / "ifindex");
        if (!address || !index)
            continue;
        auto mac = MacAddress(*address);
        if (!mac)
            continue;
        int number = 0;
        try {
            // stoi throws on a line that starts with no number or one too big for int; either
            // skips this entry alone.
            number = std::stoi(*index);
        } catch (...) {
            continue;
        }
        // Index is 16 bits wide, and 32768 would turn negative in the cast below.
        if (number < 0 || number > 32767)
            continue;
        NetworkAdapter adapter;
        adapter.Index = static_cast<std::int16_t>(number);
        adapter.Name = zm::text::FromUtf8(dir.filename().string());
        adapter.MACAddress = *mac;
        // The last part of the link's target names the driver: a target ending in drivers/e1000e
        // gives e1000e. Without such a link ec is set and Manufacturer stays nullopt, but the
        // adapter is still listed.
        fs::path driver = fs::read_symlink(dir / "device" / "driver", ec);
        if (!ec && !driver.filename().empty())
            adapter.Manufacturer = zm::text::FromUtf8(driver.filename().string());
        adapters.push_back(std::move(adapter));
    }
    // Directory iteration promises no order, and callers are promised index order.
    std::sort(adapters.begin(), adapters.end(),
              [](const NetworkAdapter& a, const NetworkAdapter& b) { return a.Index < b.Index; });
    return adapters;
}

std::shared_ptr<NetworkAdapters> NetworkAdapters::Current() { return Port().Get(); }
std::shared_ptr<NetworkAdapters> NetworkAdapters::SetCurrent(std::shared_ptr<NetworkAdapters> adapters)
{
    return Port().Set(std::move(adapters));
}

} // namespace zm::system
