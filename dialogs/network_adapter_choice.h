// The adapter list of the user settings window's MAC-address option: the items shown and which
// one stands for the saved adapter. A saved adapter that is not listed (down, unplugged) stays
// saved, name and MAC address both, until the user picks another.
#pragma once

#include "stampbook/modZmStamp.h"

#include <string>
#include <vector>

struct NetworkAdapterChoice {
    std::vector<std::u16string> items;   // "MAC name", in the adapters' order
    int selected = -1;                   // the last adapter named as the saved one; -1 for none
    std::u16string name;                 // the adapter to keep: the listed one's, else the saved one
    std::u16string mac;

    static NetworkAdapterChoice Of(const std::vector<NetworkAdapterInfo>& adapters, const std::u16string& savedName,
                                   const std::u16string& savedMac);
};
