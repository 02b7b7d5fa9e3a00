// The word processor over a .docx: application, document, selection, ranges, inline
// pictures and versions.
#include "host/object_model/office_constants.h"
#include "host/object_model/word/word_application.h"
#include "host/ooxml/custom_properties.h"
#include "host/ooxml/ooxml_application_base.h"
#include "host/smarttags/smart_tag_text_source.h"
#include "platform/fso/native_path.h"
#include "platform/com/com_error.h"

#include <ctime>

namespace zm::host::ooxml {

using zm::ooxml::CustomProperties;
using zm::ooxml::PictureFile;
using zm::ooxml::PropertyValue;
using zm::ooxml::WordSelection;

namespace {

// A pair of character offsets into the main text, start included and end excluded. The offsets are
// fixed at construction and don't follow later edits, while the text itself is read afresh on each
// call.
class Range final : public HostObject<word::IRange> {
public:
    Range(HostPtr host, std::int32_t start, std::int32_t end) : m_host(std::move(host)), m_start(start), m_end(end) {}
    std::u16string TypeName() override { return u"Range"; }
    std::int32_t Start() override { return m_start; }
    std::int32_t End() override { return m_end; }
    std::u16string Text() override
    {
        std::u16string text = m_host->word->MainText();
        // Both ends are clamped to the current length, so a range left beyond the text yields less
        // instead of making substr throw. In a text of 10 characters, the range 8 to 14 gives the
        // last two.
        std::size_t s = std::min<std::size_t>(static_cast<std::size_t>(m_start), text.size());
        std::size_t e = std::min<std::size_t>(static_cast<std::size_t>(m_end), text.size());
        return text.substr(s, e - s);
    }
    void Select() override
    {
        // The selection lives in the host, not in this object, so every Selection object over the
        // same host sees the new offsets at once.
        m_host->selStart = m_start;
        m_host->selEnd = m_end;
        m_host->selection = {};
    }

private:
    HostPtr m_host;
    std::int32_t m_start, m_end;
};

// Nothing is cached here: Count and Item rebuild the list on each call, so an index is good only
// until the pictures or, for the selection's list, the selected offsets change.
class InlineShapes final : public HostObject<word::IInlineShapes> {
public:
    // selection: the selection's inline pictures (else the document's).
    InlineShapes(HostPtr host, bool selection) : m_host(std::move(host)), m_selection(selection) {}
    std::u16string TypeName() override { return u"InlineShapes"; }
    std::int32_t Count() override { return static_cast<std::int32_t>(List().size()); }
    ComPtr<IShape> Item(std::int32_t index) override
    {
        std::vector<PictureShape> list = List();
        // Positions count from 1, so index 1 reads list[0]. The check and the access use the same
        // list, which keeps them in agreement.
        if (index < 1 || index > static_cast<std::int32_t>(list.size()))
            Raise(kErrInvalidCall, u"There is no inline shape at that position.");
        return MakeShapeRange(m_host, {PictureShape::Where::WordInline, 0}, {list[static_cast<std::size_t>(index - 1)].Frame()},
                              u"InlineShape");
    }
    ComPtr<IShape> AddPicture(const std::u16string& fileName, bool linkToFile, bool saveWithDocument,
                              ComPtr<IDispatch> range) override
    {
        if (linkToFile || !saveWithDocument)
            Raise(kErrInvalidCall, u"Pictures are kept in the document; linking to the file is not supported.");
        // The lambda lets the picture be built in one expression while a file that can't be read
        // as a picture is reported under its own error code. This happens before the document is
        // touched.
        PictureFile picture = [&] {
            try {
                return PictureFile(std::filesystem::path(zm::fso::NativePath(fileName)));
            } catch (const zm::ooxml::PackageError& e) {
                Raise(kErrBadPicture, zm::text::FromUtf8(e.what()));
            }
        }();
        if (m_host->word->ProtectionType() != wdNoProtection)
            Raise(kErrDocumentProtected, u"The document is protected; this change is not allowed.");
        // An explicit range wins over the selection, and without either the picture goes to the
        // start of the document. Only the start of a given range counts: its text isn't replaced,
        // unlike selected text.
        std::int32_t at = m_selection ? m_host->selStart : 0;
        if (range) {
            auto r = QueryAs<word::IRange>(range.Get());
            if (!r)
                Raise(kErrInvalidCall, u"The range is no range of the document.");
            at = r->Start();
        }
        // The deletion must come before the insertion. It begins at selStart, which is also the
        // insertion point, so the offset stays valid: with 4 to 9 selected, those five characters
        // go and the picture lands at 4.
        PictureShape shape = Guard([&] {
            // Selected text gives way to the picture.
            if (!range && m_selection && m_host->selEnd > m_host->selStart)
                m_host->word->DeleteText(m_host->selStart, m_host->selEnd);
            m_host->word->Select({WordSelection::Kind::Offset, 0, {}, at});
            return m_host->word->AddInlinePicture(picture);
        });
        // The file's own width and height are recorded under the new shape's reference. This waits
        // until the insertion has succeeded, because the reference is made from the frame that it
        // returns.
        m_host->ownSize[RefOf({PictureShape::Where::WordInline, 0}, shape.Frame())] = {picture.WidthEmu(), picture.HeightEmu()};
        // The picture is one character of the text; the selection lies right after it.
        if (!range && m_selection)
            m_host->selStart = m_host->selEnd = at + 1;
        return MakeShapeRange(m_host, {PictureShape::Where::WordInline, 0}, {shape.Frame()}, u"InlineShape");
    }

private:
    // Pairs pictures with text by order: the k-th U+0001 character in the main text stands for the
    // k-th entry of the document's list. This holds only while both sources list the pictures in
    // the same order.
    std::vector<PictureShape> List()
    {
        std::vector<PictureShape> all = m_host->word->InlineShapes();
        if (!m_selection)
            return all;
        // The inline pictures whose character lies inside the selection.
        std::vector<PictureShape> out;
        std::u16string text = m_host->word->MainText();
        std::size_t k = 0;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(text.size()) && k < all.size(); ++i) {
            if (text[static_cast<std::size_t>(i)] != u'\x01')
                continue;
            if (i >= m_host->selStart && i < m_host->selEnd)
                out.push_back(all[k]);
            // Counts pictures outside the selection too, or the pairing would slip. With marks at
            // 2, 7 and 12 and the selection 5 to 10, k is 1 at the second mark, so only all[1] is
            // returned.
            ++k;
        }
        return out;
    }
    HostPtr m_host;
    bool m_selection;
};

// Holds no offsets of its own but reads and writes those of the host, so separately obtained
// Selection objects agree. The Range it hands out is a snapshot and doesn't move with the
// selection.
class Selection final : public HostObject<word::ISelection> {
public:
    explicit Selection(HostPtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"Selection"; }
    // The word "class" is needed because the method of the same name hides the type inside this
    // scope. The same applies to the other getters written this way.
    ComPtr<word::IRange> Range() override { return MakeHostObject<class Range>(m_host, m_host->selStart, m_host->selEnd); }
    ComPtr<word::IInlineShapes> InlineShapes() override { return MakeHostObject<class InlineShapes>(m_host, true); }
    ComPtr<IShapeRange> ShapeRange() override
    {
        return MakeShapeRange(m_host, {PictureShape::Where::WordAnchor, 0}, SelectedShapes(*m_host), u"ShapeRange");
    }
    std::int32_t EndKey(std::int32_t unit, std::int32_t extend) override
    {
        std::u16string text = m_host->word->MainText();
        std::int32_t from = m_host->selEnd;
        // The end of the story is before the last paragraph mark, where typing goes.
        std::int32_t to = std::max<std::int32_t>(0, static_cast<std::int32_t>(text.size()) - 1);
        // A line here runs to the next paragraph mark at or after the selection's end, since the
        // text carries no layout. In "ab\rcd\r" with the end at 1, it moves to 2 and returns 1. If
        // no mark follows, the story end set above stands.
        if (unit == wdLine) {
            auto mark = text.find(u'\r', static_cast<std::size_t>(from));
            if (mark != std::u16string::npos)
                to = static_cast<std::int32_t>(mark);
        } else if (unit != wdStory) {
            Raise(kErrInvalidCall, u"EndKey takes the unit line (5) or story (6).");
        }
        m_host->selEnd = to;
        // Only a plain move collapses the selection. Any other value of extend leaves the start in
        // place, so the selection grows or shrinks at its end.
        if (extend == wdMove)
            m_host->selStart = to;
        m_host->selection = {};
        // The result is the signed distance the end has moved, and is negative if the end lay
        // behind the last paragraph mark: in "abc\r" going from 4 to 3 returns -1.
        return to - from;
    }

private:
    HostPtr m_host;
};

// The file format keeps no versions: a version is a copy of the document beside it,
// named with the time and the comment, which its custom properties also hold.
class Versions final : public HostObject<word::IVersions> {
public:
    explicit Versions(HostPtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"Versions"; }
    std::int32_t Count() override
    {
        std::int32_t n = 0;
        std::filesystem::path path = m_host->package->Path();
        // Must match the beginning of the names that Save builds, or saved versions would no
        // longer be counted. The match is by name and extension alone; the files aren't opened.
        std::string prefix = path.stem().string() + " (version ";
        std::error_code ec;
        // A bare file name has no parent path, so the current directory is searched instead. With
        // the error code passed, a directory that can't be opened gives an empty iteration and a
        // count of 0.
        for (const auto& e : std::filesystem::directory_iterator(path.parent_path().empty() ? "." : path.parent_path(), ec))
            if (e.path().filename().string().starts_with(prefix) && e.path().extension() == path.extension())
                ++n;
        return n;
    }
    void Save(const std::u16string& comment) override
    {
        // The time is taken once and serves both the file name and the date property, so the two
        // can't differ.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H%M%S", &local);
        // The comment becomes part of a file name: separators and control characters go.
        std::string safe;
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative and count as control characters. "a/b: c" becomes "a_b_ c".
        for (char c : zm::text::ToUtf8(zm::text::CutWhole(comment, kCommentInName)))
            safe += (static_cast<unsigned char>(c) < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) ? '_' : c;
        std::filesystem::path path = m_host->package->Path();
        // Versions saved within the same second are told apart by a number.
        std::filesystem::path target;
        // The empty target forces the first pass, which adds no number; the second adds "-2" after
        // the time. After 100 taken names the save is refused.
        for (int n = 1; target.empty() || std::filesystem::exists(target); ++n) {
            if (n > 100)
                Raise(kErrObjectDefined, u"Too many versions were saved this second; save the version again.");
            std::string name = path.stem().string() + " (version " + stamp + (n > 1 ? "-" + std::to_string(n) : "") +
                               (safe.empty() ? "" : " " + safe) + ")" + path.extension().string();
            target = path.parent_path() / name;
        }
        Guard([&] {
            CustomProperties props(*m_host->package);
            // The copy is written from the open package, so the properties are set there for the
            // moment. Their earlier values are kept first, to be put back whether or not the copy
            // succeeds.
            auto oldComment = props.Get(kCommentName);
            auto oldDate = props.Get(kDateName);
            props.Set(kCommentName, PropertyValue::OfString(comment));
            std::tm t = local;
            // Dates count days from 30 December 1899, and 25569 is the day number of 1 January
            // 1970. Reading the local fields as if they were UTC keeps the local clock time: noon
            // on 2 January 1970 gives 25570.5.
            double localDays = static_cast<double>(timegm(&t)) / 86400.0 + 25569.0;
            props.Set(kDateName, PropertyValue::OfDate(localDays));
            try {
                m_host->package->SaveCopy(target, *m_host->steps);
            } catch (...) {
                Restore(props, kCommentName, oldComment);
                Restore(props, kDateName, oldDate);
                throw;
            }
            Restore(props, kCommentName, oldComment);
            Restore(props, kDateName, oldDate);
        });
    }

private:
    static constexpr const char16_t* kCommentName = u"Version comment";
    // How much of the comment goes into the copy's file name, in UTF-16 units.
    static constexpr std::size_t kCommentInName = 40;
    static constexpr const char16_t* kDateName = u"Version date";
    // An empty optional means the property didn't exist before, so it is removed rather than left
    // behind with a value.
    static void Restore(CustomProperties& props, const std::u16string& name, const std::optional<PropertyValue>& old)
    {
        if (old)
            props.Set(name, *old);
        else
            props.Remove(name);
    }
    HostPtr m_host;
};

class Document final : public OoxmlDocumentBase<word::IDocument, ISmartTagTextSource> {
public:
    using OoxmlDocumentBase::OoxmlDocumentBase;
    // Each paragraph is one piece; a target is the range of the recognised text.
    std::vector<SmartTagTextPiece> SmartTagTexts() override
    {
        std::vector<SmartTagTextPiece> out;
        for (auto& [start, text] : Paragraphs())
            out.push_back({text, IF_TYPE_PARA});
        return out;
    }
    ComPtr<IDispatch> SmartTagTarget(std::size_t piece, std::int32_t start, std::int32_t length) override
    {
        auto paras = Paragraphs();
        // The order of the tests matters: the piece is checked before paras[piece] is read. A
        // length of 0 is accepted and gives an empty range.
        if (piece >= paras.size() || start < 1 || length < 0 ||
            start - 1 + length > static_cast<std::int32_t>(paras[piece].second.size()))
            Raise(kErrInvalidCall, u"There is no such text in the document.");
        // The start counts from 1 within the paragraph. For a paragraph at offset 10, start 3 and
        // length 4 give the range 12 to 16.
        std::int32_t from = paras[piece].first + start - 1;
        return ComPtr<IDispatch>(MakeHostObject<class Range>(m_host, from, from + length));
    }
    std::u16string TypeName() override { return u"Document"; }
    std::int32_t ProtectionType() override { return Guard([&] { return m_host->word->ProtectionType(); }); }
    void Protect(std::int32_t type, bool, const std::u16string& password) override
    {
        if (type < wdAllowOnlyRevisions || type > wdAllowOnlyReading)
            Raise(kErrInvalidCall, u"The protection type must be 0 to 3.");
        if (!Guard([&] { return m_host->word->Protect(type, password); }))
            Raise(kErrDocumentProtected, u"The document is protected already.");
    }
    void Unprotect(const std::u16string& password) override
    {
        // Asked first so that an unprotected document gets its own error; a refusal further down
        // is then reported as a wrong password.
        if (ProtectionType() == wdNoProtection)
            Raise(kErrDocumentProtected, u"The document is not protected.");
        if (!Guard([&] { return m_host->word->Unprotect(password); }))
            Raise(kErrWrongPassword, u"The password is incorrect.");
    }
    ComPtr<IShapes> Shapes() override { return MakeShapes(m_host, {PictureShape::Where::WordAnchor, 0}); }
    ComPtr<word::IInlineShapes> InlineShapes() override { return MakeHostObject<class InlineShapes>(m_host, false); }
    ComPtr<word::IVersions> Versions() override { return MakeHostObject<class Versions>(m_host); }

private:
    // Splits the main text at paragraph marks, leaving the marks out but keeping empty paragraphs,
    // so that piece numbers match between SmartTagTexts and SmartTagTarget. "ab\r\rc" gives "ab"
    // at 0, an empty text at 3 and "c" at 4. A closing mark adds no further paragraph.
    std::vector<std::pair<std::int32_t, std::u16string>> Paragraphs()
    {
        std::vector<std::pair<std::int32_t, std::u16string>> out;
        std::u16string text = m_host->word->MainText();
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t mark = text.find(u'\r', at);
            if (mark == std::u16string::npos)
                mark = text.size();
            out.emplace_back(static_cast<std::int32_t>(at), text.substr(at, mark - at));
            at = mark + 1;
        }
        return out;
    }
};

// Each call makes a new wrapper around the same host. The wrappers can be dropped and fetched
// again freely, because the selection and the document are kept in the host.
class Application final : public OoxmlApplicationBase<word::IApplication> {
public:
    using OoxmlApplicationBase::OoxmlApplicationBase;
    ComPtr<word::IDocument> ActiveDocument() override { return MakeHostObject<Document>(m_host); }
    ComPtr<word::ISelection> Selection() override { return MakeHostObject<class Selection>(m_host); }
};

} // namespace

ComPtr<IHostApplication> MakeWordApplication(HostPtr host)
{
    return MakeHostObject<Application>(std::move(host));
}

} // namespace zm::host::ooxml
