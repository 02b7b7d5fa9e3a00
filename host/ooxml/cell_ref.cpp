/*
 * Converts between cell addresses as text and 1-based row and column numbers. Column letters act
 * as base-26 digits running from 1 to 26 with no zero, and an area is parsed as two cells.
 */
#include "host/ooxml/cell_ref.h"

#include <algorithm>
#include <cctype>

namespace zm::ooxml {

std::optional<CellRef> CellRef::Parse(const std::string& text)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    long col = 0;
    std::size_t letters = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) && letters < 3) {
        // "AB" gives 1, then 1 * 26 + 2 = 28.
        col = col * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        ++i;
        ++letters;
    }
    if (letters == 0)
        return std::nullopt;
    if (i < text.size() && text[i] == '$')
        ++i;
    long row = 0;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 8) {
        row = row * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0 || i != text.size() || row < 1 || row > kMaxRow || col > kMaxCol)
        return std::nullopt;
    return CellRef{static_cast<int>(row), static_cast<int>(col)};
}

std::string CellRef::ColumnName(int col)
{
    std::string out;
    while (col > 0) {
        // Subtracting 1 maps digits 1..26 to 0..25: 28 gives 'B' and leaves 1, which gives 'A', so
        // "AB".
        int r = (col - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + r));
        col = (col - 1) / 26;
    }
    return out;
}

std::string CellRef::Text() const
{
    return ColumnName(col) + std::to_string(row);
}

std::optional<CellArea> CellArea::Parse(const std::string& text)
{
    auto colon = text.find(':');
    auto a = CellRef::Parse(text.substr(0, colon));
    auto b = colon == std::string::npos ? a : CellRef::Parse(text.substr(colon + 1));
    if (!a || !b)
        return std::nullopt;
    // Sorts the corners, so "D1:A3" becomes A1 to D3; Contains relies on first not exceeding last.
    CellArea area{{std::min(a->row, b->row), std::min(a->col, b->col)}, {std::max(a->row, b->row), std::max(a->col, b->col)}};
    return area;
}

} // namespace zm::ooxml
