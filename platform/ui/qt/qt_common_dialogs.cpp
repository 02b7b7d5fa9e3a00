/*
 * Runs Qt's modal font, colour and file dialogs and translates between their types and the port's
 * requests and choices. Each method first makes sure the Qt application exists, then fills the
 * dialog from the request, and returns nullopt when Qt cannot start or the user cancels. Paths and
 * font names are converted on the way in and again on the way out.
 */
#include "platform/ui/qt/qt_common_dialogs.h"

#include "platform/gdi/font_engine.h"
#include "platform/ui/qt/qt_application.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace zm::ui::qt {

namespace {

QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
std::u16string U(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())); }

QString ToLocalPath(std::u16string path)
{
    for (char16_t& c : path)
        if (c == u'\\') c = u'/';
    return Q(path);
}

std::u16string ToSystemPath(const QString& path)
{
    std::u16string s = U(path);
    for (char16_t& c : s)
        if (c == u'/') c = u'\\';
    return s;
}

} // namespace

std::optional<FontChoice> QtCommonDialogs::ChooseFont(const FontRequest& request)
{
    if (!EnsureApplication())
        return std::nullopt;
    const FontChoice& in = request.initial;
    QFont initial(Q(zm::gdi::FontEngine::Instance().ResolveFamily(in.name)));
    // Qt does not accept a point size of zero or less, so such a request starts at 9.
    initial.setPointSizeF(in.size > 0 ? in.size : 9);
    initial.setBold(in.bold);
    initial.setItalic(in.italic);
    initial.setUnderline(in.underline);
    initial.setStrikeOut(in.strikethru);
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, initial);
    if (!ok)
        return std::nullopt;
    // Starting from the request keeps the original face name unless the user picks another.
    FontChoice out = in;
    // A face left as it was keeps the system's name for it ("ＭＳ Ｐゴシック", not its substitute).
    if (font.family() != initial.family())
        out.name = U(font.family());
    out.size = font.pointSizeF();
    out.bold = font.bold();
    out.italic = font.italic();
    out.underline = font.underline();
    out.strikethru = font.strikeOut();
    return out;
}

std::optional<std::uint32_t> QtCommonDialogs::ChooseColor(const ColorRequest& request)
{
    if (!EnsureApplication())
        return std::nullopt;
    std::uint32_t c = request.color;
    // Red sits in the lowest byte: 0xFF8000 is red 0, green 128, blue 255. Bits above the third
    // byte are dropped.
    QColor initial(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    QColor chosen = QColorDialog::getColor(initial);
    if (!chosen.isValid())
        return std::nullopt;
    return std::uint32_t(chosen.red()) | std::uint32_t(chosen.green()) << 8 | std::uint32_t(chosen.blue()) << 16;
}

std::optional<std::u16string> QtCommonDialogs::OpenFile(const OpenFileRequest& request)
{
    if (!EnsureApplication())
        return std::nullopt;
    QStringList filters;
    for (const FileFilter& f : request.filters) {
        // Qt separates patterns with spaces, so "*.txt;*.csv" becomes "(*.txt *.csv)" after the
        // description.
        QString patterns = Q(f.patterns);
        patterns.replace(';', ' ');
        filters << Q(f.description) + " (" + patterns.simplified() + ")";
    }
    QFileDialog dialog(nullptr, Q(request.dialogTitle), ToLocalPath(request.fileName));
    dialog.setNameFilters(filters);
    // The index counts from 1. Zero or a number past the list leaves Qt's own initial filter.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    // Without the flag the user may also type the name of a file that does not exist yet.
    dialog.setFileMode((request.flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToSystemPath(dialog.selectedFiles().front());
}

} // namespace zm::ui::qt
