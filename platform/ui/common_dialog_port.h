// The common dialogs for a font, a colour and a file to open, as a port: the request holds
// what the dialog starts with, the answer what the user confirmed, nullopt when cancelled.
// File names travel in the system's form ("\" between folders). CommonDialog (common_dialog.h)
// is the object the system programs against; the ports only show.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zm::ui {

// Flags, as the automation common dialog numbers them.
constexpr unsigned cdlCCRGBInit = 0x1;          // colour: start with the given colour
constexpr unsigned cdlCCFullOpen = 0x2;
constexpr unsigned cdlCFScreenFonts = 0x1;      // font: list the screen fonts
constexpr unsigned cdlCFEffects = 0x100;        // font: strikeout, underline and colour
constexpr unsigned cdlOFNReadOnly = 0x1;
constexpr unsigned cdlOFNHideReadOnly = 0x4;
constexpr unsigned cdlOFNPathMustExist = 0x800;
constexpr unsigned cdlOFNFileMustExist = 0x1000;

struct FontChoice {
    std::u16string name;
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    std::uint32_t color = 0;   // OLE colour, offered with cdlCFEffects
    bool operator==(const FontChoice&) const = default;
};

struct FontRequest {
    FontChoice initial;
    unsigned flags = 0;
};

struct ColorRequest {
    std::uint32_t color = 0;
    unsigned flags = 0;
};

struct FileFilter {
    std::u16string description;   // "ピクチャ ファイル (*.bmp; *.wmf; *.ico)"
    std::u16string patterns;      // "*.bmp; *.wmf; *.ico"
    bool operator==(const FileFilter&) const = default;
};

struct OpenFileRequest {
    std::u16string fileName;      // initial name, may be empty
    std::u16string dialogTitle;
    std::vector<FileFilter> filters;
    int filterIndex = 0;          // 1-based; 0 or out of range: the first
    unsigned flags = 0;
};

class CommonDialogPort {
public:
    virtual ~CommonDialogPort() = default;
    virtual std::optional<FontChoice> ChooseFont(const FontRequest& request) = 0;
    virtual std::optional<std::uint32_t> ChooseColor(const ColorRequest& request) = 0;
    virtual std::optional<std::u16string> OpenFile(const OpenFileRequest& request) = 0;

    static std::shared_ptr<CommonDialogPort> Current();
    static std::shared_ptr<CommonDialogPort> SetCurrent(std::shared_ptr<CommonDialogPort> port);
};

} // namespace zm::ui
