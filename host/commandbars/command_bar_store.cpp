// The host's command bar file: the bars and controls of the last run as XML, so that
// the next run finds the add-ins' controls with their tags, parameters and faces.
// The file is outside input: it is read with limits and every value is checked.
#include "host/commandbars/command_bar_set.h"

#include "host/object_model/office_constants.h"
#include "platform/com/com_error.h"
#include "platform/fso/atomic_file_writer.h"
#include "platform/fso/whole_file_reader.h"
#include "platform/text/utf.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zm::host {

namespace {

// Saves the bars of a set as XML and reads them back. Save walks from the top-level bars through
// controls and nested popup bars, builds the text in memory and replaces the file when the text
// differs. Load fills a separate Loader, lays the stored bars over the built-in ones, links the
// popups that name a bar, and replaces the set's data in its last step. A LoadError thrown at any
// depth therefore leaves the set as it was. The limits below bound what a file can make the host
// allocate; this one is 16 MiB.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr int kMaxDepth = 8;
// Counted over the whole file, nested popups included, and not per bar.
constexpr std::size_t kMaxControls = 20000;
// 1 MiB of picture bytes, which takes twice as many characters in the file because a byte is
// written as two hex digits.
constexpr std::size_t kMaxFaceBytes = 1u << 20;
constexpr int kFormatVersion = 1;

std::string U8(const std::u16string& s) { return zm::text::ToUtf8(s); }
// A null pointer becomes an empty string.
std::u16string U16(const char* s) { return zm::text::FromUtf8(s ? s : ""); }

// Writes the high half of a byte first. The byte 79 gives 79 >> 4 = 4 and 79 & 15 = 15, so "4F".
std::string Hex(const ByteArray& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        r += kDigits[b >> 4];
        r += kDigits[b & 15];
    }
    return r;
}

std::optional<ByteArray> FromHex(std::string_view s)
{
    // Checks the length before memory is reserved. An odd count cannot be whole bytes.
    if (s.size() % 2 || s.size() / 2 > kMaxFaceBytes)
        return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    ByteArray r;
    r.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        // Either case is accepted, and "4F" gives 4 * 16 + 15 = 79. One wrong character rejects
        // the whole face instead of leaving a partial picture.
        int hi = digit(s[i]), lo = digit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        r.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return r;
}

// Carries the reason from deep inside the reading up to Load, which puts it in brackets in the
// message it returns.
struct LoadError {
    std::u16string why;
};

// Declared ahead because bars and controls save each other in turn: a bar writes its controls, and
// a popup writes its item bar.
void SaveBar(pugi::xml_node node, const BarData& bar, const CommandBarsData& data, int depth);

void SaveControl(pugi::xml_node parent, const ControlData& c, const CommandBarsData& data, int depth)
{
    auto n = parent.append_child("control");
    n.append_attribute("type") = c.type;
    // pugixml copies the string into the document, so the temporary from U8 may end with the
    // statement.
    n.append_attribute("caption") = U8(c.caption).c_str();
    n.append_attribute("tag") = U8(c.tag).c_str();
    n.append_attribute("onAction") = U8(c.onAction).c_str();
    n.append_attribute("parameter") = U8(c.parameter).c_str();
    n.append_attribute("beginGroup") = c.beginGroup;
    // Writes the stored value and not the one Width reports, so 0 stays "use the default" after a
    // reload.
    n.append_attribute("width") = c.width;
    n.append_attribute("enabled") = c.enabled;
    if (c.type == msoControlButton) {
        n.append_attribute("style") = c.style;
        n.append_attribute("faceId") = c.faceId;
        n.append_attribute("state") = c.state;
        // A button without a picture gets no attribute, and the loader then leaves its face empty.
        if (!c.face.empty())
            n.append_attribute("face") = Hex(c.face).c_str();
    } else if (c.type == msoControlComboBox) {
        n.append_attribute("text") = U8(c.text).c_str();
        for (auto& item : c.items)
            n.append_child("item").append_attribute("text") = U8(item).c_str();
    } else if (c.popupBar) {
        // A popup that opens one of the top-level bars names it instead of copying it.
        bool topLevel = std::find(data.bars.begin(), data.bars.end(), c.popupBar) != data.bars.end();
        // The bar is recognised by pointer, not by name. Writing a copy here would give two
        // separate bars after the next load, and a control added to one would be missing from the
        // other.
        if (topLevel)
            n.append_attribute("barRef") = U8(c.popupBar->name).c_str();
        else
            SaveBar(n.append_child("bar"), *c.popupBar, data, depth + 1);
    }
}

void SaveBar(pugi::xml_node n, const BarData& bar, const CommandBarsData& data, int depth)
{
    n.append_attribute("name") = U8(bar.name).c_str();
    n.append_attribute("builtin") = bar.builtin;
    n.append_attribute("popup") = bar.isPopup;
    n.append_attribute("position") = bar.position;
    n.append_attribute("rowIndex") = bar.rowIndex;
    n.append_attribute("top") = bar.top;
    n.append_attribute("left") = bar.left;
    n.append_attribute("visible") = bar.visible;
    if (depth > kMaxDepth)
        return;
    for (auto& c : bar.controls)
        SaveControl(n, *c, data, depth);
}

