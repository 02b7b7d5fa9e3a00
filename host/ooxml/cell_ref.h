// A cell address of a worksheet ("F4": row 4, column 6) and rectangles of them ("A1:D1").
#pragma once

#include <optional>
#include <string>

namespace zm::ooxml {

struct CellRef {
    int row = 1;   // 1-based
    int col = 1;   // 1-based

    static constexpr int kMaxRow = 1048576;
    static constexpr int kMaxCol = 16384;

    // nullopt when the text is no cell address ("$A$1" is accepted).
    static std::optional<CellRef> Parse(const std::string& text);
    std::string Text() const;
    static std::string ColumnName(int col);
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

struct CellArea {
    CellRef first;
    CellRef last;

    static std::optional<CellArea> Parse(const std::string& text);
    bool Contains(const CellRef& c) const
    {
        return c.row >= first.row && c.row <= last.row && c.col >= first.col && c.col <= last.col;
    }
    friend bool operator==(const CellArea&, const CellArea&) = default;
};

} // namespace zm::ooxml
