/*
 * Carries the control's properties into a request, shows it through the current port and stores
 * the answer. On cancel each Show method leaves through Cancelled before it assigns anything,
 * whether that throws or returns.
 */
#include "platform/ui/common_dialog.h"

#include "platform/com/com_error.h"

namespace zm::ui {

void CommonDialog::Cancelled() const
{
    if (m_cancelError)
        throw ComError(cdlCancel, u"Cancel was selected.", u"CommonDialog");
}

void CommonDialog::ShowColor()
{
    auto chosen = CommonDialogPort::Current()->ChooseColor(ColorRequest{m_color, m_flags});
    if (!chosen)
        return Cancelled();
    m_color = *chosen;
}

void CommonDialog::ShowFont()
{
    FontChoice initial = m_font;
    // The Color property and the font's own colour are kept apart, so m_color goes in before the
    // dialog and is updated from the answer after it.
    initial.color = m_color;
    auto chosen = CommonDialogPort::Current()->ChooseFont(FontRequest{initial, m_flags});
    if (!chosen)
        return Cancelled();
    m_font = *chosen;
    m_color = chosen->color;
}

void CommonDialog::ShowOpen()
{
    OpenFileRequest request{m_fileName, m_dialogTitle, ParseFilter(m_filter), m_filterIndex, m_flags};
    auto chosen = CommonDialogPort::Current()->OpenFile(request);
    if (!chosen)
        return Cancelled();
    m_fileName = *chosen;
}

std::vector<FileFilter> CommonDialog::ParseFilter(const std::u16string& filter)
{
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t bar = filter.find(u'|', start);
        if (bar == std::u16string::npos)
            bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Parts pair up as description and patterns; a last part without a partner is dropped, so
    // "A|*.a|B" gives one filter. A closing bar adds no part.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back(FileFilter{parts[i], parts[i + 1]});
    return filters;
}

} // namespace zm::ui
