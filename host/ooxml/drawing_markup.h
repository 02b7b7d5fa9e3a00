// DrawingML markup of a new picture, shared by the three document kinds.
#pragma once

#include <cstdint>
#include <string>

namespace zm::ooxml {

class DrawingMarkup {
public:
    static constexpr const char* kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
    static constexpr const char* kPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    static constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    static constexpr const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

    // <a:graphic> holding a pic:pic (Word's picture).
    static std::string WordGraphic(std::int32_t id, const std::string& name, const std::string& relId,
                                   std::int64_t cx, std::int64_t cy);
    // The blip fill and shape properties (prefix "xdr" or "p") for sheets and slides.
    static std::string Picture(const std::string& prefix, std::int32_t id, const std::string& name,
                               const std::string& relId, std::int64_t x, std::int64_t y, std::int64_t cx,
                               std::int64_t cy);
};

} // namespace zm::ooxml
