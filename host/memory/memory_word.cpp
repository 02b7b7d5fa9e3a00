// The in-memory word processor: application, document, selection, ranges, inline
// pictures and versions over WordDocumentData.
#include "host/memory/memory_application.h"
#include "host/memory/memory_application_base.h"
#include "host/memory/memory_properties.h"
#include "host/memory/memory_shapes.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/office_constants.h"
#include "host/object_model/word/word_application.h"
#include "host/smarttags/smart_tag_text_source.h"
#include "platform/com/com_error.h"

#include <algorithm>

namespace zm::host::memory {

namespace {

using DocPtr = std::shared_ptr<WordDocumentData>;

// Each failure raised in this code leaves through here, as an exception carrying the HRESULT and
// the source name "Word". Because it never returns, callers test a condition, call it and then go
// on as if the condition were settled, with no else or return.
[[noreturn]] void Raise(HRESULT hr, const std::u16string& what) { throw ComError(hr, what, u"Word"); }

// The length is signed so that it can be compared and subtracted with the document's 32-bit
// positions without mixing signed and unsigned values.
std::int32_t TextLength(const WordDocumentData& d) { return static_cast<std::int32_t>(d.text.size()); }

// Every kind of protection blocks the change, including the kinds that allow revisions only. Call
// it before the first modification, since it raises and undoes nothing.
void CheckEditable(const WordDocumentData& d)
{
    if (d.protectionType != wdNoProtection)
        Raise(kErrDocumentProtected, u"The document is protected; this change is not allowed.");
}

// Keeps the document's shapes in step with its protection and text selection.
void BindLists(const DocPtr& doc)
{
    // The document holds its lists and the lists hold this check, so capturing the document
    // strongly would form a cycle that is never freed. Once the document is gone the lock fails
    // and the check lets the change pass.
    std::weak_ptr<WordDocumentData> weak = doc;
    auto check = [weak] {
        if (auto d = weak.lock())
            CheckEditable(*d);
    };
    doc->shapes->checkEditable = check;
    doc->inlineShapes->checkEditable = check;
    doc->shapes->nextId = doc->nextShapeId;
    doc->inlineShapes->nextId = doc->nextShapeId;
}

// A pair of fixed offsets into the document's text, end exclusive. The offsets don't follow later
// edits: after an insertion before it, the same range covers different characters.
class MemoryRange final : public HostObject<word::IRange> {
public:
    MemoryRange(HostStatePtr host, DocPtr doc, std::int32_t start, std::int32_t end)
        : m_host(std::move(host)), m_doc(std::move(doc)), m_start(start), m_end(end) {}
    std::u16string TypeName() override { return u"Range"; }
    std::int32_t Start() override { m_host->log->Enter("Range.Start"); return Clamp(m_start); }
    std::int32_t End() override { m_host->log->Enter("Range.End"); return Clamp(m_end); }
    std::u16string Text() override
    {
        m_host->log->Enter("Range.Text");
        std::int32_t s = Clamp(m_start), e = Clamp(m_end);
        // Clamping keeps the order of two positions, so a range built with start <= end never
        // yields a negative length here. If the text has shrunk to 8 characters, a range 5..12
        // reads as 5..8; at 3 characters it becomes the empty 3..3.
        return m_doc->text.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
    }
    void Select() override
    {
        m_host->log->Enter("Range.Select");
        m_doc->selectionStart = Clamp(m_start);
        m_doc->selectionEnd = Clamp(m_end);
        // Selecting text drops the selection of floating shapes, so ShapeRange of the selection is
        // empty afterwards.
        m_doc->shapes->selected.clear();
    }

private:
    // Limits are applied at each use and not in the constructor, because the text can change
    // length while the range is alive.
    std::int32_t Clamp(std::int32_t p) const { return std::clamp(p, 0, TextLength(*m_doc)); }
    HostStatePtr m_host;
    DocPtr m_doc;
    std::int32_t m_start, m_end;
};

// Holds no list of its own: Count and Item work out the scope afresh on each call. For a
// selection, moving the selection between two calls therefore changes both the count and what an
// index means.
class MemoryInlineShapes final : public HostObject<word::IInlineShapes> {
public:
    // forSelection: the collection of the selection, else of the whole document.
    MemoryInlineShapes(HostStatePtr host, DocPtr doc, bool forSelection)
        : m_host(std::move(host)), m_doc(std::move(doc)), m_forSelection(forSelection) {}
    std::u16string TypeName() override { return u"InlineShapes"; }
    std::int32_t Count() override
    {
        m_host->log->Enter("InlineShapes.Count");
        return static_cast<std::int32_t>(Scope().size());
    }
    ComPtr<IShape> Item(std::int32_t index) override
    {
        m_host->log->Enter("InlineShapes.Item");
        // One snapshot serves both the bounds check and the lookup, so the two agree. Indexes
        // start at 1.
        auto scope = Scope();
        if (index < 1 || index > static_cast<std::int32_t>(scope.size()))
            Raise(kErrInvalidCall, u"There is no inline picture at that position.");
        return MakeMemoryShape(m_host, m_doc->inlineShapes, scope[static_cast<std::size_t>(index - 1)]);
    }
    // Inserts at the start of the given range, whose own text stays in place, or, without a range,
    // in place of the selection. Text, anchors and selection must move together, as all of them
    // are offsets into the same string. The two flags are ignored.
    ComPtr<IShape> AddPicture(const std::u16string& fileName, bool, bool, ComPtr<IDispatch> range) override
    {
        m_host->log->Enter("InlineShapes.AddPicture");
        CheckEditable(*m_doc);
        std::int32_t pos = m_doc->selectionStart;
        bool atSelection = !range;
        if (range) {
            // The argument is resolved before the picture is added, so a wrong type raises while
            // the list and the text are still untouched.
            auto r = QueryAs<word::IRange>(range.Get());
            if (!r)
                Raise(DISP_E_TYPEMISMATCH, u"The range argument is not a range.");
            pos = r->Start();
        }
        // A file that is no picture raises here, which is why this comes before the selected text
        // is erased: a failed insertion costs the user no text.
        ShapePtr s = AddMemoryPicture(*m_host, *m_doc->inlineShapes, fileName, true);
        if (atSelection && m_doc->selectionEnd > m_doc->selectionStart) {
            // The picture takes the place of the selected text, as typing would.
            std::int32_t cut = m_doc->selectionEnd - m_doc->selectionStart;
            m_doc->text.erase(static_cast<std::size_t>(m_doc->selectionStart), static_cast<std::size_t>(cut));
            for (auto& other : m_doc->inlineShapes->items)
                if (other->anchor > m_doc->selectionStart)
                    other->anchor = std::max(m_doc->selectionStart, other->anchor - cut);
        }
        // The picture is one character of the text, as the file model keeps it.
        pos = std::clamp(pos, 0, static_cast<std::int32_t>(m_doc->text.size()));
        m_doc->text.insert(static_cast<std::size_t>(pos), 1, u'\x01');
        // Floating shapes are anchored in the same text, so both lists shift. With an insertion at
        // 4, an anchor at 4 becomes 5 and one at 3 stays. The new picture is skipped because it is
        // already in the list and gets its own anchor below.
        for (auto* list : {m_doc->inlineShapes.get(), m_doc->shapes.get()})
            for (auto& other : list->items)
                if (other != s && other->anchor >= pos)
                    ++other->anchor;
        s->anchor = pos;
        if (atSelection) {
            // The selection collapses behind the picture, so repeated insertions follow one
            // another in order. It also means that the selection's own InlineShapes doesn't
            // contain the new picture.
            m_doc->selectionEnd = m_doc->selectionStart = pos + 1;
        } else {
            // A selection 6..9 becomes 7..10 for an insertion at 4 or 6, which keeps the same text
            // selected. At 9 only the end moves, giving 6..10, and the picture joins the
            // selection.
            if (m_doc->selectionStart >= pos) ++m_doc->selectionStart;
            if (m_doc->selectionEnd >= pos) ++m_doc->selectionEnd;
        }
        // Item counts through the list as stored, so sorting by anchor makes index 1 the first
        // picture in the text rather than the first one added.
        std::stable_sort(m_doc->inlineShapes->items.begin(), m_doc->inlineShapes->items.end(),
                         [](const ShapePtr& a, const ShapePtr& b) { return a->anchor < b->anchor; });
        return MakeMemoryShape(m_host, m_doc->inlineShapes, s);
    }

private:
    std::vector<ShapePtr> Scope() const
    {
        std::vector<ShapePtr> r;
        // The selection's end is exclusive: 4..6 takes in anchors 4 and 5. A collapsed selection
        // contains no picture.
        for (auto& s : m_doc->inlineShapes->items)
            if (!m_forSelection || (s->anchor >= m_doc->selectionStart && s->anchor < m_doc->selectionEnd))
                r.push_back(s);
        return r;
    }
    HostStatePtr m_host;
    DocPtr m_doc;
    bool m_forSelection;
};

class MemoryVersions final : public HostObject<word::IVersions> {
public:
    MemoryVersions(HostStatePtr host, DocPtr doc) : m_host(std::move(host)), m_doc(std::move(doc)) {}
    std::u16string TypeName() override { return u"Versions"; }
    std::int32_t Count() override
    {
        m_host->log->Enter("Versions.Count");
        return static_cast<std::int32_t>(m_doc->versions.size());
    }
    void Save(const std::u16string& comment) override
    {
        m_host->log->Enter("Versions.Save");
        // Only the comment is kept for a version; the document's text is not copied.
        m_doc->versions.push_back(comment);
    }

private:
    HostStatePtr m_host;
    DocPtr m_doc;
};

// A live view of the selection stored in the document, so all instances over one document see and
// move the same selection.
class MemorySelection final : public HostObject<word::ISelection> {
public:
    MemorySelection(HostStatePtr host, DocPtr doc) : m_host(std::move(host)), m_doc(std::move(doc)) {}
    std::u16string TypeName() override { return u"Selection"; }
    ComPtr<word::IRange> Range() override
    {
        m_host->log->Enter("Selection.Range");
        // The range takes the offsets as they are now; moving the selection later leaves it where
        // it was.
        return MakeHostObject<MemoryRange>(m_host, m_doc, m_doc->selectionStart, m_doc->selectionEnd);
    }
    ComPtr<word::IInlineShapes> InlineShapes() override
    {
        m_host->log->Enter("Selection.InlineShapes");
        return MakeHostObject<MemoryInlineShapes>(m_host, m_doc, true);
    }
    ComPtr<IShapeRange> ShapeRange() override
    {
        m_host->log->Enter("Selection.ShapeRange");
        return MakeMemoryShapeRange(m_host, m_doc->shapes, ShapesWithIds(*m_doc->shapes, m_doc->shapes->selected));
    }
    // Moves the selection's end to the end of the line or the text and returns the number of
    // characters moved. An unsupported unit raises before anything changes.
    std::int32_t EndKey(std::int32_t unit, std::int32_t extend) override
    {
        m_host->log->Enter("Selection.EndKey");
        std::int32_t from = m_doc->selectionEnd;
        std::int32_t to = TextLength(*m_doc);
        if (unit == wdLine) {
            // A line ends at the next paragraph mark, since there is no layout to break lines. In
            // "ab\rcd" an end at 1 moves to 2 and returns 1; calling again stays at 2 and returns
            // 0. Without a further mark the end of the text is used.
            auto mark = m_doc->text.find(u'\r', static_cast<std::size_t>(from));
            if (mark != std::u16string::npos)
                to = static_cast<std::int32_t>(mark);
        } else if (unit != wdStory) {
            Raise(kErrInvalidCall, u"EndKey takes the unit line (5) or story (6).");
        }
        m_doc->selectionEnd = to;
        // Moving collapses the selection at the new end; any other value of extend keeps the start
        // and so lengthens the selection.
        if (extend == wdMove)
            m_doc->selectionStart = to;
        m_doc->shapes->selected.clear();
        return to - from;
    }

private:
    HostStatePtr m_host;
    DocPtr m_doc;
};

// Serves two interfaces from one object: the document model and the text source for smart tags,
// which callers reach through QueryInterface.
class MemoryDocument final : public HostObject<word::IDocument, ISmartTagTextSource> {
public:
    MemoryDocument(HostStatePtr host, DocPtr doc) : m_host(std::move(host)), m_doc(std::move(doc)) {}
    std::u16string TypeName() override { return u"Document"; }
    std::u16string Name() override { Enter("Name"); return m_doc->name; }
    std::u16string Path() override { Enter("Path"); return m_doc->path; }
    bool ReadOnly() override { Enter("ReadOnly"); return m_doc->readOnly; }
    void Save() override
    {
        Enter("Save");
        if (m_doc->readOnly)
            Raise(kErrObjectDefined, u"The document \"" + m_doc->name + u"\" is read-only; save it under another name.");
        if (m_doc->path.empty())
            Raise(kErrObjectDefined, u"The document \"" + m_doc->name + u"\" has never been saved; it has no file to save to.");
        // No file is written; a successful save shows only in this counter.
        ++m_doc->saveCount;
    }
    ComPtr<IDocumentProperties> BuiltinDocumentProperties() override
    {
        Enter("BuiltinDocumentProperties");
        // The pointer leads into the document's data, so the document is handed over with it and
        // has to outlive its use.
        return MakeMemoryProperties(m_host, m_doc, &m_doc->builtin);
    }
    ComPtr<IDocumentProperties> CustomDocumentProperties() override
    {
        Enter("CustomDocumentProperties");
        return MakeMemoryProperties(m_host, m_doc, &m_doc->custom);
    }
    std::int32_t ProtectionType() override { Enter("ProtectionType"); return m_doc->protectionType; }
    void Protect(std::int32_t type, bool, const std::u16string& password) override
    {
        Enter("Protect");
        if (m_doc->protectionType != wdNoProtection)
            Raise(kErrDocumentProtected, u"The document is already protected.");
        // wdNoProtection lies below this range, so Protect can't be used to lift protection; that
        // takes Unprotect and its password.
        if (type < wdAllowOnlyRevisions || type > wdAllowOnlyReading)
            Raise(kErrInvalidCall, u"Unknown protection type.");
        m_doc->protectionType = type;
        m_doc->protectionPassword = password;
    }
    void Unprotect(const std::u16string& password) override
    {
        Enter("Unprotect");
        if (m_doc->protectionType == wdNoProtection)
            Raise(kErrDocumentProtected, u"The document is not protected.");
        // A document protected without a password opens whatever password is given.
        if (!m_doc->protectionPassword.empty() && password != m_doc->protectionPassword)
            Raise(kErrWrongPassword, u"The password is incorrect.");
        m_doc->protectionType = wdNoProtection;
        m_doc->protectionPassword.clear();
    }
    ComPtr<IShapes> Shapes() override
    {
        Enter("Shapes");
        return MakeMemoryShapes(m_host, m_doc->shapes);
    }
    ComPtr<word::IInlineShapes> InlineShapes() override
    {
        Enter("InlineShapes");
        return MakeHostObject<MemoryInlineShapes>(m_host, m_doc, false);
    }
    ComPtr<word::IVersions> Versions() override
    {
        Enter("Versions");
        return MakeHostObject<MemoryVersions>(m_host, m_doc);
    }

