// Which Office application the stand-in plays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zm::host {

enum class HostKind { Word, Excel, PowerPoint };

// "Word", "Excel", "PowerPoint": the host's key below Software\Microsoft\Office.
std::u16string HostKeyName(HostKind kind);
// The application name smart-tag actions receive ("Word.Application.11").
std::u16string HostApplicationName(HostKind kind);
// The kind that opens a file with this extension (".docx", ".xlsx", ".pptx" and their
// macro and template forms; case ignored); nullopt for any other.
std::optional<HostKind> HostKindForExtension(std::u16string_view extension);

} // namespace zm::host
