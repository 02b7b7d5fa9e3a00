// The add-in's shared procedures: where the user's files live, who and where
// the user is, which system runs, bringing a form to the front, and the
// network adapters with their MAC addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zm::forms {
class Form;
}

// The caption of every message box of the add-in.
inline constexpr char16_t kZmStampTitle[] = u"Zelmarc/Office Perlinde";

// One adapter of pub_GetNetworkAdapters.
struct NetworkAdapterInfo {
    std::int16_t Index = 0;
    std::u16string Name;
    std::u16string MACAddress;
    bool operator==(const NetworkAdapterInfo&) const = default;
};

// The user's application-data folder, or "" when the registry does not give it.
std::u16string pub_GetAppDataFolder();
// The "User Shell Folders" AppData value with %USERPROFILE% replaced.
std::u16string pub_GetUserShellAppDataFolder();
// The per-user data folder (no closing "\"), made on first use; the add-in
// file's own folder when there is no application-data folder. A folder that
// cannot be made raises the file system's error.
std::u16string pub_GetUserDataFolder();
// The folder of the add-in file (no closing "\"), "" when it cannot be told.
std::u16string pub_GetAddinFolder();
// "?" when the system cannot tell.
std::u16string pub_GetUserName();
std::u16string pub_GetComputerName();
// Cuts a system result buffer to the reported length, with or without its NUL.
std::u16string pub_TrimApiString(std::u16string& strBuffer, std::int32_t nLength);
bool pub_IsNonEmptyAndDifferent(const std::u16string& a, const std::u16string& b);
// A name a folder holds as one file: not empty, no folder separator, no control character,
// not "." or "..".
bool pub_IsPlainFileName(const std::u16string& name);
// The system's version, cached per thread once known.
std::int32_t pub_GetWindowsVersion();
// The named adapter's MAC address, else that of the lowest-indexed adapter of
// a real maker; "" when there is none or the adapters cannot be listed.
std::u16string pub_GetMacAddress(const std::u16string& strAdapterName);
// Every adapter with a MAC address once; raises when they cannot be listed.
std::vector<NetworkAdapterInfo> pub_GetNetworkAdapters();
// Brings the form's window to the front of every window without moving it;
// never fails.
void pub_BringFormToFront(zm::forms::Form& frm);
