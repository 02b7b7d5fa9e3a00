#include "addin/commandbars/CZmStampCommandBarControlRef.h"

#include "addin/commandbars/face_bitmaps.h"
#include "host/commandbars/command_bar_button.h"
#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"
#include "platform/system/message_pump.h"
#include "platform/text/utf.h"
#include "platform/ui/clipboard_port.h"

#include <charconv>
#include <optional>

using zm::host::ICommandBarButton;
using zm::host::ICommandBarControl;
using zm::ui::ClipboardContent;
using zm::ui::ClipboardPort;

namespace {

constexpr int kAttempts = 11;
constexpr unsigned kRetryWaitMilliseconds = 100;
constexpr const char16_t* kSetDataSource = u"CZmStampCommandBarControlRef.RetryClipboardSetData";
constexpr const char16_t* kPasteFaceSource = u"CZmStampCommandBarControlRef.RetryPasteFace";
constexpr const char16_t* kSetControlFaceSource = u"CZmStampCommandBarControlRef.SetControlFace";
constexpr const char16_t* kLetSource = u"CZmStampCommandBarControlRef.CmmandBarControl";
constexpr const char16_t* kClipboardBusy = u"The clipboard is in use by another program; close it or try again later.";
// The automation runtime's error for a resource the module does not hold.
constexpr HRESULT kErrResourceNotFound = MakeHresult(0x800A0146);   // 326

// The Parameter as the 16-bit number it records: blanks around it allowed, nothing else.
std::int16_t ParameterNumber(const std::u16string& parameter)
{
    std::string digits = zm::text::ToUtf8(parameter);
    std::size_t first = digits.find_first_not_of(' '), last = digits.find_last_not_of(' ');
    digits = first == std::string::npos ? std::string() : digits.substr(first, last - first + 1);
    long long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
        throw ComError(kErrTypeMismatch, u"The control's Parameter \"" + parameter + u"\" is no face number.", kLetSource);
    if (ec == std::errc::result_out_of_range || value < INT16_MIN || value > INT16_MAX)
        throw ComError(kErrOverflow, u"The control's Parameter \"" + parameter + u"\" is no 16-bit face number.",
                       kLetSource);
    return static_cast<std::int16_t>(value);
}

// Tries `attempt` up to kAttempts times, letting messages run and waiting after each
// failure; then raises the last failure under `source`.
template <typename Attempt>
auto RetryWithWaits(Attempt attempt, const char16_t* source)
{
    HRESULT lastNumber = E_FAIL;
    std::u16string lastDescription;
    auto pump = zm::system::MessagePump::Current();
    for (int n = 0; n < kAttempts; ++n) {
        try {
            return attempt();
        } catch (const ComError& e) {
            lastNumber = e.Number();
            lastDescription = e.Description();
        }
        pump->DoEvents();
        pump->Sleep(kRetryWaitMilliseconds);
    }
    throw ComError(lastNumber, lastDescription, source);
}

ClipboardContent TakeSnapshot()
{
    HRESULT hr = S_OK;
    std::optional<ClipboardContent> content = ClipboardPort::Current()->Snapshot(&hr);
    if (!content)
        throw ComError(FAILED(hr) ? hr : E_FAIL, kClipboardBusy, kSetControlFaceSource);
    return std::move(*content);
}

// Gives the user's clipboard back when the face step ends, whichever way.
class ClipboardKeeper {
public:
    explicit ClipboardKeeper(ClipboardContent saved) : m_saved(std::move(saved)) {}
    ~ClipboardKeeper()
    {
        try {
            RetryWithWaits([&] {
                HRESULT hr = ClipboardPort::Current()->Restore(m_saved);
                if (FAILED(hr))
                    throw ComError(hr, kClipboardBusy);
            }, kSetControlFaceSource);
        } catch (const ComError&) {
            // The clipboard stayed busy for over a second: the face is there and what the
            // user had cannot be put back now; a destructor can report nothing more.
        }
    }
    ClipboardKeeper(const ClipboardKeeper&) = delete;
    ClipboardKeeper& operator=(const ClipboardKeeper&) = delete;

private:
    ClipboardContent m_saved;
};

std::u16string Decimal(int n) { return zm::text::FromUtf8(std::to_string(n)); }

} // namespace

void CZmStampCommandBarControlRef::CmmandBarControl(const ComPtr<ICommandBarControl>& ctrl)
{
    m_objControl = ctrl;
    if (!m_objControl)
        return;
    std::u16string parameter = m_objControl->Parameter();
    if (!parameter.empty())
        m_nLastBitmapID = ParameterNumber(parameter);
}

void CZmStampCommandBarControlRef::SetControlFace(std::int16_t nBitmapID, std::int16_t nFaceID)
{
    if (!m_objControl)
        return;
    if (nBitmapID != m_nLastBitmapID) {
        std::span<const std::uint8_t> bitmap = FaceBitmap(nBitmapID);
        if (bitmap.empty())
            throw ComError(kErrResourceNotFound, u"The add-in file holds no button face " + Decimal(nBitmapID) + u".",
                           kSetControlFaceSource);
        {
            // The face goes through the clipboard, which belongs to the user: what was
            // there is put back afterwards, also when the paste failed.
            ClipboardKeeper keeper(RetryWithWaits(TakeSnapshot, kSetControlFaceSource));
            IgnoreClipboardClear();
            RetryClipboardSetData(ByteArray(bitmap.begin(), bitmap.end()), zm::ui::CF_BITMAP);
            RetryPasteFace();
        }
        // Recorded only once the face is there, so that a failed paste is tried again.
        m_nLastBitmapID = nBitmapID;
        m_objControl->SetParameter(Decimal(nBitmapID));
    } else if (nFaceID != 0) {
        auto button = zm::host::QueryAs<ICommandBarButton>(m_objControl);
        if (!button)
            throw ComError::MissingMember(u"FaceId", kSetControlFaceSource);
        button->SetFaceId(nFaceID);
    }
}

void CZmStampCommandBarControlRef::IgnoreClipboardClear()
{
    // A busy clipboard is no reason to fail: the bitmap replaces what is there anyway.
    (void)ClipboardPort::Current()->Clear();
}

void CZmStampCommandBarControlRef::RetryClipboardSetData(const ByteArray& picture, std::uint16_t nFormat)
{
    RetryWithWaits([&] {
        HRESULT hr = ClipboardPort::Current()->SetData(nFormat, picture);
        if (FAILED(hr))
            throw ComError(hr, kClipboardBusy);
    }, kSetDataSource);
}

void CZmStampCommandBarControlRef::RetryPasteFace()
{
    HRESULT lastNumber = E_FAIL;
    std::u16string lastDescription;
    auto button = zm::host::QueryAs<ICommandBarButton>(m_objControl);
    for (int n = 0; n < kAttempts; ++n) {
        try {
            if (!button)
                throw ComError::MissingMember(u"PasteFace", kPasteFaceSource);
            button->PasteFace();
            return;
        } catch (const ComError& e) {
            lastNumber = e.Number();
            lastDescription = e.Description();
        }
    }
    throw ComError(lastNumber, lastDescription, kPasteFaceSource);
}
