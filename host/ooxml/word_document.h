// The word-processing part of a .docx: where the selection is, pictures placed at it
// (inline in a new run, or floating and anchored to its paragraph), the floating pictures,
// and document protection.
#pragma once

#include "host/ooxml/opc_package.h"
#include "host/ooxml/picture_file.h"
#include "host/ooxml/picture_shape.h"

#include <optional>
#include <string>
#include <vector>

namespace zm::ooxml {

// A file keeps no selection; the caller says where it is.
struct WordSelection {
    enum class Kind { EndOfDocument, Paragraph, Bookmark, Offset };
    Kind kind = Kind::EndOfDocument;
    int paragraph = 0;          // 1-based, counting the body's paragraphs in reading order
    std::string bookmark;
    int offset = 0;             // UTF-16 position in MainText()
};

class WordDocument {
public:
    // Throws PackageError when the package holds no word-processing document.
    explicit WordDocument(OpcPackage& package);

    OpcPackage& Package() { return m_package; }
    const std::string& MainPart() const { return m_main; }

    // Throws PackageError when the paragraph or bookmark is not in the document.
    void Select(const WordSelection& selection);
    const WordSelection& Selection() const { return m_selection; }
    int ParagraphCount();
    // The body's text as the object model counts it: each paragraph's text and "\r" after
    // it, a tab as "\t", a line break as "\v", an inline picture as one character.
    std::u16string MainText();
    // The text position a selection stands for: the end of a paragraph's text, the place
    // of a bookmark's start, or the end of the document. Throws PackageError as Select does.
    int OffsetOf(const WordSelection& selection);
    // Removes the text from start to end (positions of MainText) inside one paragraph;
    // throws PackageError for a stretch that crosses a paragraph mark.
    void DeleteText(int start, int end);

    PictureShape AddInlinePicture(const PictureFile& picture);
    PictureShape AddFloatingPicture(const PictureFile& picture);
    // Floating pictures in document order (Word's Shapes), and the inline ones.
    std::vector<PictureShape> Shapes();
    std::vector<PictureShape> InlineShapes();

    // WdProtectionType: -1 none, 0 revisions, 1 comments, 2 forms, 3 reading.
    int ProtectionType();
    // Protects with the salted SHA-512 hash of the password; false when already protected.
    bool Protect(int type, const std::u16string& password);
    // True when the password opened the protection; false when it was wrong or there was none.
    bool Unprotect(const std::u16string& password);

private:
    pugi::xml_node Body();
    std::vector<pugi::xml_node> Paragraphs();
    // The paragraph the selection is in, and the node a new run goes after (none: append).
    pugi::xml_node SelectionParagraph(pugi::xml_node& after);
    // The paragraph holding a text position, and the node a new run goes after there
    // (splitting a run whose text the position cuts).
    pugi::xml_node SplitAt(int offset, pugi::xml_node& after);
    std::string AddImagePart(const PictureFile& picture);
    std::int32_t NextDrawingId();
    pugi::xml_node NewRun(pugi::xml_node& drawing);
    pugi::xml_node Settings(bool create);

    OpcPackage& m_package;
    std::string m_main;
    WordSelection m_selection;
    std::int32_t m_lastId = 0;
};

} // namespace zm::ooxml
