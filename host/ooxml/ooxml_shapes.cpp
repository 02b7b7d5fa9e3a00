// Shapes, shape ranges, picture formats and fills over the drawing markup of the three
// document kinds.
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "host/object_model/word/word_range.h"
#include "host/ooxml/ooxml_host.h"
#include "host/ooxml/xml_part.h"
#include "platform/fso/native_path.h"
#include "platform/com/com_error.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zm::host::ooxml {

using zm::ooxml::PictureFile;
using zm::ooxml::XmlPart;

namespace {

// Implements shape collections, ranges, picture formats and fills as handles over drawing markup
// that may change between calls. A handle's references go through Resolve, which looks for them
// among the live shapes of their place, and a change marks the part for saving before it writes.
// One range class serves a single shape and several, and the format and fill objects carry copies
// of its handles. The selection, own sizes and remembered colours live in the shared host, and
// RemoveShape clears them along with the node. Callers use points; the markup uses EMU, 12700 to a
// point.
constexpr double kEmuPerPt = 12700.0;

pugi::xml_node Find(pugi::xml_node from, std::string_view local)
{
    // Searches the descendants, not `from` itself, and compares names without their prefix, so a
    // file may bind the namespaces to other prefixes. With no match the node is empty; pugixml
    // then reads its attributes as defaults, which several callers rely on.
    return from.find_node([&](pugi::xml_node n) { return n.type() == pugi::node_element && XmlPart::LocalName(n) == local; });
}

bool WordKind(PictureShape::Where w)
{
    return w == PictureShape::Where::WordAnchor || w == PictureShape::Where::WordInline;
}

PictureShape::Where WhereOf(const ShapePlace& place, pugi::xml_node frame)
{
    // A word place stands for floating and inline pictures alike, so the frame's own element
    // decides: `inline` is an inline picture, anything else a floating one. Sheets and slides have
    // one kind each.
    if (WordKind(place.where))
        return XmlPart::LocalName(frame) == "inline" ? PictureShape::Where::WordInline : PictureShape::Where::WordAnchor;
    return place.where;
}

PictureFile LoadPicture(const std::u16string& fileName)
{
    // Guard is not used here because a picture that cannot be read has its own error code, not the
    // general one for package failures.
    try {
        return PictureFile(std::filesystem::path(zm::fso::NativePath(fileName)));
    } catch (const zm::ooxml::PackageError& e) {
        Raise(kErrBadPicture, zm::text::FromUtf8(e.what()));
    }
}

// The shapes a handle holds, found again before every use; writes mark their part.
class ShapeHandles {
public:
    ShapeHandles(HostPtr host, ShapePlace place, std::vector<ShapeRef> shapes)
        : m_host(std::move(host)), m_place(place), m_shapes(std::move(shapes)) {}

    OoxmlHost& Host() { return *m_host; }
    const HostPtr& HostPointer() const { return m_host; }
    const ShapePlace& Place() const { return m_place; }
    const std::vector<ShapeRef>& Refs() const { return m_shapes; }
    std::size_t Size() const { return m_shapes.size(); }

