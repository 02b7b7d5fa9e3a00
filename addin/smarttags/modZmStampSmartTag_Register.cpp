// The registration of the smart-tag recognizer and action for the current user.
#include "addin/smarttags/modZmStampSmartTag.h"

#include "stampbook/modZmStamp.h"

#include "platform/registry/registry_key.h"
#include "platform/ui/message_box.h"

#include <cstdint>
#include <string>

namespace {

constexpr char16_t kSmartTagKey[] = u"Software\\Microsoft\\Office\\Common\\Smart Tag";
// Query, set value, create subkey, enumerate, notify and write access control.
constexpr REGSAM kAccess = 0x0004001F;
constexpr char16_t kFailure[] = u"Perlindeにおいて、スマートタグのProgID登録に失敗しました。\r\n";

// The registry's own result code, as the system's registry calls report it.
std::u16string ResultCode(HRESULT hr)
{
    const auto code = static_cast<std::uint32_t>(hr) & 0xFFFFu;
    std::u16string text;
    for (char c : std::to_string(code))
        text += static_cast<char16_t>(c);
    return text;
}

void RegisterOne(const std::u16string& strParent, const char16_t* strProgId, const char16_t* strWhat)
{
    RegistryKey parent;
    if (RegistryKey::Open(HKEY_CURRENT_USER, strParent, kAccess, parent).Failed())
        return;
    RegistryKey key;
    const ComResult r = RegistryKey::Create(HKEY_CURRENT_USER, strParent + u"\\" + strProgId, kAccess, key);
    if (r.Failed())
        zm::ui::MsgBox(std::u16string(kFailure) + strWhat + ResultCode(r.hr) + u")", zm::ui::vbCritical,
                       kZmStampTitle);
}

} // namespace

void RegisterSmartTag()
{
    RegistryKey smartTag;
    // No key is made on the way: without Office's smart-tag keys nothing is registered.
    if (RegistryKey::Open(HKEY_CURRENT_USER, kSmartTagKey, kAccess, smartTag).Failed())
        return;
    const std::u16string parent = kSmartTagKey;
    RegisterOne(parent + u"\\Recognizers", u"Ardelix.SmartTagRecognizer", u"Recognizer-PrgID(#");
    RegisterOne(parent + u"\\Actions", u"Ardelix.SmartTagAction", u"Action-PrgID(#");
}
