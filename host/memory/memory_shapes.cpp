/*
 * Implements shapes, shape ranges, picture and fill formats over a shared ShapeList, and inserts
 * and measures pictures. A call usually logs its name, checks that its shapes are still in the
 * list, then reads or changes the ShapeData directly. Single shapes, inline shapes and ranges
 * share one base class, in which reads need exactly one shape and writes reach all of them. List
 * order is drawing order, so z-order commands move list entries. Views own their shapes jointly
 * with the list, so a deleted shape's data outlives its removal and the view can report the
 * deletion.
 */
#include "host/memory/memory_shapes.h"

#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "host/object_model/word/word_range.h"
#include "platform/com/com_error.h"
#include "platform/ole/std_picture.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zm::host::memory {

namespace {

[[noreturn]] void Raise(HRESULT hr, const std::u16string& what)
{
    throw ComError(hr, what, u"Host");
}

// Ids already selected are not added twice: with {2} selected, adding {2, 5} gives {2, 5}. With
// replace set the old selection goes first, so an empty id list then clears it.
void Select(ShapeList& list, const std::vector<std::int32_t>& ids, bool replace)
{
    // Runs before anything changes, so a refusal leaves the selection as it was. Both hooks are
    // optional, and calling an empty std::function would throw.
    if (list.checkSelectable)
        list.checkSelectable();
    if (replace)
        list.selected.clear();
    for (auto id : ids)
        if (std::find(list.selected.begin(), list.selected.end(), id) == list.selected.end())
            list.selected.push_back(id);
    if (list.onSelect)
        list.onSelect();
}

// The id must leave the selection together with the shape, or the selection would name a shape
// that no longer exists.
void Remove(ShapeList& list, const ShapePtr& shape)
{
    std::erase(list.items, shape);
    std::erase(list.selected, shape->id);
}

// The list runs back to front, so its end is the topmost shape.
void Reorder(HostState& host, ShapeList& list, const ShapePtr& shape, std::int32_t cmd)
{
    auto& v = list.items;
    auto it = std::find(v.begin(), v.end(), shape);
    if (it == v.end())
        Raise(kErrObjectDeleted, u"The shape was deleted.");
    switch (cmd) {
    case msoBringToFront:
        // Moves one shape to the end and keeps the order of the others: A B C D with B brought to
        // the front becomes A C D B.
        std::rotate(it, it + 1, v.end());
        break;
    case msoSendToBack:
        // The mirror image: A B C D with C sent to the back becomes C A B D.
        std::rotate(v.begin(), it, it + 1);
        break;
    case msoBringForward:
        // The topmost shape has no neighbour to swap with; the command then does nothing and
        // raises no error. The backward step treats the bottom shape the same way.
        if (it + 1 != v.end())
            std::iter_swap(it, it + 1);
        break;
    case msoSendBackward:
        if (it != v.begin())
            std::iter_swap(it, it - 1);
        break;
    case msoBringInFrontOfText:
    case msoSendBehindText:
        if (host.kind != HostKind::Word)
            Raise(kErrInvalidCall, u"Only the word processor places shapes behind or in front of the text.");
        // Only the flag changes; the place among the other shapes stays.
        shape->behindText = cmd == msoSendBehindText;
        break;
    default:
        Raise(kErrInvalidCall, u"Unknown z-order command.");
    }
}

// Raises the object-deleted error when a shape is no longer in its list.
void RequireLive(const ShapeList& list, const std::vector<ShapePtr>& shapes)
{
    // Compares the pointers, not the ids, so only the very same shape object counts as live. An
    // empty vector passes.
    for (auto& s : shapes)
        if (std::find(list.items.begin(), list.items.end(), s) == list.items.end())
            Raise(kErrObjectDeleted, u"The shape was deleted; it can no longer be used.");
}

class MemoryPictureFormat final : public HostObject<IPictureFormat> {
public:
    MemoryPictureFormat(HostStatePtr host, ShapeListPtr list, ShapePtr shape)
        : m_host(std::move(host)), m_list(std::move(list)), m_shape(std::move(shape)) {}
    std::u16string TypeName() override { return u"PictureFormat"; }
    std::int32_t TransparentBackground() override
    {
        return Enter("PictureFormat.TransparentBackground").transparentBackground;
    }
    void SetTransparentBackground(std::int32_t value) override
    {
        // Any nonzero value is stored as msoTrue, so 1 reads back as -1.
        Enter("PictureFormat.SetTransparentBackground").transparentBackground = value ? msoTrue : msoFalse;
    }
    std::int32_t TransparencyColor() override
    {
        return Enter("PictureFormat.TransparencyColor").transparencyColor;
    }
    void SetTransparencyColor(std::int32_t rgb) override
    {
        // Keeps the low 24 bits, the three colour bytes: 0x01123456 is stored as 0x123456.
        Enter("PictureFormat.SetTransparencyColor").transparencyColor = rgb & 0xFFFFFF;
    }

private:
    // Logs before the check, so a call on a deleted shape still shows up in the log.
    ShapeData& Enter(const char* member)
    {
        m_host->log->Enter(member);
        RequireLive(*m_list, {m_shape});
        return *m_shape;
    }
    HostStatePtr m_host;
    ShapeListPtr m_list;
    ShapePtr m_shape;
};

class MemoryFillFormat final : public HostObject<IFillFormat> {
public:
    MemoryFillFormat(HostStatePtr host, ShapeListPtr list, std::vector<ShapePtr> shapes)
        : m_host(std::move(host)), m_list(std::move(list)), m_shapes(std::move(shapes)) {}
    std::u16string TypeName() override { return u"FillFormat"; }
    std::int32_t Visible() override
    {
        m_host->log->Enter("FillFormat.Visible");
        RequireLive(*m_list, m_shapes);
        // A range answers with the value of its first shape, even when the others differ, and an
        // empty one with msoFalse. This is looser than the reads in ShapeViewBase, which insist on
        // exactly one shape.
        return m_shapes.empty() ? msoFalse : m_shapes.front()->fillVisible;
    }
    void SetVisible(std::int32_t value) override
    {
        m_host->log->Enter("FillFormat.SetVisible");
        RequireLive(*m_list, m_shapes);
        for (auto& s : m_shapes)
            s->fillVisible = value ? msoTrue : msoFalse;
    }

private:
    HostStatePtr m_host;
    ShapeListPtr m_list;
    std::vector<ShapePtr> m_shapes;
};

// What a single shape, an inline shape and a range of shapes share: they act on a
// list of shapes, and reads need exactly one.
template <typename Interface>
class ShapeViewBase : public HostObject<Interface> {
public:
    // The prefix does two jobs: it starts the log entries, and NotInline compares it to tell
    // inline shapes from the rest.
    ShapeViewBase(HostStatePtr host, ShapeListPtr list, std::vector<ShapePtr> shapes, std::string prefix)
        : m_host(std::move(host)), m_list(std::move(list)), m_shapes(std::move(shapes)), m_prefix(std::move(prefix)) {}