    // Gives one piece per paragraph, empty ones included, so that a piece's position here is the
    // index SmartTagTarget expects. Editing the text between the two calls can make the indexes
    // point elsewhere.
    std::vector<SmartTagTextPiece> SmartTagTexts() override
    {
        std::vector<SmartTagTextPiece> pieces;
        for (auto [begin, length] : Paragraphs())
            pieces.push_back({m_doc->text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(length)),
                              IF_TYPE_PARA});
        return pieces;
    }
    ComPtr<IDispatch> SmartTagTarget(std::size_t piece, std::int32_t start, std::int32_t length) override
    {
        auto paragraphs = Paragraphs();
        if (piece >= paragraphs.size() || start < 1 || length < 1 ||
            start - 1 + length > paragraphs[piece].second)
            Raise(kErrInvalidCall, u"There is no such text in the document.");
        // Start counts from 1 within the paragraph. In "ab\rcdef" the second paragraph begins at 3
        // with length 4; piece 1, start 2, length 2 gives 3 + 2 - 1 = 4, so the range 4..6 covers
        // "de".
        std::int32_t s = paragraphs[piece].first + start - 1;
        return ComPtr<IDispatch>(MakeHostObject<MemoryRange>(m_host, m_doc, s, s + length));
    }

private:
    void Enter(const char* member) { m_host->log->Enter(std::string("Document.") + member); }
    HostStatePtr m_host;
    // Start and length of each paragraph, without its mark.
    std::vector<std::pair<std::int32_t, std::int32_t>> Paragraphs() const
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> r;
        std::size_t begin = 0;
        while (begin < m_doc->text.size()) {
            auto mark = m_doc->text.find(u'\r', begin);
            std::size_t end = mark == std::u16string::npos ? m_doc->text.size() : mark;
            r.emplace_back(static_cast<std::int32_t>(begin), static_cast<std::int32_t>(end - begin));
            // Steps over the mark. "ab\r\rc" gives (0,2), (3,0) and (4,1), while a mark at the
            // very end opens no further empty paragraph and an empty text has none.
            begin = end + 1;
        }
        return r;
    }
    DocPtr m_doc;
};

class MemoryWordApplication final : public MemoryApplicationBase<word::IApplication> {
public:
    using MemoryApplicationBase::MemoryApplicationBase;
    ComPtr<word::IDocument> ActiveDocument() override
    {
        Enter("ActiveDocument");
        if (!m_state->word)
            return {};
        // The lists are bound before the document is handed out, here and in Selection, so shapes
        // reached through either one have the protection check in place. Each call returns a new
        // object over the same data.
        BindLists(m_state->word);
        return MakeHostObject<MemoryDocument>(m_state, m_state->word);
    }
    ComPtr<word::ISelection> Selection() override
    {
        Enter("Selection");
        if (!m_state->word)
            return {};
        BindLists(m_state->word);
        return MakeHostObject<MemorySelection>(m_state, m_state->word);
    }
};

} // namespace

ComPtr<IHostApplication> MakeMemoryWordApplication(HostStatePtr state)
{
    return MakeHostObject<MemoryWordApplication>(std::move(state));
}

} // namespace zm::host::memory
