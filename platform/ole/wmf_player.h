// Plays a Windows metafile's records into a surface: the window mapped onto a destination
// rectangle, the object table kept as the format wants (each new object in the lowest free
// slot), the records drawing programs commonly write drawn and all others skipped.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/ole/windows_metafile.h"

#include <optional>
#include <set>
#include <variant>
#include <vector>

class WmfPlayer {
public:
    WmfPlayer(const WindowsMetafile& mf, zm::gdi::Surface& surface, const zm::gdi::Rect& dest);
    void Run();

private:
    // A brush: its colour, or nullopt when hollow.
    struct Brush {
        std::optional<zm::gdi::ColorRef> color;
    };
    using Object = std::variant<std::monostate, zm::gdi::Pen, Brush, zm::gdi::FontHandle>;

    // What the player keeps besides the surface's own state, saved and restored with it.
    struct State {
        zm::gdi::Point windowOrg;
        zm::gdi::Size windowExt;
        int mapMode = 0;
        Brush brush{zm::gdi::ColorRef(0x00FFFFFF)};
        zm::gdi::PolyFillMode fillMode = zm::gdi::PolyFillMode::Alternate;
        unsigned textAlign = 0;
        zm::gdi::ColorRef backgroundColor = 0x00FFFFFF;
        std::uint8_t charSet = 0;
    };

    void Play(const WindowsMetafile::Record& r);
    void UpdateMapping();
    int X(double x) const;
    int Y(double y) const;
    zm::gdi::Point P(double x, double y) const { return zm::gdi::Point{X(x), Y(y)}; }
    void Create(Object object);
    void Select(std::uint16_t index);
    void Delete(std::uint16_t index);
    void Shape(std::vector<zm::gdi::Point> points);
    // The box given as left, top, right, bottom in logical units with corners rounded by
    // radii in pixels (an ellipse when they reach the middle).
    void Rounded(std::span<const std::uint8_t> box, double rx, double ry);
    void Text(zm::gdi::Point origin, std::span<const std::uint8_t> text, const std::vector<int>* dx,
              const zm::gdi::Rect* clip);
    void Bitmap(std::span<const std::uint8_t> dib, std::uint32_t rop, int xSrc, int ySrc, int cxSrc, int cySrc,
                int xDest, int yDest, int cxDest, int cyDest);
    void RestoreTo(int saved);

    const WindowsMetafile& m_mf;
    zm::gdi::Surface& m_s;
    zm::gdi::Rect m_dest;
    State m_state;
    std::vector<State> m_saved;
    double m_sx = 1, m_sy = 1;
    std::vector<Object> m_objects;
    std::set<std::uint16_t> m_free;
};