// Holds the state of one load, which is thrown away as a whole when the file is refused.
struct Loader {
    CommandBarsData data;
    std::size_t controls = 0;
    // Popups naming a top-level bar, resolved once all bars are read.
    std::vector<std::pair<ControlPtr, std::u16string>> refs;

    std::int32_t Int(pugi::xml_node n, const char* name, std::int32_t lo, std::int32_t hi, std::int32_t def)
    {
        auto a = n.attribute(name);
        if (!a)
            return def;
        // Read as 64 bits and checked before narrowing. A width of 4294967296 would become 0 as a
        // 32-bit number, but here it exceeds the limit and is refused. An absent attribute gives
        // the default instead of an error.
        long long v = a.as_llong(def);
        if (v < lo || v > hi)
            throw LoadError{u"the value of \"" + U16(name) + u"\" is out of range"};
        return static_cast<std::int32_t>(v);
    }

    BarPtr Bar(pugi::xml_node n, int depth)
    {
        // Top-level bars have depth 0, so a bar at depth 8 is still read and one at depth 9 ends
        // the load.
        if (depth > kMaxDepth)
            throw LoadError{u"popups are nested too deeply"};
        auto b = std::make_shared<BarData>();
        b->name = U16(n.attribute("name").as_string());
        b->builtin = n.attribute("builtin").as_bool();
        b->isPopup = n.attribute("popup").as_bool();
        b->position = Int(n, "position", msoBarLeft, msoBarMenuBar, msoBarFloating);
        b->rowIndex = Int(n, "rowIndex", -1000000, 1000000, 0);
        b->top = Int(n, "top", -1000000, 1000000, 0);
        b->left = Int(n, "left", -1000000, 1000000, 0);
        b->visible = n.attribute("visible").as_bool(true);
        // The bar is already held by a shared pointer here, as the controls need it for their weak
        // link to the parent.
        for (auto cn : n.children("control"))
            b->controls.push_back(Control(cn, b, depth));
        return b;
    }

    ControlPtr Control(pugi::xml_node n, const BarPtr& parent, int depth)
    {
        // Counts before anything is allocated: control 20000 is read, and the next one ends the
        // load.
        if (++controls > kMaxControls)
            throw LoadError{u"it holds too many controls"};
        auto c = std::make_shared<ControlData>();
        c->type = Int(n, "type", 1, 10, 1);
        // The range check above lets numbers through that are no known control type, so the three
        // types are tested by name.
        if (c->type != msoControlButton && c->type != msoControlComboBox && c->type != msoControlPopup)
            throw LoadError{u"a control has an unknown type"};
        c->parent = parent;
        c->caption = U16(n.attribute("caption").as_string());
        c->tag = U16(n.attribute("tag").as_string());
        c->onAction = U16(n.attribute("onAction").as_string());
        c->parameter = U16(n.attribute("parameter").as_string());
        c->beginGroup = n.attribute("beginGroup").as_bool();
        c->width = Int(n, "width", 0, 100000, 0);
        c->enabled = n.attribute("enabled").as_bool(true);
        if (c->type == msoControlButton) {
            c->style = Int(n, "style", 0, 15, 0);
            c->faceId = Int(n, "faceId", -1, 1000000, 0);
            c->state = Int(n, "state", -1, 2, 0);
            if (auto face = n.attribute("face")) {
                auto bytes = FromHex(face.as_string());
                if (!bytes)
                    throw LoadError{u"a button face is damaged"};
                c->face = std::move(*bytes);
            }
        } else if (c->type == msoControlComboBox) {
            c->text = U16(n.attribute("text").as_string());
            for (auto item : n.children("item"))
                c->items.push_back(U16(item.attribute("text").as_string()));
        } else if (auto ref = n.attribute("barRef")) {
            // The popup stays without a bar for now, because the bar it names may come later in
            // the file or be a built-in one.
            refs.emplace_back(c, U16(ref.as_string()));
        } else {
            auto bn = n.child("bar");
            // A popup without a stored bar gets an empty one, so that CommandBar() has something
            // to return.
            c->popupBar = bn ? Bar(bn, depth + 1) : std::make_shared<BarData>();
            // Set here whatever the file says, so the item bar of a popup cannot be loaded as a
            // docked bar.
            c->popupBar->isPopup = true;
            c->popupBar->position = msoBarPopup;
        }
        return c;
    }
};

} // namespace

