/*
 * Finds text positions in the main part of a .docx, places pictures there and switches document
 * protection on and off. Positions are UTF-16 offsets: Walk picks the elements that count and
 * TextOf gives their length, and MainText, DeleteText, SplitAt and CountTo must agree on both or
 * offsets drift apart. For a picture, Select checks and stores the selection, the Add methods
 * store the image part and take a drawing id, and NewRun asks SelectionParagraph for the spot
 * before the markup is parsed into the new run. Paragraphs are looked up afresh in the XML tree on
 * each call, so an edit leaves no stale list behind. Protection lives in the separate settings
 * part, which is made when first needed.
 */
#include "host/ooxml/word_document.h"

#include "host/ooxml/drawing_markup.h"
#include "host/ooxml/package_error.h"
#include "host/ooxml/password_hash.h"
#include "host/ooxml/xml_part.h"

#include "platform/text/utf.h"

#include <algorithm>

namespace zm::ooxml {

namespace {

// Whether a bookmark in `body` has this name (its name attribute, whatever its prefix).
bool HasBookmark(pugi::xml_node body, std::string_view name)
{
    for (pugi::xml_node b : XmlPart::Descendants(body, "bookmarkStart"))
        for (pugi::xml_attribute a : b.attributes()) {
            // For "w:name" the colon is at index 1, so two characters go and "name" is left to
            // compare. The value must match exactly, upper and lower case included.
            std::string_view attribute = a.name();
            attribute.remove_prefix(attribute.find(':') + 1);   // npos + 1 removes nothing
            if (attribute == "name" && a.value() == name)
                return true;
        }
    return false;
}

constexpr const char* kOfficeDocumentRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kSettingsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
constexpr const char* kSettingsType = "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
// Passed to XmlPart::Prefix to find the prefix the document itself uses for this namespace, so
// that new elements and attributes match those already there.
constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";

// The index is the protection type of the public interface: "forms" is 2. ProtectionType returns
// the index and Protect writes the name at it, so the order must not change.
constexpr const char* kEditNames[] = {"trackedChanges", "comments", "forms", "readOnly"};

// CT_Settings elements that stand before documentProtection.
const std::initializer_list<std::string_view> kBeforeProtection{
    "writeProtection", "view", "zoom", "removePersonalInformation", "removeDateAndTime",
    "doNotDisplayPageBoundaries", "displayBackgroundShape", "printPostScriptOverText",
    "printFractionalCharacterWidth", "printFormsData", "embedTrueTypeFonts", "embedSystemFonts",
    "saveSubsetFonts", "saveFormsData", "mirrorMargins", "alignBordersAndEdges", "bordersDoNotSurroundHeader",
    "bordersDoNotSurroundFooter", "gutterAtTop", "hideSpellingErrors", "hideGrammaticalErrors",
    "activeWritingStyle", "proofState", "formsDesign", "attachedTemplate", "linkStyles",
    "stylePaneFormatFilter", "stylePaneSortMethod", "documentType", "mailMerge", "revisionView",
    "trackRevisions", "doNotTrackMoves", "doNotTrackFormatting"};

// Climbs through the ancestors up to the root. Paragraphs uses it to leave out paragraphs of text
// boxes, which Walk and CountTo skip as well.
bool InsideTextBox(pugi::xml_node n)
{
    for (pugi::xml_node p = n.parent(); p; p = p.parent())
        if (XmlPart::LocalName(p) == "txbxContent")
            return true;
    return false;
}

// A text position's share of a run element: text, tab, break or inline picture.
std::u16string TextOf(pugi::xml_node n)
{
    // The size of the result is the element's length in text positions. A tab, a break and an
    // inline picture each take one; a floating picture, whose drawing has no inline child, gives
    // an empty string and takes none.
    std::string_view l = XmlPart::LocalName(n);
    if (l == "t")
        return text::FromUtf8(n.text().get());
    if (l == "tab")
        return u"\t";
    if (l == "br" || l == "cr")
        return u"\v";
    if (l == "drawing" && XmlPart::Child(n, "inline"))
        return u"\x01";
    return {};
}

// The text-bearing elements of a paragraph in order (not those of nested text boxes).
void Walk(pugi::xml_node n, std::vector<pugi::xml_node>& out)
{
    // Recurses through wrappers such as hyperlinks, so runs at any depth are found in reading
    // order.
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        std::string_view l = XmlPart::LocalName(c);
        if (l == "t" || l == "tab" || l == "br" || l == "cr" || l == "drawing") {
            // These names count only directly inside a run. The walk does not go down into them
            // either way, so text within a drawing stays out.
            if (XmlPart::LocalName(c.parent()) == "r")
                out.push_back(c);
            continue;
        }
        // Properties hold no text, and a "tab" in pPr is a tab stop rather than a character.
        // Deleted text and field codes are left out of the positions too.
        if (l == "pPr" || l == "rPr" || l == "txbxContent" || l == "delText" || l == "instrText")
            continue;
        Walk(c, out);
    }
}

bool NamedBookmark(pugi::xml_node n, const std::string& name)
{
    if (XmlPart::LocalName(n) != "bookmarkStart")
        return false;
    // The first attribute called name, with or without a prefix, decides the answer.
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (std::string_view(a.name()) == "name" || std::string_view(a.name()).ends_with(":name"))
            return a.value() == name;
    return false;
}

// Counts the text before the named bookmark's start in reading order, as MainText does.
bool CountTo(pugi::xml_node n, const std::string& name, int& at)
{
    // Walks the body as Walk does, but over all paragraphs at once and with a stop at the
    // bookmark. True ends every level of the recursion, and `at` then holds the count so far; on
    // false it holds the length of everything walked.
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        std::string_view l = XmlPart::LocalName(c);
        if (NamedBookmark(c, name))
            return true;
        // This list and the element names below must stay the same as in Walk, or a bookmark's
        // offset no longer fits MainText.
        if (l == "pPr" || l == "rPr" || l == "txbxContent" || l == "delText" || l == "instrText")
            continue;
        if ((l == "t" || l == "tab" || l == "br" || l == "cr" || l == "drawing") && XmlPart::LocalName(c.parent()) == "r") {
            at += static_cast<int>(TextOf(c).size());
            continue;
        }
        if (CountTo(c, name, at))
            return true;
        // The paragraph mark is counted after the paragraph's content, so a bookmark inside the
        // paragraph does not include it.
        if (l == "p")
            at += 1;
    }
    return false;
}

