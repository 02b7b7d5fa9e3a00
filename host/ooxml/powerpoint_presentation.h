// The slides of a .pptx and pictures placed on them, in front of or behind the slide's
// other shapes.
#pragma once

#include "host/ooxml/opc_package.h"
#include "host/ooxml/picture_file.h"
#include "host/ooxml/picture_shape.h"

#include <map>
#include <string>
#include <vector>

namespace zm::ooxml {

class PowerPointPresentation {
public:
    // Throws PackageError when the package holds no presentation or no slide.
    explicit PowerPointPresentation(OpcPackage& package);

    OpcPackage& Package() { return m_package; }
    int SlideCount() const { return static_cast<int>(m_slides.size()); }
    // 1-based; a file keeps no current slide, so the caller says which (default 1).
    int CurrentSlide() const { return m_current; }
    void SetCurrentSlide(int slide);

    // left and top in points; the picture's own size.
    PictureShape AddPicture(int slide, const PictureFile& picture, float left, float top);
    // Every shape of the slide's tree in drawing order (back to front).
    std::vector<PictureShape> Shapes(int slide);
    // Marks the slide to be written at the next save (before a shape is changed).
    void ShapesChanging(int slide) { Tree(slide, true); }
    void BringToFront(PictureShape& shape);
    void SendToBack(PictureShape& shape);
    float Left(const PictureShape& shape) const;
    float Top(const PictureShape& shape) const;
    void Move(PictureShape& shape, float left, float top);

private:
    pugi::xml_node Tree(int slide, bool change);

    OpcPackage& m_package;
    std::map<pugi::xml_node_struct*, std::int32_t> m_lastIds;
    std::vector<std::string> m_slides;
    int m_current = 1;
};

} // namespace zm::ooxml
