// A drawing object of a worksheet as the selection or Pictures.Insert gives it
// (TypeName "Picture", "Rectangle", "Drawing", "Line", "GroupObject", "ChartObject",
// "TextBox"...).
#pragma once

#include "host/object_model/shape_range.h"

namespace zm::host::excel {

class IDrawingObject : public IHostObject {
public:
    // {98932497-D93C-454F-9C4F-F2FDBE340CCF}
    static constexpr IID iid = MakeGuid(0x98932497, 0xD93C, 0x454F,
                                        {0x9C, 0x4F, 0xF2, 0xFD, 0xBE, 0x34, 0x0C, 0xCF});
    using base_type = IHostObject;

    // The name of its shape (equal to IShape::Name of the shape it is).
    virtual std::u16string Name() = 0;
    virtual float Left() = 0;
    virtual void SetLeft(float points) = 0;
    virtual float Top() = 0;
    virtual void SetTop(float points) = 0;
    virtual float Width() = 0;
    virtual float Height() = 0;
    // The shape(s) it stands for.
    virtual ComPtr<IShapeRange> ShapeRange() = 0;
    // The object's protection flag.
    virtual void SetLocked(bool value) = 0;
    virtual void Select() = 0;
    virtual void Delete() = 0;

protected:
    ~IDrawingObject() = default;
};

} // namespace zm::host::excel