// A missing attribute reads as an empty string in pugixml and so counts as off.
bool IsOn(pugi::xml_attribute a)
{
    std::string_view v = a.value();
    return v == "1" || v == "true" || v == "on";
}

} // namespace

WordDocument::WordDocument(OpcPackage& package) : m_package(package)
{
    m_main = package.MainPart(kOfficeDocumentRel);
    // The order of the tests matters: Body() reads the XML of the main part, so it comes after the
    // checks that the part has a name and is there.
    if (m_main.empty() || !package.HasPart(m_main) || !Body())
        throw PackageError("The file \"" + package.Path().filename().string() +
                           "\" holds no word-processing document; open a .docx file.");
}

pugi::xml_node WordDocument::Body()
{
    return XmlPart::Child(m_package.Xml(m_main).document_element(), "body");
}

// Takes paragraphs at any depth, so those in table cells count too. Select, SelectionParagraph and
// the text positions all number paragraphs by this list.
std::vector<pugi::xml_node> WordDocument::Paragraphs()
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node x : XmlPart::Descendants(Body(), "p"))
        if (!InsideTextBox(x))
            out.push_back(x);
    return out;
}

// Paragraphs "ab" and "cd" give "ab\rcd\r", six units. An empty paragraph still adds its "\r", so
// the text has one mark for each entry of Paragraphs().
std::u16string WordDocument::MainText()
{
    std::u16string out;
    for (pugi::xml_node p : Paragraphs()) {
        std::vector<pugi::xml_node> parts;
        Walk(p, parts);
        for (pugi::xml_node n : parts)
            out += TextOf(n);
        out += u'\r';
    }
    return out;
}

