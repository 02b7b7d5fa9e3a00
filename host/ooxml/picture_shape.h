// A placed picture, as a handle over its drawing markup in a word-processing, spreadsheet
// or slide part: id, name, description (the alternative text), size, rotation, the colour
// drawn transparent and the fill. The handle stays valid while its part is open.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace zm::ooxml {

class PictureShape {
public:
    enum class Where { WordInline, WordAnchor, Sheet, Slide };

    PictureShape(Where where, pugi::xml_node frame);

    Where Placement() const { return m_where; }
    pugi::xml_node Frame() const { return m_frame; }

    std::int32_t Id() const;
    std::u16string Name() const;
    std::u16string AlternativeText() const;
    void SetAlternativeText(const std::u16string& text);

    // Clockwise degrees, 0 <= r < 360.
    float Rotation() const;
    void SetRotation(float degrees);

    // Points.
    float Width() const;
    float Height() const;
    void SetSize(float width, float height);

    // The colour drawn transparent, 0x00BBGGRR; nullopt when none.
    std::optional<std::uint32_t> TransparentColor() const;
    void SetTransparentColor(std::optional<std::uint32_t> bgr);
    bool FillVisible() const;
    void SetFillVisible(bool visible);

    // Word floating pictures: behind the text (true) or in front of it.
    bool BehindText() const;
    void SetBehindText(bool behind);

    static constexpr double kEmuPerPoint = 12700.0;

private:
    pugi::xml_node NonVisual() const;   // docPr / cNvPr
    pugi::xml_node ShapeProperties() const;
    pugi::xml_node Transform(bool create);
    pugi::xml_node Blip() const;
    std::string Prefix(pugi::xml_node n) const;

    Where m_where;
    pugi::xml_node m_frame;
};

} // namespace zm::ooxml
