// Numeric constants of the hosts' object models that pass between add-in and host.
#pragma once

#include <cstdint>

namespace zm::host {

// Office tri-state (MsoTriState).
constexpr std::int32_t msoTrue = -1;
constexpr std::int32_t msoFalse = 0;

// Shape z-order commands (MsoZOrderCmd).
enum ZOrderCmd : std::int32_t {
    msoBringToFront = 0,
    msoSendToBack = 1,
    msoBringForward = 2,
    msoSendBackward = 3,
    msoBringInFrontOfText = 4,
    msoSendBehindText = 5,
};

// Document property types (MsoDocProperties).
enum DocPropertyType : std::int32_t {
    msoPropertyTypeNumber = 1,
    msoPropertyTypeBoolean = 2,
    msoPropertyTypeDate = 3,
    msoPropertyTypeString = 4,
    msoPropertyTypeFloat = 5,
};

// Word protection types (WdProtectionType).
enum WdProtectionType : std::int32_t {
    wdNoProtection = -1,
    wdAllowOnlyRevisions = 0,
    wdAllowOnlyComments = 1,
    wdAllowOnlyFormFields = 2,
    wdAllowOnlyReading = 3,
};

// Word selection movement units (WdUnits) and extend modes (WdMovementType).
enum WdUnits : std::int32_t { wdCharacter = 1, wdWord = 2, wdLine = 5, wdStory = 6 };
enum WdMovementType : std::int32_t { wdMove = 0, wdExtend = 1 };

// Command bar control types (MsoControlType).
enum MsoControlType : std::int32_t {
    msoControlButton = 1,
    msoControlComboBox = 4,
    msoControlPopup = 10,
};

// Button styles (MsoButtonStyle) and states (MsoButtonState).
enum MsoButtonStyle : std::int32_t {
    msoButtonAutomatic = 0,
    msoButtonIcon = 1,
    msoButtonCaption = 2,
    msoButtonIconAndCaption = 3,
};
enum MsoButtonState : std::int32_t { msoButtonUp = 0, msoButtonDown = -1 };

// Command bar positions (MsoBarPosition).
enum MsoBarPosition : std::int32_t {
    msoBarLeft = 0,
    msoBarTop = 1,
    msoBarRight = 2,
    msoBarBottom = 3,
    msoBarFloating = 4,
    msoBarPopup = 5,
    msoBarMenuBar = 6,
};

} // namespace zm::host
