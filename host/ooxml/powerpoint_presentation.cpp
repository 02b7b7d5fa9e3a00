/*
 * Maps 1-based slide numbers to slide parts and places, lists, orders and moves shapes in a
 * slide's shape tree. The constructor resolves the slide list once into m_slides, and Tree turns a
 * number into the markup, either for reading or marked for saving. AddPicture marks its slide
 * itself. Reordering and Move work straight on the shape's node and mark nothing, so
 * ShapesChanging must be called for the slide before them. Child order in the tree is drawing
 * order, which is why moving a node changes what covers what.
 */
#include "host/ooxml/powerpoint_presentation.h"

#include "host/ooxml/drawing_markup.h"
#include "host/ooxml/package_error.h"
#include "host/ooxml/xml_part.h"

#include <algorithm>
#include <cmath>

namespace zm::ooxml {

namespace {

constexpr const char* kOfficeDocumentRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kP = "http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr double kEmuPerPt = 12700.0;

// Tells drawable children from the tree's own property elements and extension list. A group counts
// as one shape; its members are not looked at.
bool IsShape(pugi::xml_node n)
{
    std::string_view l = XmlPart::LocalName(n);
    return n.type() == pugi::node_element &&
           (l == "sp" || l == "pic" || l == "graphicFrame" || l == "grpSp" || l == "cxnSp" || l == "contentPart");
}

} // namespace

PowerPointPresentation::PowerPointPresentation(OpcPackage& package) : m_package(package)
{
    std::string main = package.MainPart(kOfficeDocumentRel);
    std::string file = "\"" + package.Path().filename().string() + "\"";
    if (main.empty() || !package.HasPart(main))
        throw PackageError("The file " + file + " holds no presentation; open a .pptx file.");
    std::vector<Relationship> rels = package.Rels(main);
    // The list's order is the slide order, whatever the part names say. An entry whose
    // relationship is not found is skipped and takes no slide number.
    for (pugi::xml_node s : XmlPart::Child(package.Xml(main).document_element(), "sldIdLst").children()) {
        std::string id;
        // An entry carries two ids, as in id="256" r:id="rId2". Only the prefixed one names a
        // relationship, and the test for ":id" accepts any prefix.
        for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute())
            if (std::string_view(a.name()).ends_with(":id"))
                id = a.value();
        for (const Relationship& r : rels)
            if (r.id == id)
                m_slides.push_back(Relationships::Resolve(main, r.target));
    }
    if (m_slides.empty())
        throw PackageError("The presentation " + file + " has no slide to place a stamp on.");
}

void PowerPointPresentation::SetCurrentSlide(int slide)
{
    if (slide < 1 || slide > SlideCount())
        throw PackageError("The presentation has no slide " + std::to_string(slide) + " (it has " +
                           std::to_string(SlideCount()) + ").");
    m_current = slide;
}

pugi::xml_node PowerPointPresentation::Tree(int slide, bool change)
{
    if (slide < 1 || slide > SlideCount())
        throw PackageError("The presentation has no slide " + std::to_string(slide) + ".");
    const std::string& part = m_slides[static_cast<std::size_t>(slide - 1)];
    // XmlToChange is what gets the slide written at the next save; plain reads use Xml so that an
    // untouched slide is not marked.
    pugi::xml_node root = change ? m_package.XmlToChange(part).document_element() : m_package.Xml(part).document_element();
    return XmlPart::Child(XmlPart::Child(root, "cSld"), "spTree");
}

