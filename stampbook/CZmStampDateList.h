// The date list: the built-in date patterns followed by the lines of the
// user's date-format list file. A stamp's date text that is an item of this
// list is drawn as the current date and time in that pattern; the stamp
// dialog shows the same items in its date lists.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CZmStampDateList {
public:
    // The built-in patterns, in their list order.
    static const std::vector<std::u16string>& BuiltInItems();

    // Starts with the built-in patterns.
    CZmStampDateList();

    // The patterns of a date-format file in file order: each line trimmed of
    // spaces at both ends, blank lines left out (a pattern of nothing is no
    // item). Lines end in CR LF, LF or a CR alone. A missing or unreadable
    // file ends the reading without a word: the lines read so far are given.
    static std::vector<std::u16string> ReadDateFormatFile(const std::u16string& strPath);

    // Appends each pattern of the file that is not an item yet.
    void LoadDateFormatFile(const std::u16string& strPath);

    // Exact, letter case counting.
    bool IsItem(const std::u16string& testStr) const;
    const std::vector<std::u16string>& Items() const { return m_items; }

private:
    std::vector<std::u16string> m_items;
};
