#include "addin/smarttags/SmartTagAction.h"

#include "addin/smarttags/shared_smart_tag_answer.h"

using namespace zm::host;

HRESULT SmartTagAction::get_ProgId(std::u16string* progId)
{
    return SharedSmartTagAnswer(progId, [](CZmStampSmartTag& m) { return m.ActionProgId(); });
}

HRESULT SmartTagAction::get_Name(std::int32_t, std::u16string* name)
{
    return SharedSmartTagAnswer(name, [](CZmStampSmartTag& m) { return m.ActionName(); });
}

HRESULT SmartTagAction::get_Desc(std::int32_t, std::u16string* desc)
{
    return SharedSmartTagAnswer(desc, [](CZmStampSmartTag& m) { return m.ActionDesc(); });
}

HRESULT SmartTagAction::get_SmartTagCount(std::int32_t* count)
{
    return SharedSmartTagAnswer(count, [](CZmStampSmartTag& m) { return static_cast<std::int32_t>(m.SmartTagCount()); });
}

HRESULT SmartTagAction::get_SmartTagName(std::int32_t smartTagId, std::u16string* name)
{
    return SharedSmartTagAnswer(name, [&](CZmStampSmartTag& m) { return m.SmartTagType(smartTagId - 1); });
}

HRESULT SmartTagAction::get_SmartTagCaption(std::int32_t smartTagId, std::int32_t, std::u16string* caption)
{
    return SharedSmartTagAnswer(caption, [&](CZmStampSmartTag& m) { return m.SmartTagCaption(smartTagId - 1); });
}

HRESULT SmartTagAction::get_VerbCount(const std::u16string& smartTagName, std::int32_t* count)
{
    return SharedSmartTagAnswer(count, [&](CZmStampSmartTag& m) { return m.ActionVerbCount(smartTagName); });
}

HRESULT SmartTagAction::get_VerbID(const std::u16string& smartTagName, std::int32_t verbIndex, std::int32_t* verbId)
{
    return SharedSmartTagAnswer(verbId, [&](CZmStampSmartTag& m) { return m.ActionVerbID(smartTagName, verbIndex); });
}

HRESULT SmartTagAction::get_VerbCaptionFromID(std::int32_t verbId, const std::u16string& applicationName,
                                              std::int32_t, std::u16string* caption)
{
    return SharedSmartTagAnswer(caption, [&](CZmStampSmartTag& m) { return m.ActionVerbCaptionFromID(verbId, applicationName); });
}

HRESULT SmartTagAction::get_VerbNameFromID(std::int32_t verbId, std::u16string* name)
{
    return SharedSmartTagAnswer(name, [&](CZmStampSmartTag& m) { return m.ActionVerbNameFromID(verbId); });
}

HRESULT SmartTagAction::InvokeVerb(std::int32_t verbId, const std::u16string& applicationName, IDispatch* target,
                                   ISmartTagProperties*, const std::u16string&, const std::u16string&)
{
    return GuardedCall([&] { SharedSmartTag()->ActionInvokeVerb(verbId, applicationName, target); });
}