void CommandBarSet::Save(const std::filesystem::path& file) const
{
    pugi::xml_document doc;
    auto root = doc.append_child("commandBars");
    root.append_attribute("version") = kFormatVersion;
    root.append_attribute("host") = U8(HostKeyName(m_kind)).c_str();
    for (auto& b : m_data.bars)
        SaveBar(root.append_child("bar"), *b, m_data, 0);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);

    // Most runs leave the bars as they were: a file that holds them already stays as it is.
    std::string stored;
    // The comparison works because the same bars give the same text, with attributes in a fixed
    // order. When the file is missing, unreadable or over the limit, the read fails and the file
    // is written.
    if (zm::fso::ReadWholeFile(file.string(), kMaxFileBytes, stored).Succeeded() && stored == out.str())
        return;
    std::error_code ec;
    // Its error is not looked at, because opening the file in a missing folder fails in the next
    // step and is reported there.
    std::filesystem::create_directories(file.parent_path(), ec);
    zm::fso::AtomicFileWriter writer;
    ComResult written = writer.Open(file.string());
    // Each step runs only if the one before succeeded, so Commit is not reached after a failed
    // write.
    if (written)
        written = writer.Write(out.str());
    if (written)
        written = writer.Commit();
    if (const int err = zm::fso::ErrnoOf(written.hr))
        throw ComError(STG_E_WRITEFAULT,
                       u"The command bars could not be written to \"" + zm::text::FromUtf8(file.string()) + u"\": " +
                           zm::text::FromUtf8(std::strerror(err)) + u". Check that the folder is writable.",
                       u"CommandBars");
}

std::u16string CommandBarSet::Load(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return {};
    std::u16string name = zm::text::FromUtf8(file.string());
    // Moves the file away so that the next Save does not overwrite it, and builds the message that
    // Load returns. The suffix is appended to the full name: "x.commandbars" becomes
    // "x.commandbars.damaged".
    auto setAside = [&](const std::u16string& why) {
        std::filesystem::path aside = file;
        aside += ".damaged";
        std::error_code ignored;
        std::filesystem::rename(file, aside, ignored);
        return u"The command bar file \"" + name + u"\" could not be used (" + why +
               u"); the host starts with its own bars, and the file was kept as \"" +
               zm::text::FromUtf8(aside.string()) + u"\".";
    };
    auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return u"The command bar file \"" + name + u"\" could not be read; the host starts with its own bars.";
    // Tested before parsing, so that an oversized file is not read into memory.
    if (size > kMaxFileBytes)
        return setAside(u"it is too large");
    pugi::xml_document doc;
    auto parsed = doc.load_file(file.c_str(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return setAside(zm::text::FromUtf8(parsed.description()));
    auto root = doc.child("commandBars");
    // A missing version attribute reads as 0 and is refused like a wrong version.
    if (!root || root.attribute("version").as_int() != kFormatVersion)
        return setAside(u"it is no command bar file of this version");
    if (U16(root.attribute("host").as_string()) != HostKeyName(m_kind))
        return setAside(u"it belongs to another host");
    Loader loader;
    try {
        // The stored bars are all read before they are merged, so an error in a later bar is found
        // first.
        std::vector<BarPtr> stored;
        for (auto bn : root.children("bar"))
            stored.push_back(loader.Bar(bn, 0));
        // The stored bars go over the built-in ones: a built-in bar the file does not
        // hold (an older file without "Tools") stays, so an add-in still finds it.
        loader.data.bars = Builtins(m_kind).bars;
        // A stored bar that matches a built-in one takes its place in the list, and others are
        // appended in file order. Custom bars are not matched, so two with the same name both
        // stay. Menus are pointed to the new bar before the slot is overwritten, since the slot
        // still holds the old pointer they are compared with.
        for (auto& b : stored) {
            auto same = std::find_if(loader.data.bars.begin(), loader.data.bars.end(),
                                     [&](const BarPtr& o) { return o->builtin && o->name == b->name; });
            if (same == loader.data.bars.end()) {
                loader.data.bars.push_back(b);
                continue;
            }
            // Built-in menus that open the replaced bar open the stored one.
            for (auto& o : loader.data.bars)
                for (auto& c : o->controls)
                    if (c->popupBar == *same)
                        c->popupBar = b;
            *same = b;
        }
        // Runs after the merge, so a name can refer to a stored bar as well as to a built-in one
        // that the file does not hold.
        for (auto& [control, barName] : loader.refs) {
            for (auto& b : loader.data.bars)
                if (b->name == barName)
                    control->popupBar = b;
            if (!control->popupBar)
                throw LoadError{u"a menu opens a bar that is not there"};
        }
    } catch (const LoadError& e) {
        return setAside(e.why);
    }
    // Custom bar names go on from the highest one kept.
    for (auto& b : loader.data.bars) {
        if (b->name.rfind(u"Custom ", 0) == 0) {
            // Skips the seven characters of "Custom ", so "Custom 12" gives "12" and sets the
            // counter to at least 13.
            std::string digits = U8(b->name.substr(7));
            // At most eight digits are accepted, which keeps std::stoi within the range of int. A
            // name such as "Custom 1a" is an ordinary name and does not affect the counter.
            if (!digits.empty() && digits.size() < 9 && digits.find_first_not_of("0123456789") == std::string::npos)
                loader.data.nextCustom = std::max(loader.data.nextCustom, std::stoi(digits) + 1);
        }
    }
    // Views handed out earlier keep the old bars and controls, whose changes Save no longer
    // writes, so loading belongs before the first view is given out.
    m_data = std::move(loader.data);
    return {};
}

} // namespace zm::host