    // Every shape, to read; raises kErrObjectDeleted when one was deleted.
    std::vector<PictureShape> All()
    {
        // The shapes are resolved in the order of the references, and the first deleted one ends
        // the call with an error, so a caller gets the full list or nothing.
        std::vector<PictureShape> out;
        for (const ShapeRef& r : m_shapes)
            out.push_back(Resolve(*m_host, m_place, r));
        return out;
    }
    // Every shape, to change: their part will be written at the next save.
    std::vector<PictureShape> ToChange()
    {
        // All shapes are resolved before the part is marked, so one deleted shape stops the call
        // with nothing changed. The results are copies, but they refer to the same nodes, so
        // writing through them changes the document.
        std::vector<PictureShape> out = All();
        MarkShapesChanged(*m_host, m_place);
        return out;
    }
    PictureShape One()
    {
        if (m_shapes.size() != 1)
            Raise(kErrInvalidCall, u"The member needs a shape range of exactly one shape.");
        return Resolve(*m_host, m_place, m_shapes[0]);
    }
    PictureShape OneToChange()
    {
        // One comes first: a wrong count or a deleted shape raises before the part is marked.
        PictureShape s = One();
        MarkShapesChanged(*m_host, m_place);
        return s;
    }
    // Needs at least one reference, as front() on an empty vector is undefined. The callers in
    // PictureFormat have passed One or OneToChange before they get here.
    ShapeRef RefOfOne() const { return m_shapes.front(); }

private:
    HostPtr m_host;
    ShapePlace m_place;
    std::vector<ShapeRef> m_shapes;
};

class PictureFormat final : public HostObject<IPictureFormat> {
public:
    explicit PictureFormat(ShapeHandles shape) : m_shape(std::move(shape)) {}
    std::u16string TypeName() override { return u"PictureFormat"; }
    std::int32_t TransparentBackground() override { return m_shape.One().TransparentColor() ? msoTrue : msoFalse; }
    void SetTransparentBackground(std::int32_t value) override
    {
        PictureShape s = m_shape.OneToChange();
        if (value == 0) {
            // Switching transparency off removes the colour from the markup, so it is first kept
            // in the host. Red, 0x0000FF, switched off and on again comes back as red.
            if (auto c = s.TransparentColor())
                m_shape.Host().transparencyColor[m_shape.RefOfOne()] = static_cast<std::int32_t>(*c);
            s.SetTransparentColor(std::nullopt);
        } else {
            s.SetTransparentColor(static_cast<std::uint32_t>(Remembered()));
        }
    }
    std::int32_t TransparencyColor() override
    {
        // A colour in the markup wins; the remembered one is used just while transparency is off.
        if (auto c = m_shape.One().TransparentColor())
            return static_cast<std::int32_t>(*c);
        return Remembered();
    }
    void SetTransparencyColor(std::int32_t rgb) override
    {
        PictureShape s = m_shape.One();
        // The mask keeps the three colour bytes and drops the top one: 0x010000FF is stored as
        // 0x0000FF.
        m_shape.Host().transparencyColor[m_shape.RefOfOne()] = rgb & 0xFFFFFF;
        // While transparency is off the new colour stays in the session, and the document part is
        // not marked as changed.
        if (s.TransparentColor()) {
            MarkShapesChanged(m_shape.Host(), m_shape.Place());
            s.SetTransparentColor(static_cast<std::uint32_t>(rgb & 0xFFFFFF));
        }
    }

private:
    std::int32_t Remembered()
    {
        auto& kept = m_shape.Host().transparencyColor;
        // Looked up with find, since operator[] would add an entry on a mere read. A picture with
        // no remembered colour gets white, 0xFFFFFF.
        auto it = kept.find(m_shape.RefOfOne());
        return it == kept.end() ? 0xFFFFFF : it->second;
    }
    ShapeHandles m_shape;
};

// The fill of every shape of a range: reads the first, puts apply to each.
class FillFormat final : public HostObject<IFillFormat> {
public:
    explicit FillFormat(ShapeHandles shapes) : m_shapes(std::move(shapes)) {}
    std::u16string TypeName() override { return u"FillFormat"; }
    std::int32_t Visible() override
    {
        std::vector<PictureShape> all = m_shapes.All();
        // An empty range has no first shape to ask and reports msoFalse.
        return !all.empty() && all.front().FillVisible() ? msoTrue : msoFalse;
    }
    void SetVisible(std::int32_t value) override
    {
        // The loop keeps the returned vector alive until it ends, so references to its elements
        // are valid; the other loops over ToChange rely on this too.
        for (PictureShape& s : m_shapes.ToChange())
            s.SetFillVisible(value != 0);
    }

private:
    ShapeHandles m_shapes;
};

// Serves as a range and as a single shape; the two differ in the type name and the number of
// references. Reads of a single value go through One and so raise on a range of several, while the
// setters apply to each shape.
class ShapeRange final : public HostObject<IShapeRange> {
public:
    ShapeRange(HostPtr host, ShapePlace place, std::vector<ShapeRef> shapes, std::u16string typeName)
        : m_shapes(std::move(host), place, std::move(shapes)), m_place(place), m_type(std::move(typeName)) {}

