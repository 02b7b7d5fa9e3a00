/*
 * Serves recognition and verbs from one fixed table, where term i and verb i are the same row.
 * Both counts are taken from the table's size, so they follow it when a row is added. Terms,
 * captions and names go through VerbAt, which throws on a bad index, while ActionInvokeVerb checks
 * the index itself and then starts the browser.
 */
#include "addin/smarttags/CZmStampSmartTag_Zelmarc.h"

#include "host/object_model/host_errors.h"
#include "platform/com/com_error.h"
#include "platform/system/process_launcher.h"

#include <array>

namespace {

constexpr char16_t kSmartTagName[] = u"ZELMARC";
constexpr char16_t kSmartTagCaption[] = u"ゼルマク";
// The program that opens an address in the user's own browser.
constexpr char16_t kBrowserOpener[] = u"xdg-open";
constexpr char16_t kSource[] = u"CZmStampSmartTag_Zelmarc";
// "Can't create object" (429): the browser could not be started.
constexpr HRESULT kErrCantCreateObject = zm::host::AutomationError(429);

// The members point at string literals, so the pointers returned through VerbAt stay valid for the
// whole run.
struct MakerVerb {
    // Handed out as written, without the case folding that the stamp type applies to its terms;
    // the Latin entry is already in lower case.
    const char16_t* term;
    const char16_t* caption;
    const char16_t* name;
    const char16_t* address;
};

// The maker's home page and its product page.
constexpr std::array<MakerVerb, 2> kVerbs{{
    {u"ゼルマク", u"（株）ゼルマク", u"ZelmarcCorporation", u"https://www.zelmarc.example/"},
    {u"zelmarc", u"ゼルマク製品", u"ZelmarcProducts", u"https://www.zelmarc.example/products/"},
}};

const MakerVerb& VerbAt(std::int32_t nIndex)
{
    // Indexes are 1-based: 1 and 2 pass, 0 and 3 throw.
    if (nIndex < 1 || nIndex > static_cast<std::int32_t>(kVerbs.size()))
        throw ComError(zm::host::kErrSubscriptOutOfRange, u"The maker's smart tag has no such entry.", kSource);
    return kVerbs[static_cast<std::size_t>(nIndex - 1)];
}

} // namespace

CZmStampSmartTag_Zelmarc::CZmStampSmartTag_Zelmarc(ComModule* module, IUnknown* outer) : AddinObject(module, outer)
{
}

std::u16string CZmStampSmartTag_Zelmarc::SmartTagName() { return kSmartTagName; }
std::u16string CZmStampSmartTag_Zelmarc::SmartTagCaption() { return kSmartTagCaption; }
std::int32_t CZmStampSmartTag_Zelmarc::RecognizeTermCount() { return static_cast<std::int32_t>(kVerbs.size()); }
std::u16string CZmStampSmartTag_Zelmarc::RecognizeTermText(std::int32_t nTermIndex) { return VerbAt(nTermIndex).term; }
std::int32_t CZmStampSmartTag_Zelmarc::ActionVerbCount() { return static_cast<std::int32_t>(kVerbs.size()); }

std::u16string CZmStampSmartTag_Zelmarc::ActionVerbCaption(std::int32_t nVerbIndex, const std::u16string&)
{
    return VerbAt(nVerbIndex).caption;
}

std::u16string CZmStampSmartTag_Zelmarc::ActionVerbName(std::int32_t nVerbIndex) { return VerbAt(nVerbIndex).name; }

void CZmStampSmartTag_Zelmarc::ActionInvokeVerb(std::int32_t nVerbIndex, const std::u16string&, IDispatch*)
{
    // An index outside the table does nothing here, whereas asking for its caption or name raises
    // an error.
    if (nVerbIndex < 1 || nVerbIndex > static_cast<std::int32_t>(kVerbs.size()))
        return;
    // Kept as a string because it is needed twice: as the opener's argument, and in the error text
    // so the user can still reach the page by hand.
    const std::u16string address = kVerbs[static_cast<std::size_t>(nVerbIndex - 1)].address;
    // An argument vector: the address is one argument and no shell reads it.
    const ComResult started = zm::system::ProcessLauncher::Current()->Start({kBrowserOpener, address});
    if (started.Failed())
        throw ComError(kErrCantCreateObject,
                       u"The web browser could not be started (" + started.description + u"); open " + address +
                           u" in a browser yourself.",
                       kSource);
}
