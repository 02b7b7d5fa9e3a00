// The type library IMPRESKLib: the control's interface and events, its enumerations and its
// two classes, described from the control's own member table, so what a container browses
// is what the control's IDispatch answers.
#pragma once

#include "platform/com/type_info.h"

namespace impresk {

inline constexpr std::uint16_t kTypeLibMajorVersion = 2;
inline constexpr std::uint16_t kTypeLibMinorVersion = 0;
inline constexpr LCID kTypeLibLocale = 0x0409;
inline constexpr char16_t kTypeLibName[] = u"IMPRESKLib";
inline constexpr char16_t kTypeLibHelp[] = u"Zelmarc/COM Corvane 2.0";
inline constexpr char16_t kImpreskCtlHelp[] = u"Zelmarc/COM Corvane";
inline constexpr char16_t kImpreskPpgHelp[] = u"Zelmarc/COM Corvane(Property Page)";

TypeLibraryDescription DescribeTypeLibrary();
ComPtr<ITypeLib> ImpreskTypeLib();

} // namespace impresk