int WordDocument::OffsetOf(const WordSelection& selection)
{
    // Checks the selection and throws if it is not in the document. It also makes it the current
    // selection, so asking for an offset changes where the next picture goes.
    Select(selection);
    std::u16string text = MainText();
    // The last position is the one before the final paragraph mark: for "ab\rcd\r" it is 5, not 6.
    // An empty text gives 0.
    int end = std::max(0, static_cast<int>(text.size()) - 1);
    switch (selection.kind) {
    case WordSelection::Kind::Offset:
        return selection.offset;
    case WordSelection::Kind::Paragraph: {
        int at = 0;
        // Steps over one paragraph mark for each paragraph before the wanted one. In "ab\rcd\r",
        // paragraph 2 starts at 3 and the next mark, at 5, is the end of its text. Select has
        // already checked the number, so the marks are there to be found.
        for (int p = 1; p < selection.paragraph; ++p)
            at = static_cast<int>(text.find(u'\r', static_cast<std::size_t>(at))) + 1;
        return static_cast<int>(text.find(u'\r', static_cast<std::size_t>(at)));
    }
    case WordSelection::Kind::Bookmark: {
        int at = 0;
        // A bookmark that stands after the last paragraph counts the final mark too, 6 in
        // "ab\rcd\r", and is brought back to 5.
        if (CountTo(Body(), selection.bookmark, at))
            return std::min(at, end);
        // Reached when the walk does not meet the bookmark, as with one inside a text box, which
        // CountTo skips.
        return end;
    }
    case WordSelection::Kind::EndOfDocument:
        break;
    }
    return end;
}

void WordDocument::DeleteText(int start, int end)
{
    // An empty or reversed stretch does nothing and does not throw, even when its positions lie
    // outside the text.
    if (start >= end)
        return;
    std::u16string text = MainText();
    // The first paragraph mark at or after `start` must not lie before `end`. In "ab\rcd\r", 0 to
    // 2 passes because the mark is at 2, while 0 to 3 would take the mark itself and throws. All
    // of this is checked before the document is touched.
    if (start < 0 || end > static_cast<int>(text.size()) ||
        text.find(u'\r', static_cast<std::size_t>(start)) < static_cast<std::size_t>(end))
        throw PackageError("Only text inside one paragraph can be replaced by a picture.");
    m_package.XmlToChange(m_main);
    int at = 0;
    for (pugi::xml_node p : Paragraphs()) {
        std::vector<pugi::xml_node> parts;
        Walk(p, parts);
        // The elements were collected beforehand, so removing one does not disturb the loop.
        for (pugi::xml_node n : parts) {
            std::u16string t = TextOf(n);
            int len = static_cast<int>(t.size());
            // The overlap of the stretch with this element. With text at 3 to 8 and a stretch of 5
            // to 10, it is 5 to 8, and three units are erased from index 2.
            int from = std::max(start, at), to = std::min(end, at + len);
            if (from < to) {
                if (XmlPart::LocalName(n) == "t") {
                    t.erase(static_cast<std::size_t>(from - at), static_cast<std::size_t>(to - from));
                    n.text() = text::ToUtf8(t).c_str();
                    // Without this attribute, a space left at the edge of the cut text could be
                    // dropped when the document is read.
                    if (!n.attribute("xml:space"))
                        n.append_attribute("xml:space") = "preserve";
                } else {
                    // A tab, break or inline picture is one unit long, so any overlap covers it
                    // whole. Its run stays, even if now empty.
                    n.parent().remove_child(n);
                }
            }
            // Advances by the length before the deletion, so `start` and `end` keep their meaning
            // for the elements that follow.
            at += len;
        }
        at += 1;
    }
}