    std::u16string TypeName() override { return m_type; }
    std::int32_t Count() override { return static_cast<std::int32_t>(m_shapes.Size()); }
    ComPtr<IShape> Item(std::int32_t index) override
    {
        if (index < 1 || index > Count())
            Raise(kErrInvalidCall, u"The shape range has no item " + zm::text::FromUtf8(std::to_string(index)) + u".");
        // Passing the stored reference picks the overload that keeps its recorded id. Nothing is
        // resolved here, so an item whose shape was deleted raises when it is first used.
        return MakeShapeRange(m_shapes.HostPointer(), m_place, {m_shapes.Refs()[static_cast<std::size_t>(index - 1)]},
                              u"Shape");
    }

    std::int32_t Id() override
    {
        NotInline("Id");
        return m_shapes.One().Id();
    }
    std::u16string Name() override
    {
        NotInline("Name");
        return m_shapes.One().Name();
    }
    std::u16string AlternativeText() override { return m_shapes.One().AlternativeText(); }
    void SetAlternativeText(const std::u16string& text) override
    {
        for (PictureShape& s : m_shapes.ToChange())
            s.SetAlternativeText(text);
    }
    float Rotation() override
    {
        NotInline("Rotation");
        return m_shapes.One().Rotation();
    }
    void SetRotation(float degrees) override
    {
        NotInline("Rotation");
        for (PictureShape& s : m_shapes.ToChange())
            s.SetRotation(degrees);
    }
    void ZOrder(std::int32_t command) override
    {
        NotInline("ZOrder");
        // The shapes move one after the other, each on the order the last one left. Bringing two
        // floating shapes to the front where the highest relative height is 9 gives them 10 and
        // 11, so the second ends on top.
        for (PictureShape& s : m_shapes.ToChange())
            Reorder(s, command);
    }
    void Select(bool replace) override
    {
        // Called for its check: a deleted shape raises before the selection is touched.
        m_shapes.All();
        SelectShapes(m_shapes.Host(), m_place, m_shapes.Refs(), replace);
    }
    void Delete() override
    {
        OoxmlHost& host = m_shapes.Host();
        // Every shape is resolved and protection is checked before anything is marked or removed,
        // so a refused call leaves the document as it was.
        std::vector<PictureShape> shapes = m_shapes.All();
        // A protected sheet or document keeps its pictures, as it refuses new ones.
        if (m_place.where == PictureShape::Where::Sheet && host.excel->ProtectsDrawingObjects(m_place.index))
            Raise(kErrObjectDefined, u"The sheet is protected; its pictures cannot be deleted.");
        if (WordKind(m_place.where) && host.word->ProtectionType() != wdNoProtection)
            Raise(kErrDocumentProtected, u"The document is protected; this change is not allowed.");
        MarkShapesChanged(host, m_place);
        for (const PictureShape& s : shapes)
            RemoveShape(host, m_place, s);
    }

