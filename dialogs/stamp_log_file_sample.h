// The sample log file name the user settings window shows under the log settings: prefix,
// ".", today's date in the chosen pattern, ".", extension. A pattern whose date holds a folder
// separator ("m/yy") would make a name the stamp log refuses; the sample says so instead.
#pragma once

#include "platform/ole/var_format.h"

#include <string>

struct StampLogFileSample {
    std::u16string name;      // the sample, or the refusal when the name is not plain
    bool plain = false;       // the log can be written under this name

    static StampLogFileSample Of(const std::u16string& prefix, const std::u16string& dateFormat,
                                 const std::u16string& ext, DATE today);
};

inline constexpr char16_t kStampLogFileNameRefused[] =
    u"この設定ではログファイル名に / や \\ が入るため、ログを記録できません。日付の書式を変更してください。";