pugi::xml_node WordDocument::SplitAt(int offset, pugi::xml_node& after)
{
    after = {};
    int at = 0;
    for (pugi::xml_node p : Paragraphs()) {
        std::vector<pugi::xml_node> parts;
        Walk(p, parts);
        // At the very start of a paragraph the new run goes after its properties. Without a pPr
        // `after` stays null, and NewRun then puts the run first.
        if (offset == at) {
            after = XmlPart::Child(p, "pPr");
            return p;
        }
        for (pugi::xml_node n : parts) {
            std::u16string t = TextOf(n);
            int len = static_cast<int>(t.size());
            pugi::xml_node run = n.parent();
            // Strictly inside an element, which can only be a text, since the others are at most
            // one unit long.
            if (offset > at && offset < at + len) {
                // The position cuts this text: the run is split in two there, both halves
                // keeping the run's properties.
                int index = 0;
                // Remembers where the text stands among the run's children, because the copy made
                // next has its own nodes and its twin can be found only by position.
                for (pugi::xml_node c = run.first_child(); c != n; c = c.next_sibling())
                    ++index;
                // Copied while the run is still whole. The first half then loses what follows the
                // cut and the copy loses what comes before it. "abcd" at offset 1 becomes "a" and
                // "bcd".
                pugi::xml_node second = run.parent().insert_copy_after(run, run);
                std::size_t cut = static_cast<std::size_t>(offset - at);
                n.text() = text::ToUtf8(t.substr(0, cut)).c_str();
                while (n.next_sibling())
                    run.remove_child(n.next_sibling());
                pugi::xml_node twin = second.first_child();
                for (int i = 0; i < index; ++i)
                    twin = twin.next_sibling();
                twin.text() = text::ToUtf8(t.substr(cut)).c_str();
                // `next` is read before the removal, since a removed node has no usable sibling.
                // The rPr is kept so that the second half looks like the first.
                for (pugi::xml_node c = second.first_child(), next; c != twin; c = next) {
                    next = c.next_sibling();
                    if (XmlPart::LocalName(c) != "rPr")
                        second.remove_child(c);
                }
                // Both halves keep their spaces.
                for (pugi::xml_node half : {n, twin})
                    if (!half.attribute("xml:space"))
                        half.append_attribute("xml:space") = "preserve";
                after = run;
                // The run's parent need not be the paragraph itself; it may be an element within
                // it, such as a hyperlink, and the new run must become a child of that same
                // parent.
                return run.parent();
            }
            at += len;
            if (offset == at) {
                after = run;
                return run.parent();
            }
        }
        at += 1;   // the paragraph mark
    }
    // A null node means that the offset lies beyond the text; SelectionParagraph then goes on to
    // the end of the document.
    return {};
}

int WordDocument::ParagraphCount()
{
    return static_cast<int>(Paragraphs().size());
}

void WordDocument::Select(const WordSelection& selection)
{
    std::string name = m_package.Path().filename().string();
    if (selection.kind == WordSelection::Kind::Paragraph &&
        (selection.paragraph < 1 || selection.paragraph > ParagraphCount()))
        throw PackageError("The document \"" + name + "\" has no paragraph " + std::to_string(selection.paragraph) +
                           " (it has " + std::to_string(ParagraphCount()) + ").");
    if (selection.kind == WordSelection::Kind::Bookmark && !HasBookmark(Body(), selection.bookmark))
        throw PackageError("The document \"" + name + "\" has no bookmark \"" + selection.bookmark + "\".");
    // The last offset allowed is the one before the final paragraph mark, so a text of six units
    // takes 0 to 5.
    if (selection.kind == WordSelection::Kind::Offset &&
        (selection.offset < 0 || selection.offset >= static_cast<int>(MainText().size())))
        throw PackageError("The selection lies beyond the end of the text of \"" + name + "\".");
    // Stored only after the checks, so a selection that is refused leaves the earlier one in
    // force.
    m_selection = selection;
}

pugi::xml_node WordDocument::SelectionParagraph(pugi::xml_node& after)
{
    after = {};
    pugi::xml_node body = XmlPart::Child(m_package.XmlToChange(m_main).document_element(), "body");
    // The result is joined directly to local names here, as in w + "p", so it has to carry its own
    // colon.
    std::string w = XmlPart::Prefix(m_package.XmlToChange(m_main).document_element(), kW, "w");
    switch (m_selection.kind) {
    case WordSelection::Kind::Paragraph:
        // Select has checked the number. `after` stays null, which makes NewRun append at the end
        // of the paragraph.
        return Paragraphs()[static_cast<std::size_t>(m_selection.paragraph - 1)];
    case WordSelection::Kind::Bookmark: {
        for (pugi::xml_node x : XmlPart::Descendants(body, "bookmarkStart")) {
            pugi::xml_node b = x;
            if (std::string_view(b.attribute((w + "name").c_str()).value()) != m_selection.bookmark)
                continue;
            if (XmlPart::LocalName(b.parent()) == "p") {
                after = b;
                return b.parent();
            }
            // A bookmark between paragraphs selects the start of the next one.
            for (pugi::xml_node n = b.next_sibling(); n; n = n.next_sibling())
                if (XmlPart::LocalName(n) == "p") {
                    after = XmlPart::Child(n, "pPr");
                    return n;
                }
        }
        break;
    }
    case WordSelection::Kind::Offset: {
        pugi::xml_node container = SplitAt(m_selection.offset, after);
        if (container)
            return container;
        break;
    }
    case WordSelection::Kind::EndOfDocument:
        break;
    }
    // The end of the document is in its last paragraph; after a closing table a new one is made.
    pugi::xml_node last;
    // Looks backwards for the last real content: whitespace, comments and the closing section
    // properties do not count.
    for (pugi::xml_node n = body.last_child(); n; n = n.previous_sibling()) {
        if (n.type() != pugi::node_element || XmlPart::LocalName(n) == "sectPr")
            continue;
        last = n;
        break;
    }
    if (last && XmlPart::LocalName(last) == "p")
        return last;
    // The section properties must remain the last child of the body, so a new paragraph goes in
    // before them.
    pugi::xml_node sect = XmlPart::Child(body, "sectPr");
    return sect ? body.insert_child_before((w + "p").c_str(), sect) : body.append_child((w + "p").c_str());
}

