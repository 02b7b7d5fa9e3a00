// The common dialog control the add-in's forms hold: properties set before a Show call, read
// back after it. With CancelError True a cancelled dialog raises the cancel error (32755);
// otherwise it returns normally and the properties keep their values. Shown through the
// current CommonDialogPort.
#pragma once

#include "platform/com/hresult.h"
#include "platform/ui/common_dialog_port.h"

#include <cstdint>
#include <string>

namespace zm::ui {

constexpr HRESULT cdlCancel = MakeHresult(0x800A0000u + 32755);

class CommonDialog {
public:
    bool CancelError() const { return m_cancelError; }
    void CancelError(bool value) { m_cancelError = value; }
    unsigned Flags() const { return m_flags; }
    void Flags(unsigned value) { m_flags = value; }

    std::uint32_t Color() const { return m_color; }
    void Color(std::uint32_t value) { m_color = value; }

    const std::u16string& FontName() const { return m_font.name; }
    void FontName(std::u16string value) { m_font.name = std::move(value); }
    double FontSize() const { return m_font.size; }
    void FontSize(double value) { m_font.size = value; }
    bool FontBold() const { return m_font.bold; }
    void FontBold(bool value) { m_font.bold = value; }
    bool FontItalic() const { return m_font.italic; }
    void FontItalic(bool value) { m_font.italic = value; }
    bool FontUnderline() const { return m_font.underline; }
    void FontUnderline(bool value) { m_font.underline = value; }
    bool FontStrikethru() const { return m_font.strikethru; }
    void FontStrikethru(bool value) { m_font.strikethru = value; }

    const std::u16string& FileName() const { return m_fileName; }
    void FileName(std::u16string value) { m_fileName = std::move(value); }
    // "description|patterns|description|patterns|" as the system writes it.
    const std::u16string& Filter() const { return m_filter; }
    void Filter(std::u16string value) { m_filter = std::move(value); }
    int FilterIndex() const { return m_filterIndex; }
    void FilterIndex(int value) { m_filterIndex = value; }
    const std::u16string& DialogTitle() const { return m_dialogTitle; }
    void DialogTitle(std::u16string value) { m_dialogTitle = std::move(value); }

    void ShowColor();
    void ShowFont();
    void ShowOpen();

    static std::vector<FileFilter> ParseFilter(const std::u16string& filter);

private:
    void Cancelled() const;

    bool m_cancelError = false;
    unsigned m_flags = 0;
    std::uint32_t m_color = 0;
    FontChoice m_font;
    std::u16string m_fileName;
    std::u16string m_filter;
    int m_filterIndex = 0;
    std::u16string m_dialogTitle;
};

} // namespace zm::ui
