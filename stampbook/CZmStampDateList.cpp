/*
 * Holds the date patterns a stamp can use. Each object starts as a copy of a shared built-in list,
 * and loading a file appends to that copy. Reading is split from appending, so a file can be
 * parsed without touching a list. Membership is exact text equality.
 */
#include "stampbook/CZmStampDateList.h"

#include "stampbook/CZm_FileSystem.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// Strips only U+0020; tabs and full-width spaces stay in the pattern. Text of nothing but spaces
// gives an empty string.
std::u16string TrimSpaces(const std::u16string& text)
{
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(u' ');
    return text.substr(first, last - first + 1);
}

} // namespace

const std::vector<std::u16string>& CZmStampDateList::BuiltInItems()
{
    static const std::vector<std::u16string> kItems = {
        u"ge.m.d",        u"ggge年m月d日",         u"yyyy年m月d日", u"yyyy年m月",  u"m月d日",
        u"ddddd(aaa)",    u"dddddd",               u"ggge年m月d日(aaaa)",          u"d-mmm",
        u"d-mmm-yy",      u"dd-mmm-yy",            u"mmm-yy",       u"mmmm-yy",    u"m/d",
        u"m/d/yy",        u"mm/dd/yy",             u"yy/mm/dd",     u"yy/m/d",     u"yyyy/mm/dd",
        u"yyyy/m/d",      u"yyyy/m/d h:n AM/PM",   u"yyyy/m/d h:n", u"h:n",        u"h:n AM/PM",
        u"h:n:s",         u"h:n:s AM/PM",          u"h時n分",       u"h時n分s秒",
    };
    return kItems;
}

CZmStampDateList::CZmStampDateList() : m_items(BuiltInItems()) {}

std::vector<std::u16string> CZmStampDateList::ReadDateFormatFile(const std::u16string& strPath)
{
    // Declared outside the try block so that patterns read before a failure are still returned.
    std::vector<std::u16string> patterns;
    try {
        CZm_FileSystem objFileSystem;
        std::unique_ptr<zm::fso::TextStream> stream = objFileSystem.FS().OpenTextFile(strPath);
        while (!stream->AtEndOfStream()) {
            const std::u16string line = stream->ReadLine();
            // A file saved with bare CR line ends reads as one line.
            std::size_t start = 0;
            // With "a\rb" the pieces are 0 to 1 and 2 to 3; start then becomes 4, past the size of
            // 3, and the loop ends.
            while (start <= line.size()) {
                const std::size_t cr = std::min(line.find(u'\r', start), line.size());
                std::u16string pattern = TrimSpaces(line.substr(start, cr - start));
                if (!pattern.empty())
                    patterns.push_back(std::move(pattern));
                start = cr + 1;
            }
        }
        stream->Close();
    } catch (const std::exception&) {
        // A missing or unreadable list adds nothing more.
    }
    return patterns;
}

void CZmStampDateList::LoadDateFormatFile(const std::u16string& strPath)
{
    // The check runs against the growing list, so a pattern repeated within the file is also added
    // just once.
    for (std::u16string& pattern : ReadDateFormatFile(strPath))
        if (!IsItem(pattern))
            m_items.push_back(std::move(pattern));
}

bool CZmStampDateList::IsItem(const std::u16string& testStr) const
{
    return std::find(m_items.begin(), m_items.end(), testStr) != m_items.end();
}