std::string WordDocument::AddImagePart(const PictureFile& picture)
{
    // For "/word/document.xml" this is "/word/". Without a slash, npos + 1 is 0 and the folder is
    // empty.
    std::string folder = m_main.substr(0, m_main.rfind('/') + 1);
    std::string part = m_package.FreePartName(folder + "media/perlinde", "." + picture.Extension());
    m_package.WritePart(part, picture.Bytes());
    m_package.Types().EnsureDefault(picture.Extension(), picture.ContentType());
    // The relationship is added from the main part, and its id is what the picture markup refers
    // to.
    return m_package.RelsToChange(m_main).Add(DrawingMarkup::kImageRel, part);
}

std::int32_t WordDocument::NextDrawingId()
{
    // Drawing ids are unique over the body, headers and footers, and not given twice while
    // the document is open, even after a picture was deleted.
    std::int32_t id = m_lastId;
    std::vector<std::string> parts{m_main};
    // Header and footer parts are found through the relationships of the main part. External
    // targets are skipped because they are not parts of this package.
    for (const Relationship& r : m_package.Rels(m_main))
        if ((r.type.ends_with("/header") || r.type.ends_with("/footer")) && !r.external)
            parts.push_back(Relationships::Resolve(m_main, r.target));
    for (const std::string& part : parts) {
        if (!m_package.HasPart(part))
            continue;
        for (pugi::xml_node x : XmlPart::Descendants(m_package.Xml(part), "docPr"))
            id = std::max(id, x.attribute("id").as_int());
    }
    // With ids 1, 2 and 7 in the document the result is 8. If that picture is then deleted,
    // m_lastId still holds 8 and the next id is 9.
    return m_lastId = id + 1;
}

pugi::xml_node WordDocument::NewRun(pugi::xml_node& drawing)
{
    pugi::xml_node after;
    pugi::xml_node para = SelectionParagraph(after);
    std::string w = XmlPart::Prefix(m_package.XmlToChange(m_main).document_element(), kW, "w");
    pugi::xml_node run;
    // With `after`, the run goes right behind that node. Without it, a bookmark or offset can mean
    // the start of a paragraph that has no properties, so the run goes first; a paragraph or the
    // end of the document means last.
    if (after)
        run = para.insert_child_after((w + "r").c_str(), after);
    else if (m_selection.kind == WordSelection::Kind::Bookmark || m_selection.kind == WordSelection::Kind::Offset)
        run = para.prepend_child((w + "r").c_str());
    else
        run = para.append_child((w + "r").c_str());
    drawing = run.append_child((w + "drawing").c_str());
    // Declared on the drawing itself, because the markup parsed into it uses the prefix wp whether
    // or not the document's root declares it.
    drawing.append_attribute("xmlns:wp") = kWp;
    return run;
}

PictureShape WordDocument::AddInlinePicture(const PictureFile& picture)
{
    // The image part comes first because the markup needs its relationship id. The selected place
    // is changed last, once the markup is complete.
    std::string rel = AddImagePart(picture);
    std::int32_t id = NextDrawingId();
    std::string name = "Picture " + std::to_string(id);
    // The same size in EMU (914400 to the inch) goes into the extent here and into the graphic
    // inside it, so the two agree.
    std::string cx = std::to_string(picture.WidthEmu()), cy = std::to_string(picture.HeightEmu());
    std::string markup = "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx +
                         "\" cy=\"" + cy + "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"" +
                         std::to_string(id) + "\" name=\"" + name +
                         "\" descr=\"\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a=\"" + DrawingMarkup::kA +
                         "\" noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>" +
                         DrawingMarkup::WordGraphic(0, name, rel, picture.WidthEmu(), picture.HeightEmu()) +
                         "</wp:inline>";
    pugi::xml_node drawing;
    NewRun(drawing);
    // pugixml parses the text into children of the drawing and keeps its own copy, so the local
    // string may go. The first child is the wp:inline element, which the returned shape refers to.
    drawing.append_buffer(markup.data(), markup.size());
    return PictureShape(PictureShape::Where::WordInline, drawing.first_child());
}

