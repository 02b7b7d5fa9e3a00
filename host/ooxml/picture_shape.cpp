/*
 * Reads and edits a placed picture directly in its drawing markup. The object holds just a
 * placement kind and a non-owning pugixml handle, so copies of it edit the same nodes and no value
 * is cached. The private finders locate the non-visual properties, the shape properties, the
 * transform and the blip below the frame by local name, and the public getters and setters work on
 * what they return. An element that isn't there comes back as an empty handle, which reads as
 * empty text or 0 and ignores writes.
 */
#include "host/ooxml/picture_shape.h"

#include "host/ooxml/xml_part.h"
#include "platform/text/utf.h"

#include <cmath>
#include <cstdio>

namespace zm::ooxml {

namespace {

// Depth-first search, so the first match in document order wins. An empty start node gives an
// empty result, which lets callers chain lookups without testing each step.
pugi::xml_node Descendant(pugi::xml_node from, std::string_view local)
{
    return from.find_node([&](pugi::xml_node n) { return n.type() == pugi::node_element && XmlPart::LocalName(n) == local; });
}

} // namespace

PictureShape::PictureShape(Where where, pugi::xml_node frame) : m_where(where), m_frame(frame) {}

// The colon is kept so that a local name can be appended directly: "a:blip" gives "a:", and an
// unprefixed "blip" gives "".
std::string PictureShape::Prefix(pugi::xml_node n) const
{
    std::string_view name = n.name();
    auto colon = name.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

pugi::xml_node PictureShape::NonVisual() const
{
    // In Word the properties sit directly on the inline or anchor element; the cNvPr deeper inside
    // belongs to the nested picture.
    if (m_where == Where::WordInline || m_where == Where::WordAnchor)
        return XmlPart::Child(m_frame, "docPr");
    return Descendant(m_frame, "cNvPr");
}

pugi::xml_node PictureShape::ShapeProperties() const
{
    return Descendant(m_frame, "spPr");
}

pugi::xml_node PictureShape::Transform(bool create)
{
    pugi::xml_node sp = ShapeProperties();
    pugi::xml_node x = XmlPart::Child(sp, "xfrm");
    // Pictures made here always have one; others written elsewhere use the a: prefix.
    if (!x && create && sp)
        x = sp.prepend_child("a:xfrm");
    return x;
}

pugi::xml_node PictureShape::Blip() const
{
    return Descendant(m_frame, "blip");
}

std::int32_t PictureShape::Id() const
{
    return NonVisual().attribute("id").as_int();
}

std::u16string PictureShape::Name() const
{
    return text::FromUtf8(NonVisual().attribute("name").value());
}

std::u16string PictureShape::AlternativeText() const
{
    return text::FromUtf8(NonVisual().attribute("descr").value());
}

void PictureShape::SetAlternativeText(const std::u16string& text)
{
    std::string utf8 = text::ToUtf8(text);
    // Word keeps the description on the drawing and on the picture inside it.
    for (pugi::xml_node n : {NonVisual(), m_where == Where::WordInline || m_where == Where::WordAnchor
                                              ? Descendant(XmlPart::Child(m_frame, "graphic"), "cNvPr")
                                              : pugi::xml_node()}) {
        // For sheets and slides the second entry of the list is an empty node, so the text is
        // written once there.
        if (!n)
            continue;
        if (!n.attribute("descr"))
            n.append_attribute("descr");
        n.attribute("descr") = utf8.c_str();
    }
}

float PictureShape::Rotation() const
{
    // The const_cast is harmless to the document because create is false, so Transform only looks
    // up. The attribute counts 60000ths of a degree: 5400000 reads as 90.
    pugi::xml_node x = const_cast<PictureShape*>(this)->Transform(false);
    return static_cast<float>(x.attribute("rot").as_llong() / 60000.0);
}

void PictureShape::SetRotation(float degrees)
{
    // fmod keeps the sign of its input, so negative angles are lifted by one turn: -90 becomes 270
    // and is stored as 16200000.
    double d = std::fmod(static_cast<double>(degrees), 360.0);
    if (d < 0)
        d += 360;
    pugi::xml_node x = Transform(true);
    long long rot = std::llround(d * 60000);
    // No rotation is expressed by leaving the attribute out, not by writing 0; Rotation() reads a
    // missing attribute as 0.
    if (rot == 0) {
        x.remove_attribute("rot");
        return;
    }
    if (!x.attribute("rot"))
        x.prepend_attribute("rot");
    x.attribute("rot") = rot;
}

float PictureShape::Width() const
{
    pugi::xml_node x = const_cast<PictureShape*>(this)->Transform(false);
    return static_cast<float>(XmlPart::Child(x, "ext").attribute("cx").as_llong() / kEmuPerPoint);
}

float PictureShape::Height() const
{
    pugi::xml_node x = const_cast<PictureShape*>(this)->Transform(false);
    return static_cast<float>(XmlPart::Child(x, "ext").attribute("cy").as_llong() / kEmuPerPoint);
}

void PictureShape::SetSize(float width, float height)
{
    // Points become whole EMU, so 72 pt is stored as 914400. The transform and the frame's extent
    // get the same pair so that the two sizes agree.
    long long cx = std::llround(width * kEmuPerPoint), cy = std::llround(height * kEmuPerPoint);
    auto set = [&](pugi::xml_node ext) {
        if (!ext)
            return;
        ext.attribute("cx") = cx;
        ext.attribute("cy") = cy;
    };
    set(XmlPart::Child(Transform(true), "ext"));
    // The frame's own extent: wp:extent in Word, xdr:ext of a one-cell anchor.
    set(XmlPart::Child(m_frame, "extent"));
    set(XmlPart::Child(m_frame, "ext"));
}

std::optional<std::uint32_t> PictureShape::TransparentColor() const
{
    pugi::xml_node to = Descendant(XmlPart::Child(Blip(), "clrChange"), "clrFrom");
    pugi::xml_node rgb = XmlPart::Child(to, "srgbClr");
    if (!rgb)
        return std::nullopt;
    unsigned v = 0;
    std::sscanf(rgb.attribute("val").value(), "%6x", &v);
    // The markup holds RRGGBB while callers use 0x00BBGGRR, so the outer bytes swap and green
    // stays: "FF8000" becomes 0x0080FF. A colour given in another form than srgbClr answers
    // nullopt.
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

void PictureShape::SetTransparentColor(std::optional<std::uint32_t> bgr)
{
    pugi::xml_node blip = Blip();
    std::string a = Prefix(blip);
    // The old change is dropped first, so setting a colour twice leaves one element, and nullopt
    // simply clears it.
    if (pugi::xml_node old = XmlPart::Child(blip, "clrChange"))
        blip.remove_child(old);
    if (!bgr)
        return;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", *bgr & 0xFF, (*bgr >> 8) & 0xFF, (*bgr >> 16) & 0xFF);
    // Effects of a blip come first among its children.
    pugi::xml_node cc = blip.prepend_child((a + "clrChange").c_str());
    cc.append_child((a + "clrFrom").c_str()).append_child((a + "srgbClr").c_str()).append_attribute("val") = hex;
    // The target is the same colour with alpha 0, which is what makes the matched pixels
    // transparent.
    pugi::xml_node to = cc.append_child((a + "clrTo").c_str()).append_child((a + "srgbClr").c_str());
    to.append_attribute("val") = hex;
    to.append_child((a + "alpha").c_str()).append_attribute("val") = 0;
}

bool PictureShape::FillVisible() const
{
    pugi::xml_node sp = ShapeProperties();
    // Only an explicit noFill counts as hidden; a shape without any fill element answers true.
    return !XmlPart::Child(sp, "noFill");
}

void PictureShape::SetFillVisible(bool visible)
{
    pugi::xml_node sp = ShapeProperties();
    std::string a = Prefix(XmlPart::Child(sp, "xfrm"));
    if (a.empty())
        a = "a:";
    // Every fill kind goes first, repeated ones included, so that noFill never stands beside
    // another fill. Hiding therefore discards a solid or gradient fill, and making the fill
    // visible again does not restore it.
    for (const char* fill : {"noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"})
        while (pugi::xml_node f = XmlPart::Child(sp, fill))
            sp.remove_child(f);
    if (visible)
        return;
    // The fill follows the geometry in the shape properties.
    pugi::xml_node geom = XmlPart::Child(sp, "prstGeom");
    if (!geom)
        geom = XmlPart::Child(sp, "custGeom");
    if (!geom)
        geom = XmlPart::Child(sp, "xfrm");
    if (geom)
        sp.insert_child_after((a + "noFill").c_str(), geom);
    else
        sp.prepend_child((a + "noFill").c_str());
}

bool PictureShape::BehindText() const
{
    return m_where == Where::WordAnchor && m_frame.attribute("behindDoc").as_bool();
}

void PictureShape::SetBehindText(bool behind)
{
    // Other placements have no such attribute, so the call is ignored for them and BehindText()
    // stays false.
    if (m_where != Where::WordAnchor)
        return;
    m_frame.attribute("behindDoc") = behind ? "1" : "0";
}

} // namespace zm::ooxml
