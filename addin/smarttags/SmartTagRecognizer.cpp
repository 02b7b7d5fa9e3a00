#include "addin/smarttags/SmartTagRecognizer.h"

#include "addin/smarttags/shared_smart_tag_answer.h"

using namespace zm::host;

HRESULT SmartTagRecognizer::get_ProgId(std::u16string* progId)
{
    return SharedSmartTagAnswer(progId, [](CZmStampSmartTag& m) { return m.RecognizerProgId(); });
}

HRESULT SmartTagRecognizer::get_Name(std::int32_t, std::u16string* name)
{
    return SharedSmartTagAnswer(name, [](CZmStampSmartTag& m) { return m.RecognizerName(); });
}

HRESULT SmartTagRecognizer::get_Desc(std::int32_t, std::u16string* desc)
{
    return SharedSmartTagAnswer(desc, [](CZmStampSmartTag& m) { return m.RecognizerDesc(); });
}

HRESULT SmartTagRecognizer::get_SmartTagCount(std::int32_t* count)
{
    return SharedSmartTagAnswer(count, [](CZmStampSmartTag& m) { return static_cast<std::int32_t>(m.SmartTagCount()); });
}

HRESULT SmartTagRecognizer::get_SmartTagName(std::int32_t smartTagId, std::u16string* name)
{
    return SharedSmartTagAnswer(name, [&](CZmStampSmartTag& m) { return m.SmartTagType(smartTagId - 1); });
}

HRESULT SmartTagRecognizer::get_SmartTagDownloadURL(std::int32_t, std::u16string* url)
{
    if (!url)
        return E_POINTER;
    url->clear();
    return S_OK;
}

HRESULT SmartTagRecognizer::Recognize(const std::u16string& text, IF_TYPE dataType, std::int32_t localeId,
                                      ISmartTagRecognizerSite* site)
{
    return GuardedCall([&] { SharedSmartTag()->RecognizerRecognize(text, dataType, localeId, site); });
}
