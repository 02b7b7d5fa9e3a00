#include "stampbook/CZmStampLog.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/modZmStamp.h"

#include "platform/com/com_error.h"
#include "platform/ole/var_format.h"
#include "platform/system/clock.h"
#include "platform/ui/message_box.h"

#include <exception>

namespace {

constexpr char16_t kLocation[] = u"CZmStampLog.Append";
constexpr char16_t kTimePattern[] = u"yyyy.mm.dd hh:nn:ss";
constexpr char16_t kFieldSeparator[] = u", ";
constexpr char16_t kFailureMessage[] =
    u"指定のログフォルダが無いため、指定を無効とました。\r\n"
    u"ユーザ プロパティ－ユーザ オプションページの\r\n"
    u"ログフォルダ指定を確認してください。";

std::u16string Now()
{
    std::u16string text;
    ThrowIfFailed(VarFormatDate(zm::system::Clock::Current()->NowDate(), kTimePattern, VARFORMAT_FIRST_DAY_SUNDAY,
                                VARFORMAT_FIRST_WEEK_CONTAINS_JANUARY_FIRST, text),
                  kLocation);
    return text;
}

// The fields are read in the order they stand in the line.
std::u16string LogLine(IZmStampContext& objZmStamp)
{
    std::u16string line = Now();
    line += kFieldSeparator;
    line += objZmStamp.UserName();
    line += u".";
    line += objZmStamp.DomainName();
    line += kFieldSeparator;
    line += objZmStamp.SelectStamp();
    line += u"(";
    line += objZmStamp.StampCaptionView();
    line += u"[";
    line += objZmStamp.StampDateView();
    line += u"]";
    line += objZmStamp.StampNameView();
    line += u")";
    line += kFieldSeparator;
    line += objZmStamp.ActiveContentsName();
    return line;
}

} // namespace

CZmStampLog::CZmStampLog() = default;
CZmStampLog::~CZmStampLog() = default;

void CZmStampLog::Append(IZmStampContext& objZmStamp)
{
    std::unique_ptr<zm::fso::TextStream> stream;
    std::u16string line;
    try {
        line = LogLine(objZmStamp);
        const std::u16string path = objZmStamp.StampLogFilePath();
        if (!m_objFileSystem)
            m_objFileSystem = std::make_unique<CZm_FileSystem>();
        stream = m_objFileSystem->FS().OpenTextFile(path, zm::fso::IOMode::ForAppending, true);
    } catch (const std::exception&) {
        zm::ui::MsgBox(kFailureMessage, zm::ui::vbOKOnly | zm::ui::vbCritical, kZmStampTitle);
        return;
    }
    try {
        // The stream puts the line out in one write on a file opened for
        // appending, so stamps placed at once by several hosts each keep
        // their whole line.
        stream->WriteLine(line);
        stream->Close();
    } catch (const ComError& e) {
        // The folder is there: the message about it would mislead. This one
        // names the file and what could not be written (a character the
        // file's code page lacks, a full disk).
        CZmStampError().ExceptionalMessage(e, kLocation);
    }
}
