// The picture settings of a picture shape (PictureFormat).
#pragma once

#include "host/object_model/host_object.h"

namespace zm::host {

class IPictureFormat : public IHostObject {
public:
    // {DF9F2CDD-ED83-43A0-A3D9-B4F2769EC4F2}
    static constexpr IID iid = MakeGuid(0xDF9F2CDD, 0xED83, 0x43A0,
                                        {0xA3, 0xD9, 0xB4, 0xF2, 0x76, 0x9E, 0xC4, 0xF2});
    using base_type = IHostObject;

    // msoTrue (-1) when TransparencyColor is drawn transparent, else msoFalse (0).
    // Any non-zero value put counts as msoTrue.
    virtual std::int32_t TransparentBackground() = 0;
    virtual void SetTransparentBackground(std::int32_t value) = 0;
    // The colour drawn transparent, an RGB value 0x00BBGGRR.
    virtual std::int32_t TransparencyColor() = 0;
    virtual void SetTransparencyColor(std::int32_t rgb) = 0;

protected:
    ~IPictureFormat() = default;
};

} // namespace zm::host
