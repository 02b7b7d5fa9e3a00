/*
 * Builds the adapter list's texts and finds the saved adapter by name alone, so a changed address
 * still matches.
 */
#include "dialogs/network_adapter_choice.h"

NetworkAdapterChoice NetworkAdapterChoice::Of(const std::vector<NetworkAdapterInfo>& adapters,
                                              const std::u16string& savedName, const std::u16string& savedMac)
{
    NetworkAdapterChoice choice;
    choice.name = savedName;
    choice.mac = savedMac;
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        choice.items.push_back(adapters[i].MACAddress + u" " + adapters[i].Name);
        // An empty saved name matches nothing, even an unnamed adapter, so selected stays -1 and
        // the saved address is kept.
        if (!savedName.empty() && adapters[i].Name == savedName)
            choice.selected = int(i);
    }
    // The same adapter may have a new address: the listed one is taken.
    if (choice.selected >= 0)
        choice.mac = adapters[std::size_t(choice.selected)].MACAddress;
    return choice;
}