    float Left() override
    {
        NotInline("Left");
        return Position(m_shapes.One()).first;
    }
    void SetLeft(float points) override
    {
        NotInline("Left");
        // Move writes both coordinates, so the top is read for each shape and passed back
        // unchanged.
        for (PictureShape& s : m_shapes.ToChange())
            Move(s, points, Position(s).second);
    }
    float Top() override
    {
        NotInline("Top");
        return Position(m_shapes.One()).second;
    }
    void SetTop(float points) override
    {
        NotInline("Top");
        for (PictureShape& s : m_shapes.ToChange())
            Move(s, Position(s).first, points);
    }
    float Width() override { return m_shapes.One().Width(); }
    void SetWidth(float points) override
    {
        // The empty height tells Resize which side was asked for, so that it can work out the
        // other when the proportions are locked.
        for (PictureShape& s : m_shapes.ToChange())
            Resize(s, points, std::nullopt);
    }
    float Height() override { return m_shapes.One().Height(); }
    void SetHeight(float points) override
    {
        for (PictureShape& s : m_shapes.ToChange())
            Resize(s, std::nullopt, points);
    }
    void ScaleHeight(float factor, bool relativeToOriginalSize) override { Scale(factor, relativeToOriginalSize, false); }
    void ScaleWidth(float factor, bool relativeToOriginalSize) override { Scale(factor, relativeToOriginalSize, true); }
    bool LockAspectRatio() override
    {
        // A shape without a `picLocks` element, or without the attribute, reads as not locked.
        pugi::xml_node locks = Find(m_shapes.One().Frame(), "picLocks");
        return locks.attribute("noChangeAspect").as_bool();
    }
    void SetLockAspectRatio(bool value) override
    {
        for (PictureShape& s : m_shapes.ToChange()) {
            pugi::xml_node locks = Find(s.Frame(), "picLocks");
            // A shape without this element has nowhere to keep the lock; it is passed over and the
            // rest of the range is still set.
            if (!locks)
                continue;
            // pugixml ignores a write to an attribute that does not exist, so it is added first.
            if (!locks.attribute("noChangeAspect"))
                locks.append_attribute("noChangeAspect");
            locks.attribute("noChangeAspect") = value ? "1" : "0";
        }
    }
    ComPtr<IPictureFormat> PictureFormat() override
    {
        PictureShape s = m_shapes.One();
        if (!Find(s.Frame(), "blip"))
            Raise(kErrInvalidCall, u"The shape is no picture.");
        // As a member function has the same name, `class` is needed to name the type.
        return MakeHostObject<class PictureFormat>(m_shapes);
    }
    ComPtr<IFillFormat> Fill() override
    {
        m_shapes.All();
        return MakeHostObject<FillFormat>(m_shapes);
    }

private:
    void NotInline(const char* member)
    {
        if (!WordKind(m_place.where))
            return;
        // A single inline picture in the range is enough to refuse the member, with the error for
        // a member that does not exist. Sheets and slides have returned above, and a deleted shape
        // raises its own error first.
        for (const PictureShape& s : m_shapes.All())
            if (s.Placement() == PictureShape::Where::WordInline)
                throw ComError::MissingMember(zm::text::FromUtf8(member), u"InlineShape");
    }
    std::pair<std::int64_t, std::int64_t> Own(const PictureShape& s)
    {
        auto& kept = m_shapes.Host().ownSize;
        // The key is built again from the live frame. A picture placed in this session has its
        // file's size here; for others the current size stands in. Scaling a 100 point picture
        // twice by 0.5 of its own size thus gives 50 and 50 in the first case, 50 and 25 in the
        // second.
        auto it = kept.find(RefOf(m_place, s.Frame()));
        if (it != kept.end())
            return it->second;
        return {std::llround(s.Width() * kEmuPerPt), std::llround(s.Height() * kEmuPerPt)};
    }
    // Locked proportions scale both sides from the same base, so that scaling a
    // stretched picture by 1 of its own size gives that size back.
    void Scale(float factor, bool relativeToOriginalSize, bool width)
    {
        for (PictureShape& s : m_shapes.ToChange()) {
            auto own = Own(s);
            double w = relativeToOriginalSize ? own.first / kEmuPerPt : s.Width();
            double h = relativeToOriginalSize ? own.second / kEmuPerPt : s.Height();
            bool lock = Find(s.Frame(), "picLocks").attribute("noChangeAspect").as_bool();
            // Take an own size of 200 by 100 points stretched to 300 by 100, and a width scaled by
            // 0.5 of the own size. Locked, the result is 100 by 50; unlocked, the width becomes
            // 100 and the height stays 100.
            s.SetSize(lock || width ? static_cast<float>(w * factor) : s.Width(),
                      lock || !width ? static_cast<float>(h * factor) : s.Height());
        }
    }
    void Resize(PictureShape& s, std::optional<float> width, std::optional<float> height)
    {
        bool lock = Find(s.Frame(), "picLocks").attribute("noChangeAspect").as_bool();
        float w = width.value_or(s.Width()), h = height.value_or(s.Height());
        // Both sides must be above zero, since the current size is the divisor. A locked 200 by
        // 100 shape set to width 50 gets height 100 * 50 / 200 = 25. A shape with a zero side
        // takes the given side and keeps the other.
        if (lock && s.Width() > 0 && s.Height() > 0) {
            if (width && !height)
                h = s.Height() * w / s.Width();
            else if (height && !width)
                w = s.Width() * h / s.Height();
        }
        s.SetSize(w, h);
    }
    std::pair<float, float> Position(const PictureShape& s)
    {
        OoxmlHost& host = m_shapes.Host();
        switch (WhereOf(m_place, s.Frame())) {
        case PictureShape::Where::WordAnchor: {
            auto off = [&](const char* axis) {
                // The offset is in EMU, so 914400 reads as 72 points. An axis without a
                // `posOffset` element reads as 0.
                return static_cast<float>(Find(XmlPart::Child(s.Frame(), axis), "posOffset").text().as_llong() / kEmuPerPt);
            };
            return {off("positionH"), off("positionV")};
        }
        case PictureShape::Where::Sheet: {
            zm::ooxml::SheetGeometry g = host.excel->ShapeGeometry(m_place.index, s);
            return {g.left, g.top};
        }
        case PictureShape::Where::Slide:
            return {host.slides->Left(s), host.slides->Top(s)};
        // An inline picture flows with the text and has no position; the Left and Top members
        // refuse it before they get here.
        default:
            return {0, 0};
        }
    }
    void Move(PictureShape& s, float left, float top)
    {
        OoxmlHost& host = m_shapes.Host();
        switch (WhereOf(m_place, s.Frame())) {
        case PictureShape::Where::WordAnchor: {
            auto set = [&](const char* axis, float v) {
                pugi::xml_node o = Find(XmlPart::Child(s.Frame(), axis), "posOffset");
                // Rounded to whole EMU: 72.5 points are written as 920750.
                o.text() = std::llround(v * kEmuPerPt);
            };
            set("positionH", left);
            set("positionV", top);
            break;
        }
        case PictureShape::Where::Sheet:
            host.excel->MoveShape(m_place.index, s, left, top);
            break;
        case PictureShape::Where::Slide:
            host.slides->Move(s, left, top);
            break;
        default:
            break;
        }
    }
    void Reorder(PictureShape& s, std::int32_t command)
    {
        OoxmlHost& host = m_shapes.Host();
        pugi::xml_node f = s.Frame();
        // Handled before the range check below, which would reject these two commands. They set
        // the flag that puts the shape behind the text or in front of it and leave its order among
        // other shapes alone.
        if (command == msoBringInFrontOfText || command == msoSendBehindText) {
            if (WhereOf(m_place, f) != PictureShape::Where::WordAnchor)
                Raise(kErrInvalidCall, u"Only the word processor places shapes behind or in front of the text.");
            s.SetBehindText(command == msoSendBehindText);
            return;
        }
        // The four remaining commands have consecutive numbers, so testing both ends is enough.
        if (command < msoBringToFront || command > msoSendBackward)
            Raise(kErrInvalidCall, u"Unknown z-order command.");
        if (WhereOf(m_place, f) == PictureShape::Where::WordAnchor) {
            // The word processor orders floating shapes by their relative height.
            long long lo = LLONG_MAX, hi = 0;
            // The list includes the shape itself, so `lo` is replaced by a real height before it
            // is used.
            for (PictureShape o : host.word->Shapes()) {
                long long h = o.Frame().attribute("relativeHeight").as_llong();
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
            long long mine = f.attribute("relativeHeight").as_llong();
            // With heights 3, 5 and 8, bringing to the front writes 9 and sending to the back
            // writes 2. The result is held at 0 or above, as the format has no negative heights.
            long long to = command == msoBringToFront ? hi + 1 : command == msoSendToBack ? std::max(0LL, lo - 1)
                         : command == msoBringForward ? mine + 1 : std::max(0LL, mine - 1);
            f.attribute("relativeHeight") = to;
            return;
        }
        if (WhereOf(m_place, f) == PictureShape::Where::Slide) {
            // Later siblings are drawn over earlier ones, so a step forward moves the frame behind
            // its next sibling in the markup. The group properties, `grpSpPr`, come before the
            // shapes in the slide's tree and must stay there, so the shape right after them does
            // not step back. A shape already at the top is left where it is.
            if (command == msoBringToFront)
                host.slides->BringToFront(s);
            else if (command == msoSendToBack)
                host.slides->SendToBack(s);
            else if (command == msoBringForward && f.next_sibling())
                f.parent().insert_move_after(f, f.next_sibling());
            else if (command == msoSendBackward && f.previous_sibling() && XmlPart::LocalName(f.previous_sibling()) != "grpSpPr")
                f.parent().insert_move_before(f, f.previous_sibling());
            return;
        }
        // Sheet shapes get here, since ZOrder has refused inline pictures. Their order is that of
        // the frames under the parent, so the ends of its child list are front and back, and a
        // step past either end does nothing.
        pugi::xml_node parent = f.parent();
        if (command == msoBringToFront)
            parent.append_move(f);
        else if (command == msoSendToBack)
            parent.prepend_move(f);
        else if (command == msoBringForward && f.next_sibling())
            parent.insert_move_after(f, f.next_sibling());
        else if (command == msoSendBackward && f.previous_sibling())
            parent.insert_move_before(f, f.previous_sibling());
    }

    ShapeHandles m_shapes;
    ShapePlace m_place;
    std::u16string m_type;
};

// Holds a place and no list: count and items are read from the document at each call. An index is
// therefore good until shapes are added, removed or reordered, whereas an item once fetched stays
// with its shape. In a word document just the floating shapes are counted, not the inline ones.
class Shapes final : public HostObject<IShapes> {
public:
    Shapes(HostPtr host, ShapePlace place) : m_host(std::move(host)), m_place(place) {}
    std::u16string TypeName() override { return u"Shapes"; }
    std::int32_t Count() override { return static_cast<std::int32_t>(List().size()); }
    ComPtr<IShape> Item(std::int32_t index) override
    {
        // One list serves both the range check and the lookup. The frame is live at this point, so
        // its id can be recorded in the new handle.
        std::vector<PictureShape> list = List();
        if (index < 1 || index > static_cast<std::int32_t>(list.size()))
            Raise(kErrInvalidCall, u"There is no shape " + zm::text::FromUtf8(std::to_string(index)) + u".");
        return MakeShapeRange(m_host, m_place, {list[static_cast<std::size_t>(index - 1)].Frame()}, u"Shape");
    }
    ComPtr<IShape> AddPicture(const std::u16string& fileName, bool linkToFile, bool saveWithDocument,
                              std::optional<float> left, std::optional<float> top, std::optional<float> width,
                              std::optional<float> height, ComPtr<IDispatch> anchor) override
    {
        if (linkToFile || !saveWithDocument)
            Raise(kErrInvalidCall, u"Pictures are kept in the document; linking to the file is not supported.");
        if (anchor && m_place.where != PictureShape::Where::WordAnchor)
            Raise(kErrInvalidCall, u"Only the word processor anchors shapes to a range.");
        // The file is loaded before the document is touched, so a bad picture adds nothing.
        PictureFile picture = LoadPicture(fileName);
        PictureShape shape = Guard([&] { return Add(picture, left.value_or(0), top.value_or(0), anchor); });
        // Kept for Scale, which measures against the picture's own size, and stored before a
        // requested size changes the shape.
        m_host->ownSize[RefOf(m_place, shape.Frame())] = {picture.WidthEmu(), picture.HeightEmu()};
        ComPtr<IShapeRange> result = MakeShapeRange(m_host, m_place, {shape.Frame()}, u"Shape");
        // Add does not use the position in a word document, so it is set afterwards. If one
        // coordinate is given the other becomes 0; if neither is, the picture stays where the
        // document model put it.
        if (m_place.where == PictureShape::Where::WordAnchor && (left || top)) {
            result->SetLeft(left.value_or(0));
            result->SetTop(top.value_or(0));
        }
        // The sizes asked for are taken as they are, whatever the proportions.
        if ((width && *width >= 0) || (height && *height >= 0))
            shape.SetSize(width && *width >= 0 ? *width : shape.Width(), height && *height >= 0 ? *height : shape.Height());
        return result;
    }

private:
    PictureShape Add(const PictureFile& picture, float left, float top, const ComPtr<IDispatch>& anchor)
    {
        switch (m_place.where) {
        case PictureShape::Where::Sheet:
            if (m_host->excel->ProtectsDrawingObjects(m_place.index))
                Raise(kErrObjectDefined, u"The sheet is protected; pictures cannot be added.");
            return m_host->excel->AddPicture(m_place.index, picture, left, top);
        case PictureShape::Where::Slide:
            return m_host->slides->AddPicture(m_place.index, picture, left, top);
        default: {
            if (m_host->word->ProtectionType() != wdNoProtection)
                Raise(kErrDocumentProtected, u"The document is protected; this change is not allowed.");
            // Without an anchor the picture goes to the start of the selection; with one, to the
            // start of the given range, whose end plays no part.
            std::int32_t at = m_host->selStart;
            if (anchor) {
                auto range = QueryAs<word::IRange>(anchor.Get());
                if (!range)
                    Raise(kErrInvalidCall, u"The anchor is no range of the document.");
                at = range->Start();
            }
            // AddFloatingPicture takes no position, so the document model's own selection must be
            // put at the offset first.
            m_host->word->Select({zm::ooxml::WordSelection::Kind::Offset, 0, {}, at});
            return m_host->word->AddFloatingPicture(picture);
        }
        }
    }
    std::vector<PictureShape> List()
    {
        switch (m_place.where) {
        case PictureShape::Where::Sheet: return m_host->excel->Shapes(m_place.index);
        case PictureShape::Where::Slide: return m_host->slides->Shapes(m_place.index);
        default: {
            // Floating shapes of the word processor count in drawing order, which their
            // relative height gives, not in the order of their anchors in the text.
            std::vector<PictureShape> list = m_host->word->Shapes();
            // The sort is stable, so shapes of equal height keep the order the document model
            // lists them in. A missing height counts as 0.
            std::stable_sort(list.begin(), list.end(), [](const PictureShape& a, const PictureShape& b) {
                return a.Frame().attribute("relativeHeight").as_llong() < b.Frame().attribute("relativeHeight").as_llong();
            });
            return list;
        }
        }
    }

