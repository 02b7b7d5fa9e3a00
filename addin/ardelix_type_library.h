// The add-in's type library "Ardelix": the interfaces other programs reach
// by name (the add-in object and the stamp model's public classes) and the
// creatable classes, described from the classes' own dispatch tables.
// Registered with the module; the module hands it out through DllGetTypeLib.
#pragma once

#include "platform/com/type_info.h"

// {B089ECB0-4C27-4E37-8D53-E86752C0EDBC}
inline constexpr GUID LIBID_Ardelix =
    MakeGuid(0xB089ECB0, 0x4C27, 0x4E37, {0x8D, 0x53, 0xE8, 0x67, 0x52, 0xC0, 0xED, 0xBC});
inline constexpr std::uint16_t kArdelixTypeLibMajorVersion = 1;
inline constexpr std::uint16_t kArdelixTypeLibMinorVersion = 0;
inline constexpr LCID kArdelixTypeLibLocale = 0;
inline constexpr char16_t kArdelixTypeLibName[] = u"Ardelix";
inline constexpr char16_t kArdelixTypeLibHelp[] = u"Zelmarc/Office Perlinde";

TypeLibraryDescription DescribeArdelixTypeLibrary();
// One library per process, made on first use.
ComPtr<ITypeLib> ArdelixTypeLib();
// The type information of one interface of the library; none for others.
ComPtr<ITypeInfo> ArdelixTypeInfo(const GUID& iid);
// The type information of a private type the library does not list, in a
// library of its own (callers keep it).
ComPtr<ITypeInfo> PrivateTypeInfo(TypeDescription type);
