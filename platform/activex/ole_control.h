// IOleControl and IOleControlSite: what a control and its site tell each other beyond
// embedding: ambient changes, event freezing, unit conversion and the property frame.
#pragma once

#include "platform/activex/ole_types.h"
#include "platform/com/unknown.h"

#include <cstdint>

// {B196B288-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IOleControl = MakeGuid(0xB196B288, 0xBAB4, 0x101A,
                                         {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});
// {B196B289-BAB4-101A-B69C-00AA00341D07}
constexpr IID IID_IOleControlSite = MakeGuid(0xB196B289, 0xBAB4, 0x101A,
                                             {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07});

// TransformCoords flags.
constexpr std::uint32_t XFORMCOORDS_POSITION = 0x1;
constexpr std::uint32_t XFORMCOORDS_SIZE = 0x2;
constexpr std::uint32_t XFORMCOORDS_HIMETRICTOCONTAINER = 0x4;
constexpr std::uint32_t XFORMCOORDS_CONTAINERTOHIMETRIC = 0x8;

struct CONTROLINFO {
    std::uint16_t cAccel = 0;   // keyboard accelerators the control has
    std::uint32_t dwFlags = 0;
};

class IOleControl : public IUnknown {
public:
    static constexpr IID iid = IID_IOleControl;
    virtual HRESULT GetControlInfo(CONTROLINFO* info) = 0;
    virtual HRESULT OnAmbientPropertyChange(DISPID dispid) = 0;
    virtual HRESULT FreezeEvents(bool freeze) = 0;

protected:
    ~IOleControl() = default;
};

class IOleControlSite : public IUnknown {
public:
    static constexpr IID iid = IID_IOleControlSite;
    virtual HRESULT OnControlInfoChanged() = 0;
    // HIMETRIC to the container's units and back, for a position or a size.
    virtual HRESULT TransformCoords(POINTL* himetric, POINTF* container, std::uint32_t flags) = 0;
    // The container shows the property frame of the control's pages.
    virtual HRESULT ShowPropertyFrame() = 0;

protected:
    ~IOleControlSite() = default;
};