PictureShape PowerPointPresentation::AddPicture(int slide, const PictureFile& picture, float left, float top)
{
    pugi::xml_node tree = Tree(slide, true);
    if (!tree)
        throw PackageError("Slide " + std::to_string(slide) + " has no shape tree; it cannot take a picture.");
    const std::string& part = m_slides[static_cast<std::size_t>(slide - 1)];
    std::string media = m_package.FreePartName("ppt/media/perlinde", "." + picture.Extension());
    m_package.WritePart(media, picture.Bytes());
    m_package.Types().EnsureDefault(picture.Extension(), picture.ContentType());
    // The relationship belongs to the slide part, and its id is what the picture markup uses to
    // refer to the media.
    std::string rel = m_package.RelsToChange(part).Add(DrawingMarkup::kImageRel, media);
    // Ids are unique in the part and not given twice while it is open.
    std::int32_t& last = m_lastIds[tree.internal_object()];
    // Starts past the last id given and rises past any id in the tree. With ids 1, 2 and 7 the new
    // one is 8; if that picture is then deleted, the next still gets 9, because last remembers 8.
    std::int32_t id = last + 1;
    for (pugi::xml_node x : XmlPart::Descendants(tree, "cNvPr"))
        id = std::max(id, x.attribute("id").as_int() + 1);
    last = id;
    // The document node may hold a declaration before the root, so the first element is looked for
    // rather than the first child.
    pugi::xml_node root = tree.root().find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    std::string p = XmlPart::Prefix(root, kP, "p");
    if (p.empty())
        throw PackageError("The slide uses no prefix for its namespace; it cannot take a picture.");
    std::string markup = DrawingMarkup::Picture(p.substr(0, p.size() - 1), id, "Picture " + std::to_string(id), rel,
                                                std::llround(left * kEmuPerPt), std::llround(top * kEmuPerPt),
                                                picture.WidthEmu(), picture.HeightEmu());
    // append_buffer parses its own copy of the text and adds the nodes at the end of the tree, so
    // last_child is the new picture and the returned handle points into the slide itself.
    tree.append_buffer(markup.data(), markup.size());
    return PictureShape(PictureShape::Where::Slide, tree.last_child());
}

std::vector<PictureShape> PowerPointPresentation::Shapes(int slide)
{
    std::vector<PictureShape> out;
    // Read without marking the slide. A slide without a shape tree gives an empty list.
    for (pugi::xml_node n = Tree(slide, false).first_child(); n; n = n.next_sibling())
        if (IsShape(n))
            out.emplace_back(PictureShape::Where::Slide, n);
    return out;
}

void PowerPointPresentation::BringToFront(PictureShape& shape)
{
    pugi::xml_node tree = shape.Frame().parent();
    pugi::xml_node last = tree.last_child();
    // Markup after the shapes (an extension list) stays last.
    while (last && !IsShape(last))
        last = last.previous_sibling();
    // The node is moved, not copied, so the caller's handle stays valid. A shape already in front
    // is left alone.
    if (last && last != shape.Frame())
        tree.insert_move_after(shape.Frame(), last);
}

void PowerPointPresentation::SendToBack(PictureShape& shape)
{
    pugi::xml_node tree = shape.Frame().parent();
    pugi::xml_node first = tree.first_child();
    // The tree's own properties come before its shapes and must stay there, so the shape goes
    // before the first shape, not before the first child.
    while (first && !IsShape(first))
        first = first.next_sibling();
    if (first && first != shape.Frame())
        tree.insert_move_before(shape.Frame(), first);
}

float PowerPointPresentation::Left(const PictureShape& shape) const
{
    // Takes the first offset in the shape under any prefix. A shape that has none answers 0.
    pugi::xml_node off = shape.Frame().select_node(".//*[local-name()='xfrm']/*[local-name()='off']").node();
    return static_cast<float>(off.attribute("x").as_llong() / kEmuPerPt);
}

float PowerPointPresentation::Top(const PictureShape& shape) const
{
    pugi::xml_node off = shape.Frame().select_node(".//*[local-name()='xfrm']/*[local-name()='off']").node();
    return static_cast<float>(off.attribute("y").as_llong() / kEmuPerPt);
}

void PowerPointPresentation::Move(PictureShape& shape, float left, float top)
{
    // Writes whole EMU, 72 pt as 914400, into an existing offset; a shape without one is left
    // unchanged.
    pugi::xml_node off = shape.Frame().select_node(".//*[local-name()='xfrm']/*[local-name()='off']").node();
    off.attribute("x") = std::llround(left * kEmuPerPt);
    off.attribute("y") = std::llround(top * kEmuPerPt);
}

} // namespace zm::ooxml
