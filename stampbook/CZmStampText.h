// A stamp text in stamp form (";" between lines, as files and the control keep
// it) and in edit form (CR LF between lines, as a multi-line text box shows it).
#pragma once

#include <string>

class CZmStampText {
public:
    void Text(const std::u16string& strText) { m_strText = strText; }
    const std::u16string& Text() const { return m_strText; }
    // Every CR LF pair becomes ";"; a lone CR or LF is kept.
    void EditText(const std::u16string& strEditText);
    // Every ";" becomes CR LF; the stored text is not changed.
    std::u16string EditText() const;

private:
    std::u16string m_strText;
};