    std::int32_t Id() override { Enter("Id"); NotInline(u"Id"); return One().id; }
    std::u16string Name() override { Enter("Name"); NotInline(u"Name"); return One().name; }
    std::u16string AlternativeText() override { Enter("AlternativeText"); return One().alternativeText; }
    void SetAlternativeText(const std::u16string& text) override
    {
        Enter("SetAlternativeText");
        Live();
        for (auto& s : m_shapes) s->alternativeText = text;
    }
    float Rotation() override { Enter("Rotation"); NotInline(u"Rotation"); return One().rotation; }
    void SetRotation(float degrees) override
    {
        Enter("SetRotation");
        NotInline(u"Rotation");
        Live();
        // Brings the angle into the range from 0 up to 360. fmod keeps the sign, hence the
        // correction after it: 450 becomes 90, and -90 stays -90 until 360 is added, giving 270.
        float r = std::fmod(degrees, 360.0f);
        if (r < 0) r += 360.0f;
        for (auto& s : m_shapes) s->rotation = r;
    }
    void ZOrder(std::int32_t command) override
    {
        Enter("ZOrder");
        NotInline(u"ZOrder");
        Live();
        // A range is reordered one shape at a time in its own order, each step working on the list
        // the previous one left.
        for (auto& s : m_shapes) Reorder(*m_host, *m_list, s, command);
    }
    void Select(bool replace) override
    {
        Enter("Select");
        Live();
        std::vector<std::int32_t> ids;
        for (auto& s : m_shapes) ids.push_back(s->id);
        // Qualified with the namespace because the member Select hides the free function. The ids
        // go over in one call, so replace clears the old selection once and not for each shape.
        memory::Select(*m_list, ids, replace);
    }
    void Delete() override
    {
        Enter("Delete");
        Live();
        // Asked before the first removal, so a protected container loses none of the shapes.
        if (m_list->checkEditable) m_list->checkEditable();
        // The view keeps its pointers, and its next call that checks for live shapes raises
        // kErrObjectDeleted.
        for (auto& s : m_shapes) Remove(*m_list, s);
    }
    float Left() override { Enter("Left"); NotInline(u"Left"); return One().left; }
    void SetLeft(float v) override { Enter("SetLeft"); NotInline(u"Left"); Each([&](ShapeData& s) { s.left = v; }); }
    float Top() override { Enter("Top"); NotInline(u"Top"); return One().top; }
    void SetTop(float v) override { Enter("SetTop"); NotInline(u"Top"); Each([&](ShapeData& s) { s.top = v; }); }
    float Width() override { Enter("Width"); return One().width; }
    void SetWidth(float v) override
    {
        Enter("SetWidth");
        Each([&](ShapeData& s) {
            // The height has to change first, since the ratio needs the old width: a locked 200 by
            // 100 shape set to width 50 gets height 25. A width of zero gives no ratio, so the
            // height then stays.
            if (s.lockAspectRatio && s.width > 0) s.height *= v / s.width;
            s.width = v;
        });
    }
    float Height() override { Enter("Height"); return One().height; }
    void SetHeight(float v) override
    {
        Enter("SetHeight");
        Each([&](ShapeData& s) {
            // Same order for the same reason: 200 by 100 set to height 50 gets width 100.
            if (s.lockAspectRatio && s.height > 0) s.width *= v / s.height;
            s.height = v;
        });
    }
    void ScaleHeight(float factor, bool relativeToOriginalSize) override
    {
        Enter("ScaleHeight");
        // The flag picks the base. A locked shape of native size 100 by 50, now 200 by 100, scaled
        // by 0.5 becomes 50 by 25 from the original size and 100 by 50 from the current one.
        Each([&](ShapeData& s) {
            // Locked proportions scale both sides from the same base.
            if (s.lockAspectRatio) s.width = factor * (relativeToOriginalSize ? s.nativeWidth : s.width);
            s.height = factor * (relativeToOriginalSize ? s.nativeHeight : s.height);
        });
    }
    void ScaleWidth(float factor, bool relativeToOriginalSize) override
    {
        Enter("ScaleWidth");
        Each([&](ShapeData& s) {
            // Without the lock only the width changes: the same 200 by 100 shape scaled by 3 from
            // its native width of 100 becomes 300 by 100.
            if (s.lockAspectRatio) s.height = factor * (relativeToOriginalSize ? s.nativeHeight : s.height);
            s.width = factor * (relativeToOriginalSize ? s.nativeWidth : s.width);
        });
    }
    bool LockAspectRatio() override { Enter("LockAspectRatio"); return One().lockAspectRatio; }
    void SetLockAspectRatio(bool value) override
    {
        Enter("SetLockAspectRatio");
        Each([&](ShapeData& s) { s.lockAspectRatio = value; });
    }
    ComPtr<IPictureFormat> PictureFormat() override
    {
        Enter("PictureFormat");
        // One() also guarantees that m_shapes.front() exists for the format object made below.
        ShapeData& s = One();
        if (!s.isPicture)
            Raise(kErrInvalidCall, u"The shape is not a picture.");
        return MakeHostObject<MemoryPictureFormat>(m_host, m_list, m_shapes.front());
    }
    ComPtr<IFillFormat> Fill() override
    {
        Enter("Fill");
        Live();
        // The fill object takes the whole range, so setting its visibility reaches all the shapes
        // in it.
        return MakeHostObject<MemoryFillFormat>(m_host, m_list, m_shapes);
    }

protected:
    void Enter(const char* member) { m_host->log->Enter(m_prefix + "." + member); }
    // Inline shapes share this interface but lack some of its members; asking for one fails as a
    // missing member would.
    void NotInline(const std::u16string& member)
    {
        if (m_prefix == "InlineShape")
            throw ComError::MissingMember(member, u"InlineShape");
    }
    // The one shape a read is about; a range of another size has none.
    ShapeData& One()
    {
        // Liveness comes before the count, so a range holding a deleted shape reports the deletion
        // even if its size is wrong too.
        Live();
        if (m_shapes.size() != 1)
            Raise(kErrInvalidCall, u"The shape range does not hold exactly one shape.");
        return *m_shapes.front();
    }
    void Live() { RequireLive(*m_list, m_shapes); }
    template <typename F>
    void Each(F f)
    {
        // All shapes are checked before the first one changes, so a range with one deleted member
        // is not left half edited.
        Live();
        for (auto& s : m_shapes) f(*s);
    }

