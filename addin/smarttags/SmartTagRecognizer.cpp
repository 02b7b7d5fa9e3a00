/*
 * Passes the host's recognizer calls to the thread's manager, through Answer for values and
 * GuardedCall for the recognition itself. The download address alone is answered here, without the
 * manager.
 */
#include "addin/smarttags/SmartTagRecognizer.h"

using namespace zm::host;

HRESULT SmartTagRecognizer::get_ProgId(std::u16string* progId)
{
    return Answer(progId, [](CZmStampSmartTag& m) { return m.RecognizerProgId(); });
}

HRESULT SmartTagRecognizer::get_Name(std::int32_t, std::u16string* name)
{
    return Answer(name, [](CZmStampSmartTag& m) { return m.RecognizerName(); });
}

HRESULT SmartTagRecognizer::get_Desc(std::int32_t, std::u16string* desc)
{
    return Answer(desc, [](CZmStampSmartTag& m) { return m.RecognizerDesc(); });
}

HRESULT SmartTagRecognizer::get_SmartTagDownloadURL(std::int32_t, std::u16string* url)
{
    if (!url)
        return E_POINTER;
    // An empty address with S_OK is a successful answer, and it leaves no old text in the caller's
    // string.
    url->clear();
    return S_OK;
}

HRESULT SmartTagRecognizer::Recognize(const std::u16string& text, IF_TYPE dataType, std::int32_t localeId,
                                      ISmartTagRecognizerSite* site)
{
    return GuardedCall([&] { SharedSmartTag()->RecognizerRecognize(text, dataType, localeId, site); });
}
