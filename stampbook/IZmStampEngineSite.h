// What the stamp engine asks of the add-in object: who and where the user
// is, for the text placeholders and the certification icons, and whether a
// date text is a pattern of the date list. The add-in object implements it;
// the perlinde program and tests give their own.
#pragma once

#include <string>

class IZmStampEngineSite {
public:
    virtual ~IZmStampEngineSite() = default;

    virtual std::u16string UserName() = 0;
    virtual std::u16string ComputerName() = 0;
    virtual std::u16string DomainName() = 0;
    // Asked at every expansion of "#name", not cached by the engine.
    virtual std::u16string UserFullName() = 0;
    virtual bool IsStampDateItem(const std::u16string& testStr) = 0;
};