    HostPtr m_host;
    ShapePlace m_place;
};

} // namespace

ShapeRef RefOf(const ShapePlace& place, pugi::xml_node frame)
{
    // The id is read from the frame at once, so the frame must still be in the document.
    return {frame, PictureShape(WhereOf(place, frame), frame).Id()};
}

PictureShape Resolve(OoxmlHost& host, const ShapePlace& place, const ShapeRef& ref)
{
    // Only frames found in the live tree are read: a handle's own node may be freed.
    std::vector<PictureShape> live = Guard([&] {
        switch (place.where) {
        case PictureShape::Where::Sheet: return host.excel->Shapes(place.index);
        case PictureShape::Where::Slide: return host.slides->Shapes(place.index);
        default: {
            // A word place does not say whether the shape is inline or floating, so both lists are
            // searched.
            std::vector<PictureShape> all = host.word->Shapes(), inl = host.word->InlineShapes();
            all.insert(all.end(), inl.begin(), inl.end());
            return all;
        }
        }
    });
    // Comparing nodes compares addresses, so the handle's own node is not read. The address may
    // have been reused by a new shape, so the id must match as well.
    for (const PictureShape& s : live)
        if (s.Frame() == ref.frame && s.Id() == ref.id)
            return s;
    Raise(kErrObjectDeleted, u"The shape was deleted; it can no longer be used.");
}

void MarkShapesChanged(OoxmlHost& host, const ShapePlace& place)
{
    Guard([&] {
        switch (place.where) {
        case PictureShape::Where::Sheet:
            host.excel->ShapesChanging(place.index);
            break;
        case PictureShape::Where::Slide:
            host.slides->ShapesChanging(place.index);
            break;
        default:
            // Called for its effect on the package; the returned document is not needed. Both
            // kinds of word picture are looked up through the main part's document model, so one
            // mark covers them.
            host.package->XmlToChange(host.word->MainPart());
            break;
        }
    });
}

void RemoveShape(OoxmlHost& host, const ShapePlace& place, const PictureShape& shape)
{
    // The reference is built before the node is removed, because RefOf reads the id from the
    // frame. The entries under it are cleared so that a later shape with the same address and id
    // cannot inherit them. The part is not marked here; the caller does that first.
    ShapeRef ref = RefOf(place, shape.Frame());
    std::erase(host.selection.shapes, ref);
    host.ownSize.erase(ref);
    host.transparencyColor.erase(ref);
    pugi::xml_node f = shape.Frame();
    if (WordKind(place.where)) {
        // The frame sits in a drawing element and that in a run. The drawing goes as a whole, and
        // the run goes too when nothing but its `rPr` formatting is left; a run that also holds
        // text stays.
        pugi::xml_node drawing = f.parent(), run = drawing.parent();
        run.remove_child(drawing);
        if (!run.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element && XmlPart::LocalName(n) != "rPr"; }))
            run.parent().remove_child(run);
    } else {
        f.parent().remove_child(f);
    }
}

