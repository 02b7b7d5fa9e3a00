#include "stampbook/modZmStamp.h"

#include "stampbook/CZmStampError.h"
#include "stampbook/CZm_FileSystem.h"

#include "platform/com/com_error.h"
#include "platform/com/module_file.h"
#include "platform/fso/native_path.h"
#include "platform/registry/registry_defaults.h"
#include "platform/registry/registry_key.h"
#include "platform/system/account.h"
#include "platform/system/environment.h"
#include "platform/system/network_adapters.h"
#include "platform/text/utf.h"

#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace {

constexpr char16_t kShellFoldersKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char16_t kUserShellFoldersKey[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char16_t kAppDataValue[] = u"AppData";
constexpr char16_t kSettingsVariable[] = u"Zelmarc_Perlinde";
constexpr char16_t kCompatAppData[] = u"COMPAT_APPDATA";
constexpr char16_t kUserProfileVariable[] = u"USERPROFILE";
constexpr std::u16string_view kUserProfileReference = u"%USERPROFILE%";
constexpr char16_t kMakerFolder[] = u"Zelmarc";
constexpr char16_t kProductFolder[] = u"Perlinde";
constexpr char16_t kPathSeparator[] = u"\\";
constexpr char16_t kUnknownName[] = u"?";
constexpr char16_t kSystemMaker[] = u"Microsoft";
constexpr std::int32_t kUnknownVersion = 1000;
// This system is no member of the old family whose settings live under
// "Shell Folders"; only COMPAT_APPDATA leads there.
constexpr std::int32_t kSystemVersion = 10;
constexpr std::int32_t kFirstUserShellFoldersVersion = 6;

struct VersionCache {
    bool known = false;
    std::int32_t version = 0;
};
thread_local VersionCache t_windowsVersion;

// The AppData value of a shell-folder key of the current user, "" when any
// level of the key or the value cannot be read. The value is taken up to its
// first NUL, whatever its length: a long folder name is still the user's.
std::u16string ReadAppData(const char16_t* folderKey)
{
    RegistryKey key;
    if (RegistryKey::Open(HKEY_CURRENT_USER, folderKey, KEY_READ, key).Failed())
        return u"";
    std::u16string value;
    if (key.QueryString(kAppDataValue, value).Failed())
        return u"";
    const std::size_t nul = value.find(u'\0');
    if (nul != std::u16string::npos)
        value.erase(nul);
    return value;
}

} // namespace

std::u16string pub_GetAddinFolder()
{
    const std::u16string file = ModuleFile::PathOfU16(reinterpret_cast<const void*>(&pub_GetUserDataFolder));
    const std::size_t slash = file.find_last_of(u'/');
    if (slash == std::u16string::npos)
        return u"";
    return zm::fso::SystemPath(zm::text::ToUtf8(file.substr(0, slash)));
}

namespace {

// Another instance starting at the same moment may make the folder between the
// test and the creation; the folder being there is all that is asked.
void CreateFolderOnce(zm::fso::FileSystemObject& fs, const std::u16string& folder)
{
    if (fs.FolderExists(folder))
        return;
    try {
        fs.CreateFolder(folder);
    } catch (const ComError&) {
        if (!fs.FolderExists(folder))
            throw;
    }
}

std::u16string NameOrUnknown(const std::optional<std::u16string>& name, const char16_t* location)
{
    if (name)
        return *name;
    CZmStampError().LastErrorMessage(location);
    return kUnknownName;
}

std::vector<zm::system::NetworkAdapter> ListAdapters()
{
    std::optional<std::vector<zm::system::NetworkAdapter>> adapters =
        zm::system::NetworkAdapters::Current()->List();
    if (!adapters)
        throw ComError(E_FAIL, u"The network adapters cannot be listed on this computer.",
                       u"modSharedCode.pub_GetNetworkAdapters");
    return std::move(*adapters);
}

} // namespace

std::u16string pub_GetAppDataFolder()
{
    const std::int32_t version = pub_GetWindowsVersion();
    const std::u16string flags = zm::system::Environment::Current()->Value(kSettingsVariable);
    if (flags.find(kCompatAppData) != std::u16string::npos || version < kFirstUserShellFoldersVersion)
        return ReadAppData(kShellFoldersKey);
    return pub_GetUserShellAppDataFolder();
}

