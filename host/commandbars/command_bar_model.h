// The data behind the host's command bars: what the COM views of command_bar_set.cpp
// show and what command_bar_store.cpp keeps between runs.
#pragma once

#include "host/commandbars/command_bar_button_events.h"
#include "host/commandbars/command_bar_combo_box_events.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zm::host {

struct BarData;

struct ControlData {
    std::int32_t type = 1;
    bool beginGroup = false;
    std::u16string caption, tag, onAction, parameter;
    std::int32_t width = 0;          // 0: the host's default
    bool enabled = true;
    // Buttons.
    std::int32_t style = 0;
    std::int32_t faceId = 0;
    ByteArray face;                  // the pasted face; empty when none
    std::int32_t state = 0;
    // Combo boxes.
    std::vector<std::u16string> items;
    std::u16string text;
    // Popups: the bar of items.
    std::shared_ptr<BarData> popupBar;

    bool deleted = false;
    std::weak_ptr<BarData> parent;
    // Event sinks of this run (not kept).
    std::map<std::uint32_t, ComPtr<ICommandBarButtonEvents>> clickSinks;
    std::map<std::uint32_t, ComPtr<ICommandBarComboBoxEvents>> changeSinks;
};
using ControlPtr = std::shared_ptr<ControlData>;

struct BarData {
    std::u16string name;
    bool builtin = false;
    bool isPopup = false;            // the item bar of a popup control
    std::int32_t position = 4, rowIndex = 0, top = 0, left = 0;
    bool visible = true;
    std::vector<ControlPtr> controls;
    bool deleted = false;
};
using BarPtr = std::shared_ptr<BarData>;

struct CommandBarsData {
    std::vector<BarPtr> bars;
    std::int32_t nextCustom = 1;
    std::uint32_t nextCookie = 1;
};

} // namespace zm::host
