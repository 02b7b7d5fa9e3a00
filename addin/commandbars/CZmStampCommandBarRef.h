// Holds one command bar of the host and finds a control on it by tag, or adds it
// with its caption, style, click routing, width and face, in one call.
#pragma once

#include "host/commandbars/command_bar.h"
#include "host/object_model/com_add_in.h"

#include <cstdint>
#include <string>

// AddControl found no control to give back after adding one.
constexpr HRESULT kErrControlIsNothing = AddinError(151);

class CZmStampCommandBarRef {
public:
    void CmmandBar(const ComPtr<zm::host::ICommandBar>& bar) { m_objCommandBar = bar; }
    ComPtr<zm::host::ICommandBar> CmmandBar() const { return m_objCommandBar; }

    // The bar's control with the tag, untouched; otherwise a new control of the type at
    // the end of the bar with every property set and its face (best effort). A new
    // control whose properties cannot be set is deleted again, so that no untagged copy
    // is left behind to pile up at every start; the failure is raised.
    ComPtr<zm::host::ICommandBarControl> AddControl(const ComPtr<zm::host::ICOMAddIn>& objAddIn,
                                                    const std::u16string& strTag, const std::u16string& strCaption,
                                                    std::int32_t nType, std::int32_t nStyle,
                                                    std::int16_t nBitmapID, std::int16_t nFaceID, bool bBeginGroup,
                                                    std::int32_t nWidth);

private:
    ComPtr<zm::host::ICommandBar> m_objCommandBar;
};
