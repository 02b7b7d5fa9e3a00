// The stamp type 0 to 7 (the control's ImpreskType) built from the three line
// flags of the stamp property dialog, and the three tests back.
#pragma once

#include <cstdint>
#include <string>

class CZmStampType {
public:
    // The dialogs hand the type around as decimal text; a text that is no
    // number raises the conversion error and keeps the type.
    void StampType(const std::u16string& strStampType);
    std::u16string StampType() const;

    void PrepareStampType(bool bStampCaption, bool bStampDate, bool bStampName);
    bool IsStampCaption() const;
    bool IsStampDate() const;
    bool IsStampName() const;

private:
    std::int32_t m_nStampType = 7;   // caption, date and name
};
