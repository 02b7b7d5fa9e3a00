// Cells of a worksheet (Range): one cell, a merged area, whole rows, all cells.
#pragma once

#include "host/object_model/host_object.h"
#include "platform/com/variant.h"

namespace zm::host::excel {

class IRange : public IHostObject {
public:
    // {8CF5E009-6DF4-453E-92DA-5DA6BF69F7AD}
    static constexpr IID iid = MakeGuid(0x8CF5E009, 0x6DF4, 0x453E,
                                        {0x92, 0xDA, 0x5D, 0xA6, 0xBF, 0x69, 0xF7, 0xAD});
    using base_type = IHostObject;

    // Row and column of the top left cell, 1-based (rows up to 1048576).
    virtual std::int32_t Row() = 0;
    virtual std::int32_t Column() = 0;
    // The merged area holding the top left cell, or that cell itself when unmerged.
    virtual ComPtr<IRange> MergeArea() = 0;
    // Geometry in points from the sheet's top left corner, from the column widths
    // and row heights.
    virtual float Left() = 0;
    virtual float Top() = 0;
    virtual float Width() = 0;
    virtual float Height() = 0;
    // Makes the range the selection; its top left cell becomes the active cell.
    virtual void Select() = 0;
    // The cells' protection flag (from their cell format): Boolean, or Null when
    // the cells differ. A put on a protected sheet raises kErrObjectDefined.
    virtual Variant Locked() = 0;
    virtual void SetLocked(bool value) = 0;
    // Empties the cells' values and formulas, keeping their formats. Locked cells of
    // a protected sheet raise kErrObjectDefined and nothing is cleared.
    virtual void ClearContents() = 0;

protected:
    ~IRange() = default;
};

} // namespace zm::host::excel
