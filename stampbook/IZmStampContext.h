// What the stamp model asks of the add-in object: who stamps, which stamp is
// selected and how it is drawn, which document is active, and where the
// stamp log goes. The add-in object implements it; tests give their own.
#pragma once

#include <string>

class IZmStampContext {
public:
    virtual ~IZmStampContext() = default;

    virtual std::u16string UserName() = 0;
    virtual std::u16string DomainName() = 0;
    // The stamp book's selected label ("*" for the base stamp) and its texts as drawn.
    virtual std::u16string SelectStamp() = 0;
    virtual std::u16string StampCaptionView() = 0;
    virtual std::u16string StampDateView() = 0;
    virtual std::u16string StampNameView() = 0;
    // The host operation object's active document name.
    virtual std::u16string ActiveContentsName() = 0;
    // The user settings' path of this month's stamp log file.
    virtual std::u16string StampLogFilePath() = 0;
};
