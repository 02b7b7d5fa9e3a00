// The add-in object as the stamp engine meets it, with names the test sets
// and the date list's answer for date patterns.
#pragma once

#include "stampbook/CZmStampDateList.h"
#include "stampbook/IZmStampEngineSite.h"

#include <string>

struct FakeEngineSite : IZmStampEngineSite {
    std::u16string user = u"suzuki";
    std::u16string computer = u"PC01";
    std::u16string domain = u"PC01";
    std::u16string fullName = u"鈴木 一郎";
    CZmStampDateList dateList;
    int fullNameReads = 0;

    std::u16string UserName() override { return user; }
    std::u16string ComputerName() override { return computer; }
    std::u16string DomainName() override { return domain; }
    std::u16string UserFullName() override
    {
        ++fullNameReads;
        return fullName;
    }
    bool IsStampDateItem(const std::u16string& testStr) override { return dateList.IsItem(testStr); }
};