PictureShape WordDocument::AddFloatingPicture(const PictureFile& picture)
{
    std::string rel = AddImagePart(picture);
    std::int32_t id = NextDrawingId();
    std::string name = "Picture " + std::to_string(id);
    // In front of everything placed before it.
    long long height = 251659264;
    // Takes one more than the highest relativeHeight found, so a picture at 251659264 puts the new
    // one at 251659265. This runs before NewRun, so the new picture is not among the shapes
    // compared.
    for (PictureShape s : Shapes())
        height = std::max(height, s.Frame().attribute("relativeHeight").as_llong() + 1);
    std::string cx = std::to_string(picture.WidthEmu()), cy = std::to_string(picture.HeightEmu());
    // Both offsets are 0, so the picture starts at the left of the column and the top of its
    // anchor paragraph. With wrapNone the text does not make room for it.
    std::string markup =
        "<wp:anchor distT=\"0\" distB=\"0\" distL=\"114300\" distR=\"114300\" simplePos=\"0\" relativeHeight=\"" +
        std::to_string(height) +
        "\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
        "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset></wp:positionH>"
        "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx=\"" +
        cx + "\" cy=\"" + cy + "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"" +
        std::to_string(id) + "\" name=\"" + name + "\" descr=\"\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a=\"" +
        DrawingMarkup::kA + "\" noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>" +
        DrawingMarkup::WordGraphic(0, name, rel, picture.WidthEmu(), picture.HeightEmu()) + "</wp:anchor>";
    pugi::xml_node drawing;
    NewRun(drawing);
    drawing.append_buffer(markup.data(), markup.size());
    return PictureShape(PictureShape::Where::WordAnchor, drawing.first_child());
}

std::vector<PictureShape> WordDocument::Shapes()
{
    std::vector<PictureShape> out;
    // Searches the main part only, so pictures in headers and footers are not listed. The parent
    // test keeps out other elements that happen to have the same local name.
    for (pugi::xml_node x : XmlPart::Descendants(m_package.Xml(m_main), "anchor"))
        if (XmlPart::LocalName(x.parent()) == "drawing")
            out.emplace_back(PictureShape::Where::WordAnchor, x);
    return out;
}

std::vector<PictureShape> WordDocument::InlineShapes()
{
    std::vector<PictureShape> out;
    for (pugi::xml_node x : XmlPart::Descendants(m_package.Xml(m_main), "inline"))
        if (XmlPart::LocalName(x.parent()) == "drawing")
            out.emplace_back(PictureShape::Where::WordInline, x);
    return out;
}

pugi::xml_node WordDocument::Settings(bool create)
{
    std::string part;
    // There is no early exit, so if several settings relationships exist the last one counts.
    for (const Relationship& r : m_package.Rels(m_main))
        if (r.type == kSettingsRel)
            part = Relationships::Resolve(m_main, r.target);
    if (part.empty()) {
        if (!create)
            return {};
        // The new part is put beside the main part and entered in the relationships and content
        // types, so that readers can find it and know its kind.
        part = m_main.substr(0, m_main.rfind('/') + 1) + "settings.xml";
        m_package.RelsToChange(m_main).Add(kSettingsRel, part);
        m_package.Types().SetOverride(part, kSettingsType);
    }
    if (!m_package.HasPart(part) && !create)
        return {};
    // Just the creating path asks for the tree through XmlToChange; the cast lets both paths share
    // one reference type. Callers that pass false use the result for reading.
    pugi::xml_document& doc = create ? m_package.XmlToChange(part) : const_cast<pugi::xml_document&>(m_package.Xml(part));
    // A part without a root element gets an XML declaration and an empty settings root, so callers
    // that create have an element to add to.
    if (!doc.document_element()) {
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        doc.append_child("w:settings").append_attribute("xmlns:w") = kW;
    }
    return doc.document_element();
}

