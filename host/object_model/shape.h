// A drawing shape, an inline picture or a range of shapes: the one interface through
// which the add-in handles every picture it placed, whatever the host gave back.
// Members a kind of object lacks raise ComError::MissingMember:
// - a word-processor inline shape has no Id, Name, Rotation, ZOrder, Left, Top;
// - a shape range with more or fewer than one shape raises kErrInvalidCall for Id,
//   Name, Left, Top, Width, Height (the puts apply to every shape of the range).
#pragma once

#include "host/object_model/fill_format.h"
#include "host/object_model/picture_format.h"

namespace zm::host {

class IShape : public IHostObject {
public:
    // {D8952C74-D563-4226-92F6-AC37BE62DC70}
    static constexpr IID iid = MakeGuid(0xD8952C74, 0xD563, 0x4226,
                                        {0x92, 0xF6, 0xAC, 0x37, 0xBE, 0x62, 0xDC, 0x70});
    using base_type = IHostObject;

    // The shape's id, unique within the document (the word processor), workbook
    // sheet or presentation slide, never reused while the document is open; > 0.
    virtual std::int32_t Id() = 0;
    // Unique within its sheet, slide or document ("Picture 3" for a new picture).
    virtual std::u16string Name() = 0;
    // The description the file keeps with the picture (the stamp key lives here).
    virtual std::u16string AlternativeText() = 0;
    virtual void SetAlternativeText(const std::u16string& text) = 0;
    // Clockwise degrees, 0 <= r < 360 (a put is taken modulo 360).
    virtual float Rotation() = 0;
    virtual void SetRotation(float degrees) = 0;
    // Moves the shape in the drawing order (ZOrderCmd). 4 and 5 (in front of / behind
    // the text) only in the word processor; elsewhere they raise kErrInvalidCall.
    virtual void ZOrder(std::int32_t command) = 0;
    // Makes the shape the selection (replacing it when `replace`).
    virtual void Select(bool replace = true) = 0;
    virtual void Delete() = 0;

    // Position of the top left corner relative to the page, slide or sheet, and size.
    virtual float Left() = 0;
    virtual void SetLeft(float points) = 0;
    virtual float Top() = 0;
    virtual void SetTop(float points) = 0;
    virtual float Width() = 0;
    virtual void SetWidth(float points) = 0;
    virtual float Height() = 0;
    virtual void SetHeight(float points) = 0;
    // Scales to factor × the picture's own size (relativeToOriginalSize) or the current
    // size. With LockAspectRatio the other dimension follows.
    virtual void ScaleHeight(float factor, bool relativeToOriginalSize) = 0;
    virtual void ScaleWidth(float factor, bool relativeToOriginalSize) = 0;
    virtual bool LockAspectRatio() = 0;
    virtual void SetLockAspectRatio(bool value) = 0;

    // Raise kErrInvalidCall for a shape that is not a picture.
    virtual ComPtr<IPictureFormat> PictureFormat() = 0;
    virtual ComPtr<IFillFormat> Fill() = 0;

protected:
    ~IShape() = default;
};

} // namespace zm::host
