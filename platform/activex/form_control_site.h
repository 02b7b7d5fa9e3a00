// The site a form gives a control placed on it: a client site, and a control site whose
// unit conversion is the form's scale. The add-in's forms are measured in twips
// (1/1440 inch), so a sited control's size properties read and write twips.
#pragma once

#include "platform/activex/ole_control.h"
#include "platform/activex/ole_object.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

class FormControlSite final : public ComObject<IOleClientSite, IOleControlSite> {
public:
    static ComPtr<FormControlSite> Create();

    // IOleClientSite: the form is never shown and keeps no storage of its own.
    HRESULT SaveObject() override { return S_OK; }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(bool) override { return S_OK; }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleControlSite
    HRESULT OnControlInfoChanged() override { return S_OK; }
    // Twips from HIMETRIC, and HIMETRIC rounded to the nearest whole from twips.
    HRESULT TransformCoords(POINTL* himetric, POINTF* container, std::uint32_t flags) override;
    HRESULT ShowPropertyFrame() override { return E_NOTIMPL; }

private:
    FormControlSite() = default;
};
