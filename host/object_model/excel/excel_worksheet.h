// One worksheet of a workbook (Worksheet).
#pragma once

#include "host/object_model/excel/excel_pictures.h"
#include "host/object_model/shapes.h"

#include <optional>

namespace zm::host::excel {

class IWorksheet : public IHostObject {
public:
    // {61B14CA7-468F-44FF-9CF8-FB4DD55B9FA3}
    static constexpr IID iid = MakeGuid(0x61B14CA7, 0x468F, 0x44FF,
                                        {0x9C, 0xF8, 0xFB, 0x4D, 0xD5, 0x5B, 0x9F, 0xA3});
    using base_type = IHostObject;

    virtual std::u16string Name() = 0;
    // True while the sheet's cells are protected.
    virtual bool ProtectContents() = 0;
    // Protects the sheet (arguments left out keep their defaults: no password, True).
    // A sheet already protected with a password raises kErrObjectDefined and stays
    // as it was; one protected without a password takes the new protection.
    virtual void Protect(const std::optional<std::u16string>& password = {},
                         std::optional<bool> drawingObjects = {}, std::optional<bool> contents = {},
                         std::optional<bool> scenarios = {}) = 0;
    // A wrong password raises kErrObjectDefined and the sheet stays protected; an
    // unprotected sheet is left as it is, without an error.
    virtual void Unprotect(const std::optional<std::u16string>& password = {}) = 0;
    virtual ComPtr<IShapes> Shapes() = 0;
    virtual ComPtr<IPictures> Pictures() = 0;

protected:
    ~IWorksheet() = default;
};

} // namespace zm::host::excel
