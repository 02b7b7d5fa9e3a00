// The add-in object as the perlinde program stands in for it while it draws
// a stamp: the user's names, the domain and full name from the shared
// form's seal control, and the date list of the user's date-format file.
#pragma once

#include "stampbook/CZmStampDateList.h"
#include "stampbook/IZmStampEngineSite.h"
#include "stampbook/frmSharedComponents.h"

#include <string>

namespace zm::host::commands {

class StampBookSite : public IZmStampEngineSite {
public:
    // form: its seal control answers the domain and full name (none: both empty).
    // strDateFormatFilePath: the user's date-format list file, read once.
    StampBookSite(frmSharedComponents& form, const std::u16string& strDateFormatFilePath);

    std::u16string UserName() override;
    std::u16string ComputerName() override;
    std::u16string DomainName() override;
    std::u16string UserFullName() override;
    // Every text is a pattern when "Zelmarc_Perlinde" holds COMPAT_STAMPDATE.
    bool IsStampDateItem(const std::u16string& testStr) override;

private:
    frmSharedComponents& m_form;
    CZmStampDateList m_dateList;
    std::u16string m_strUserName;
    std::u16string m_strComputerName;
    std::u16string m_strDomainName;
    std::u16string m_strUserFullName;
};

} // namespace zm::host::commands