    HostStatePtr m_host;
    ShapeListPtr m_list;
    std::vector<ShapePtr> m_shapes;
    std::string m_prefix;
};

class MemoryShape final : public ShapeViewBase<IShape> {
public:
    // The shape is copied into the vector and not moved, because isInline is read through the same
    // pointer among the arguments, whose evaluation order is not fixed.
    MemoryShape(HostStatePtr host, ShapeListPtr list, ShapePtr shape)
        : ShapeViewBase(std::move(host), std::move(list), {shape}, shape->isInline ? "InlineShape" : "Shape") {}
    std::u16string TypeName() override { return m_prefix == "InlineShape" ? u"InlineShape" : u"Shape"; }
};

// Holds the shapes it was created with. Later insertions do not join it, and deleted shapes still
// count, though most members then raise.
class MemoryShapeRange final : public ShapeViewBase<IShapeRange> {
public:
    MemoryShapeRange(HostStatePtr host, ShapeListPtr list, std::vector<ShapePtr> shapes)
        : ShapeViewBase(std::move(host), std::move(list), std::move(shapes), "ShapeRange") {}
    std::u16string TypeName() override { return u"ShapeRange"; }
    std::int32_t Count() override
    {
        Enter("Count");
        return static_cast<std::int32_t>(m_shapes.size());
    }
    ComPtr<IShape> Item(std::int32_t index) override
    {
        Enter("Item");
        if (index < 1 || index > static_cast<std::int32_t>(m_shapes.size()))
            Raise(kErrInvalidCall, u"The shape range has no item " + zm::text::FromUtf8(std::to_string(index)) + u".");
        return MakeMemoryShape(m_host, m_list, m_shapes[static_cast<std::size_t>(index - 1)]);
    }
};

// Reads the list at each call, so an index can mean another shape after a deletion or a z-order
// change.
class MemoryShapes final : public HostObject<IShapes> {
public:
    MemoryShapes(HostStatePtr host, ShapeListPtr list) : m_host(std::move(host)), m_list(std::move(list)) {}
    std::u16string TypeName() override { return u"Shapes"; }
    std::int32_t Count() override
    {
        m_host->log->Enter("Shapes.Count");
        return static_cast<std::int32_t>(m_list->items.size());
    }
    ComPtr<IShape> Item(std::int32_t index) override
    {
        m_host->log->Enter("Shapes.Item");
        if (index < 1 || index > static_cast<std::int32_t>(m_list->items.size()))
            Raise(kErrInvalidCall, u"There is no shape " + zm::text::FromUtf8(std::to_string(index)) + u".");
        return MakeMemoryShape(m_host, m_list, m_list->items[static_cast<std::size_t>(index - 1)]);
    }
    // The two unnamed flags have no effect here.
    ComPtr<IShape> AddPicture(const std::u16string& fileName, bool, bool, std::optional<float> left,
                              std::optional<float> top, std::optional<float> width,
                              std::optional<float> height, ComPtr<IDispatch> anchor) override
    {
        m_host->log->Enter("Shapes.AddPicture");
        std::int32_t anchorPos = 0;
        if (anchor) {
            if (m_host->kind != HostKind::Word)
                Raise(kErrInvalidCall, u"Only the word processor anchors shapes to text.");
            // The anchor arrives as a plain IDispatch and must prove to be a range; only its start
            // position is kept.
            auto range = QueryAs<word::IRange>(anchor.Get());
            if (!range)
                Raise(DISP_E_TYPEMISMATCH, u"The anchor is not a range.");
            anchorPos = range->Start();
        }
        // The anchor and the protection are dealt with before the picture enters the list, so a
        // refusal there adds nothing.
        if (m_list->checkEditable)
            m_list->checkEditable();
        ShapePtr s = AddMemoryPicture(*m_host, *m_list, fileName, false);
        s->anchor = anchorPos;
        s->left = left.value_or(0);
        s->top = top.value_or(0);
        // A missing size or -1 keeps the measured one. Each side is assigned directly, so the
        // locked proportions do not adjust the other.
        if (width && *width != -1) s->width = *width;
        if (height && *height != -1) s->height = *height;
        return MakeMemoryShape(m_host, m_list, s);
    }

private:
    HostStatePtr m_host;
    ShapeListPtr m_list;
};

} // namespace

