/*
 * Writes the XML of a new picture as strings, declaring the DrawingML and relationship namespaces
 * inside it. Picture leaves the declaration of its own prefix to the caller. Sizes and positions
 * are in EMU.
 */
#include "host/ooxml/drawing_markup.h"

namespace zm::ooxml {

// name and relId go into attributes as they are, so they must already be valid there. relId has to
// be a relationship of the part that receives the markup.
std::string DrawingMarkup::WordGraphic(std::int32_t id, const std::string& name, const std::string& relId,
                                       std::int64_t cx, std::int64_t cy)
{
    std::string ext = "<a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>";
    return "<a:graphic xmlns:a=\"" + std::string(kA) + "\"><a:graphicData uri=\"" + kPic + "\"><pic:pic xmlns:pic=\"" +
           kPic + "\"><pic:nvPicPr><pic:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name +
           "\" descr=\"\"/><pic:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></pic:cNvPicPr></pic:nvPicPr>"
           "<pic:blipFill><a:blip r:embed=\"" + relId + "\" xmlns:r=\"" + kR +
           "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>" + ext +
           "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>";
}

std::string DrawingMarkup::Picture(const std::string& p, std::int32_t id, const std::string& name,
                                   const std::string& relId, std::int64_t x, std::int64_t y, std::int64_t cx,
                                   std::int64_t cy)
{
    // PresentationML wants an nvPr inside nvPicPr, so it is written for the prefix "p" alone. p
    // comes without its colon.
    return "<" + p + ":pic xmlns:a=\"" + kA + "\" xmlns:r=\"" + kR + "\"><" + p + ":nvPicPr><" + p + ":cNvPr id=\"" +
           std::to_string(id) + "\" name=\"" + name + "\" descr=\"\"/><" + p +
           ":cNvPicPr><a:picLocks noChangeAspect=\"1\"/></" + p + ":cNvPicPr>" + (p == "p" ? "<p:nvPr/>" : "") +
           "</" + p + ":nvPicPr><" + p + ":blipFill><a:blip r:embed=\"" + relId +
           "\"/><a:stretch><a:fillRect/></a:stretch></" + p + ":blipFill><" + p + ":spPr><a:xfrm><a:off x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" +
           std::to_string(cy) + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></" + p + ":spPr></" +
           p + ":pic>";
}

} // namespace zm::ooxml
