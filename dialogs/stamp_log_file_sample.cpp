#include "dialogs/stamp_log_file_sample.h"

#include "stampbook/modZmStamp.h"

StampLogFileSample StampLogFileSample::Of(const std::u16string& prefix, const std::u16string& dateFormat,
                                          const std::u16string& ext, DATE today)
{
    StampLogFileSample sample;
    std::u16string date;
    if (FAILED(VarFormatDate(today, dateFormat, VARFORMAT_FIRST_DAY_SUNDAY, VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST,
                             date))) {
        sample.name = kStampLogFileNameRefused;
        return sample;
    }
    std::u16string name = prefix + u"." + date + u"." + ext;
    // The same rule as the log's own, so the sample never promises a name the log refuses.
    sample.plain = pub_IsPlainFileName(name);
    sample.name = sample.plain ? std::move(name) : std::u16string(kStampLogFileNameRefused);
    return sample;
}