std::u16string pub_GetUserShellAppDataFolder()
{
    std::u16string folder = ReadAppData(kUserShellFoldersKey);
    const std::u16string profile = zm::system::Environment::Current()->Value(kUserProfileVariable);
    for (std::size_t pos = folder.find(kUserProfileReference); pos != std::u16string::npos;
         pos = folder.find(kUserProfileReference, pos + profile.size()))
        folder.replace(pos, kUserProfileReference.size(), profile);
    return folder;
}

std::u16string pub_GetUserDataFolder()
{
    const std::u16string a = pub_GetAppDataFolder();
    const std::u16string m = a + kPathSeparator + kMakerFolder;
    const std::u16string d = m + kPathSeparator + kProductFolder;
    CZm_FileSystem fileSystem;
    zm::fso::FileSystemObject& fs = fileSystem.FS();
    // A fresh account has no configuration folder yet; it is made as the
    // base-directory rules say, so the user's data does not fall back into
    // the program's folder. A folder the user named is never made.
    if (!a.empty() && !fs.FolderExists(a))
        RegistryDefaults::CreateConfigFolder(zm::fso::NativePath(a));
    if (a.empty() || !fs.FolderExists(a))
        return pub_GetAddinFolder();
    CreateFolderOnce(fs, m);
    CreateFolderOnce(fs, d);
    return d;
}

std::u16string pub_GetUserName()
{
    return NameOrUnknown(zm::system::Account::Current()->UserName(), u"modSharedCode.pub_GetUserName");
}

std::u16string pub_GetComputerName()
{
    return NameOrUnknown(zm::system::Account::Current()->ComputerName(), u"modSharedCode.pub_GetComputerName");
}

std::u16string pub_TrimApiString(std::u16string& strBuffer, std::int32_t nLength)
{
    std::size_t keep = nLength < 0 ? 0 : static_cast<std::size_t>(nLength);
    if (keep > 0 && keep <= strBuffer.size() && strBuffer[keep - 1] == u'\0')
        --keep;
    strBuffer = strBuffer.substr(0, keep);
    return strBuffer;
}

bool pub_IsNonEmptyAndDifferent(const std::u16string& a, const std::u16string& b)
{
    return !a.empty() && a != b;
}

std::int32_t pub_GetWindowsVersion()
{
    if (t_windowsVersion.known)
        return t_windowsVersion.version;
    t_windowsVersion = {true, kSystemVersion};
    return t_windowsVersion.version;
}

std::u16string pub_GetMacAddress(const std::u16string& strAdapterName)
{
    try {
        std::u16string result;
        std::int32_t best = kUnknownVersion;
        for (const zm::system::NetworkAdapter& adapter : ListAdapters()) {
            if (!strAdapterName.empty() && adapter.Name == strAdapterName)
                return adapter.MACAddress;
            if (adapter.Manufacturer && *adapter.Manufacturer != kSystemMaker && adapter.Index < best) {
                best = adapter.Index;
                result = adapter.MACAddress;
            }
        }
        return result;
    } catch (const ComError&) {
        return u"";   // no adapter list: no address to record, which callers expect
    }
}

std::vector<NetworkAdapterInfo> pub_GetNetworkAdapters()
{
    // Whole name and address pairs are compared: one adapter's name that is
    // part of another's must not hide the second adapter.
    std::set<std::pair<std::u16string, std::u16string>> seen;
    std::vector<NetworkAdapterInfo> records;
    for (const zm::system::NetworkAdapter& adapter : ListAdapters()) {
        if (seen.emplace(adapter.Name, adapter.MACAddress).second)
            records.push_back({adapter.Index, adapter.Name, adapter.MACAddress});
    }
    return records;
}

bool pub_IsPlainFileName(const std::u16string& name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    for (char16_t c : name) {
        if (c < 0x20 || c == 0x7F || c == u'\\' || c == u'/')
            return false;
    }
    return true;
}
