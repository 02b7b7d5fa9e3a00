// What the host operation objects ask of the add-in object that owns them: the
// placement settings of the stamp and the user, and the row-lock state kept in the
// document. The add-in object implements it; tests give their own.
#pragma once

#include <cstdint>
#include <string>

class IZmStampOpeSite {
public:
    virtual ~IZmStampOpeSite() = default;

    // Placement (the settings facade): inline or floating, behind or in front of
    // the text, clockwise degrees, and where in the cell's area the picture goes
    // (EStampHorzPosition: LeftSuite 0, Center 1, RightSuite 2; EStampVertPosition:
    // TopSuite 0, Center 1, BottomSuite 2).
    virtual bool StampInline() = 0;
    virtual bool StampBehindText() = 0;
    virtual std::int16_t StampRotation() = 0;
    virtual std::int16_t StampHorzPosition() = 0;
    virtual std::int16_t StampVertPosition() = 0;
    // The user setting of the spreadsheet's offset workaround (place at 100 % zoom).
    virtual bool StampOutOfPos01() = 0;

    // Row locks: the password every row-locked worksheet is protected with, whether
    // the document holds a row-lock date ("True" or "False", as the add-in answers
    // it), and the removal of that date.
    virtual std::u16string StampProtectPassword_RowLock() = 0;
    virtual std::u16string IsRowLockDoc() = 0;
    virtual void ClearDocProps_RowLockDate() = 0;
};