void SelectShapes(OoxmlHost& host, const ShapePlace& place, const std::vector<ShapeRef>& shapes, bool replace)
{
    // Tested before the selection is touched, so a refused call keeps the old one.
    if (place.where == PictureShape::Where::Sheet && place.index != host.excel->ActiveSheet())
        Raise(kErrObjectDefined, u"The shape is on a sheet that is not the active one; only shapes of the active "
                                 u"sheet can be selected.");
    ShapeSelection& sel = host.selection;
    // Inline and floating pictures get the same place, so both can be in one selection of a word
    // document.
    ShapePlace at = WordKind(place.where) ? ShapePlace{PictureShape::Where::WordAnchor, 0} : place;
    // A selection lives in one place; selecting elsewhere starts a new one.
    if (replace || sel.place.where != at.where || sel.place.index != at.index)
        sel = ShapeSelection{at, {}};
    // A shape already selected is not added twice, and the order of selecting is kept.
    for (const ShapeRef& r : shapes)
        if (std::find(sel.shapes.begin(), sel.shapes.end(), r) == sel.shapes.end())
            sel.shapes.push_back(r);
}

std::vector<ShapeRef> SelectedShapes(OoxmlHost& host)
{
    ShapeSelection& sel = host.selection;
    // Resolve serves as the test and its result is dropped. The deleted references leave the
    // host's own selection, and the caller gets a copy of what remains.
    std::erase_if(sel.shapes, [&](const ShapeRef& r) {
        try {
            Resolve(host, sel.place, r);
            return false;
        } catch (const ComError&) {
            return true;   // deleted since it was selected
        }
    });
    return sel.shapes;
}

ComPtr<IShapeRange> MakeShapeRange(HostPtr host, ShapePlace place, std::vector<pugi::xml_node> frames,
                                   std::u16string typeName)
{
    std::vector<ShapeRef> refs;
    // The id of each frame is recorded here, so the frames must be live when they are passed in.
    for (pugi::xml_node f : frames)
        refs.push_back(RefOf(place, f));
    return MakeShapeRange(std::move(host), place, std::move(refs), std::move(typeName));
}

ComPtr<IShapeRange> MakeShapeRange(HostPtr host, ShapePlace place, std::vector<ShapeRef> shapes, std::u16string typeName)
{
    // The references are not checked when the range is built; a deleted shape raises when a member
    // first resolves it.
    return MakeHostObject<ShapeRange>(std::move(host), place, std::move(shapes), std::move(typeName));
}

ComPtr<IShapes> MakeShapes(HostPtr host, ShapePlace place)
{
    return MakeHostObject<Shapes>(std::move(host), place);
}

} // namespace zm::host::ooxml