PictureMeasurer DefaultPictureMeasurer()
{
    return [](const std::u16string& path) -> std::optional<PictureSize> {
        ComPtr<IPicture> picture;
        // A file that does not load, or that reports no positive size, counts as no picture and
        // yields nullopt instead of an exception.
        if (LoadPictureFile(path, picture).Failed() || !picture)
            return std::nullopt;
        OLE_XSIZE_HIMETRIC w = 0;
        OLE_YSIZE_HIMETRIC h = 0;
        std::int16_t type = 0;
        if (FAILED(picture->get_Width(&w)) || FAILED(picture->get_Height(&h)) || w <= 0 || h <= 0)
            return std::nullopt;
        if (SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP) {
            // The loader rounds a raster's pixels up to whole HIMETRIC; a point is 4/3 pixel.
            auto points = [](std::int32_t him) {
                // Rounding to whole pixels undoes the loader's rounding: 100 pixels arrive as 2646
                // HIMETRIC, which is about 100.006 pixels, rounds to 100 and gives exactly 75
                // points.
                return std::round(static_cast<float>(him) * 96.0f / 2540.0f) * 0.75f;
            };
            return PictureSize{points(w), points(h)};
        }
        // Pictures that are not bitmaps have no pixel grid to return to, so the size converts
        // directly: 2540 HIMETRIC are one inch, or 72 points.
        return PictureSize{static_cast<float>(w) * 72.0f / 2540.0f, static_cast<float>(h) * 72.0f / 2540.0f};
    };
}