int WordDocument::ProtectionType()
{
    pugi::xml_node settings = Settings(false);
    pugi::xml_node p = XmlPart::Child(settings, "documentProtection");
    if (!p)
        return -1;
    std::string w = XmlPart::Prefix(settings, kW, "w");
    // The element alone is not enough: without enforcement switched on, the document counts as
    // unprotected.
    if (!IsOn(p.attribute((w + "enforcement").c_str())))
        return -1;
    std::string_view edit = p.attribute((w + "edit").c_str()).value();
    for (int i = 0; i < 4; ++i)
        if (edit == kEditNames[i])
            return i;
    // An edit value outside the four names is reported as no protection.
    return -1;
}

bool WordDocument::Protect(int type, const std::u16string& password)
{
    // Refused before Settings(true) is called, so a refused request does not create a settings
    // part.
    if (type < 0 || type > 3 || ProtectionType() != -1)
        return false;
    pugi::xml_node settings = Settings(true);
    std::string w = XmlPart::Prefix(settings, kW, "w");
    // An element can still be here although ProtectionType gave -1, for example one that is not
    // enforced. It is removed so that its old attributes do not mix with the new ones.
    if (pugi::xml_node old = XmlPart::Child(settings, "documentProtection"))
        settings.remove_child(old);
    // The schema fixes the order of the settings elements, so the new one goes behind those listed
    // in kBeforeProtection rather than at the end.
    pugi::xml_node p = XmlPart::InsertInOrder(settings, w + "documentProtection", kBeforeProtection);
    p.append_attribute((w + "edit").c_str()) = kEditNames[type];
    p.append_attribute((w + "enforcement").c_str()) = "1";
    // With an empty password no hash is written, and Unprotect will then accept any password.
    if (!password.empty()) {
        // The attribute set the word processor itself writes (algorithm by number, 14 = SHA-512);
        // other suites keep it when they save the document again.
        HashedPassword h = PasswordHash::Create(password, PasswordHash::Flavour::Word);
        p.append_attribute((w + "cryptProviderType").c_str()) = "rsaAES";
        p.append_attribute((w + "cryptAlgorithmClass").c_str()) = "hash";
        p.append_attribute((w + "cryptAlgorithmType").c_str()) = "typeAny";
        p.append_attribute((w + "cryptAlgorithmSid").c_str()) = "14";
        // The spin count and salt are stored beside the hash because Unprotect needs the same
        // values to check a password against it.
        p.append_attribute((w + "cryptSpinCount").c_str()) = h.spinCount;
        p.append_attribute((w + "hash").c_str()) = h.hashValue.c_str();
        p.append_attribute((w + "salt").c_str()) = h.saltValue.c_str();
    }
    return true;
}

bool WordDocument::Unprotect(const std::u16string& password)
{
    if (ProtectionType() == -1)
        return false;
    pugi::xml_node settings = Settings(true);
    std::string w = XmlPart::Prefix(settings, kW, "w");
    pugi::xml_node p = XmlPart::Child(settings, "documentProtection");
    auto attr = [&](const char* name) { return std::string(p.attribute((w + name).c_str()).value()); };
    HashedPassword stored;
    // Two attribute sets name the same hash: the algorithm by name, or by number.
    if (!attr("hashValue").empty()) {
        stored = {attr("algorithmName"), attr("hashValue"), attr("saltValue"),
                  static_cast<std::uint32_t>(p.attribute((w + "spinCount").c_str()).as_ullong())};
    } else if (!attr("hash").empty()) {
        stored = {PasswordHash::AlgorithmOfSid(p.attribute((w + "cryptAlgorithmSid").c_str()).as_int()), attr("hash"),
                  attr("salt"), static_cast<std::uint32_t>(p.attribute((w + "cryptSpinCount").c_str()).as_ullong())};
    }
    // Protection without a password opens with any.
    if (!stored.hashValue.empty() && !PasswordHash::Verify(stored, password, PasswordHash::Flavour::Word))
        return false;
    // Removes the whole element, so the hash and salt go with it and ProtectionType gives -1 from
    // then on.
    settings.remove_child(p);
    return true;
}

} // namespace zm::ooxml
