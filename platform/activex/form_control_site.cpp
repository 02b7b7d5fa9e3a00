/*
 * Converts between HIMETRIC and the twips a form measures in, the flags choosing which argument is
 * read and which is written.
 */
#include "platform/activex/form_control_site.h"

#include <cmath>
#include <cstdint>

namespace {

// An inch is 2540 HIMETRIC or 1440 twips, so 2540 becomes 1440.
constexpr double kTwipsPerHimetric = 1440.0 / 2540.0;

} // namespace

ComPtr<FormControlSite> FormControlSite::Create()
{
    return ComPtr<FormControlSite>::Attach(new FormControlSite());
}

HRESULT FormControlSite::TransformCoords(POINTL* himetric, POINTF* container, std::uint32_t flags)
{
    if (!himetric || !container)
        return E_POINTER;
    // This direction wins when both are set; the position and size flags change nothing.
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        container->x = static_cast<float>(himetric->x * kTwipsPerHimetric);
        container->y = static_cast<float>(himetric->y * kTwipsPerHimetric);
        return S_OK;
    }
    if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        // Sizes stay within the 32-bit range whatever the container is given.
        auto toHimetric = [](float twips) {
            double v = std::round(double(twips) / kTwipsPerHimetric);
            // NaN goes first because it fails both comparisons below and would otherwise come out
            // as INT32_MIN.
            if (std::isnan(v)) return std::int32_t(0);
            if (!(v > -2147483648.0)) return std::int32_t(INT32_MIN);
            if (!(v < 2147483647.0)) return std::int32_t(INT32_MAX);
            return static_cast<std::int32_t>(v);
        };
        himetric->x = toHimetric(container->x);
        himetric->y = toHimetric(container->y);
        return S_OK;
    }
    return E_INVALIDARG;
}