ShapePtr AddMemoryPicture(HostState& host, ShapeList& list, const std::u16string& fileName, bool isInline)
{
    // Measured before an id is drawn, so an unreadable file uses up no number and leaves the list
    // unchanged. A host without a measurer refuses every picture.
    auto size = host.measure ? host.measure(fileName) : std::nullopt;
    if (!size)
        Raise(kErrBadPicture, u"The file \"" + fileName + u"\" is no picture the host can read.");
    auto s = std::make_shared<ShapeData>();
    // A counter assigned beforehand is kept, which is how two lists can share one; otherwise the
    // list starts its own at 1.
    if (!list.nextId)
        list.nextId = std::make_shared<std::int32_t>(1);
    // The counter only rises, so the id of a deleted shape is not handed out again from it. The
    // name takes the same number: the first picture gets id 1 and is called Picture 1.
    s->id = (*list.nextId)++;
    s->name = u"Picture " + zm::text::FromUtf8(std::to_string(s->id));
    s->fileName = fileName;
    s->isInline = isInline;
    s->width = s->nativeWidth = size->width;
    s->height = s->nativeHeight = size->height;
    // The hosts insert pictures with their proportions locked.
    s->lockAspectRatio = true;
    // Appending puts the new picture in front of the others.
    list.items.push_back(s);
    return s;
}

// Walks the list, not the ids, so the result is in drawing order; unknown ids are skipped and a
// repeated id yields its shape once.
std::vector<ShapePtr> ShapesWithIds(const ShapeList& list, const std::vector<std::int32_t>& ids)
{
    std::vector<ShapePtr> r;
    for (auto& s : list.items)
        if (std::find(ids.begin(), ids.end(), s->id) != ids.end())
            r.push_back(s);
    return r;
}

ComPtr<IShape> MakeMemoryShape(HostStatePtr host, ShapeListPtr list, ShapePtr shape)
{
    return MakeHostObject<MemoryShape>(std::move(host), std::move(list), std::move(shape));
}

ComPtr<IShapeRange> MakeMemoryShapeRange(HostStatePtr host, ShapeListPtr list, std::vector<ShapePtr> shapes)
{
    return MakeHostObject<MemoryShapeRange>(std::move(host), std::move(list), std::move(shapes));
}

ComPtr<IShapes> MakeMemoryShapes(HostStatePtr host, ShapeListPtr list)
{
    return MakeHostObject<MemoryShapes>(std::move(host), std::move(list));
}

} // namespace zm::host::memory
