/*
 * Turns the host's action calls into calls on the thread's manager. The getters pass through
 * Answer, which rejects a null out-pointer before the manager is asked; InvokeVerb returns no
 * value and uses GuardedCall directly. A verb is looked up by type name and index through
 * get_VerbID, and the identifier it gives is all that the later caption, name and invoke calls use
 * to find the verb. Locale arguments are ignored.
 */
#include "addin/smarttags/SmartTagAction.h"

using namespace zm::host;

HRESULT SmartTagAction::get_ProgId(std::u16string* progId)
{
    return Answer(progId, [](CZmStampSmartTag& m) { return m.ActionProgId(); });
}

HRESULT SmartTagAction::get_Name(std::int32_t, std::u16string* name)
{
    return Answer(name, [](CZmStampSmartTag& m) { return m.ActionName(); });
}

HRESULT SmartTagAction::get_Desc(std::int32_t, std::u16string* desc)
{
    return Answer(desc, [](CZmStampSmartTag& m) { return m.ActionDesc(); });
}

HRESULT SmartTagAction::get_SmartTagCaption(std::int32_t smartTagId, std::int32_t, std::u16string* caption)
{
    // The host's identifiers start at 1 and the manager's type index at 0, so identifier 1 asks
    // for type 0.
    return Answer(caption, [&](CZmStampSmartTag& m) { return m.SmartTagCaption(smartTagId - 1); });
}

HRESULT SmartTagAction::get_VerbCount(const std::u16string& smartTagName, std::int32_t* count)
{
    return Answer(count, [&](CZmStampSmartTag& m) { return m.ActionVerbCount(smartTagName); });
}

HRESULT SmartTagAction::get_VerbID(const std::u16string& smartTagName, std::int32_t verbIndex, std::int32_t* verbId)
{
    // Passed on without a shift, since the types themselves count verbs from 1.
    return Answer(verbId, [&](CZmStampSmartTag& m) { return m.ActionVerbID(smartTagName, verbIndex); });
}

HRESULT SmartTagAction::get_VerbCaptionFromID(std::int32_t verbId, const std::u16string& applicationName,
                                              std::int32_t, std::u16string* caption)
{
    return Answer(caption, [&](CZmStampSmartTag& m) { return m.ActionVerbCaptionFromID(verbId, applicationName); });
}

HRESULT SmartTagAction::get_VerbNameFromID(std::int32_t verbId, std::u16string* name)
{
    return Answer(name, [&](CZmStampSmartTag& m) { return m.ActionVerbNameFromID(verbId); });
}

HRESULT SmartTagAction::InvokeVerb(std::int32_t verbId, const std::u16string& applicationName, IDispatch* target,
                                   ISmartTagProperties*, const std::u16string&, const std::u16string&)
{
    // The properties, text and XML are not passed on; the verb works from the target object alone.
    return GuardedCall([&] { SharedSmartTag()->ActionInvokeVerb(verbId, applicationName, target); });
}
