/*
 * Turns a tree of registry nodes into REGEDIT4 text and back. Format walks the tree and writes a
 * section for each key below the root, choosing for each value a quoted string, a dword or hex
 * bytes. Parse hands the text to a Parser, whose Run joins continued lines, keeps the key named by
 * the last "[...]" line as the current one and stores the values that follow in it. The two
 * directions must stay in step: a form that the writer emits has to be one that ReadValue accepts.
 * The first malformed line ends the reading, and nothing read up to then is kept.
 */
#include "platform/registry/registry_file.h"

#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <cstdio>

namespace {

constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::size_t kHexLineWidth = 76;

// Empty parts are kept, so "a\\b" with a doubled separator gives "a", "" and "b", and a trailing
// "\" gives a last empty part. The result holds at least one part even for an empty path, which
// lets Run look at parts.front() without a check.
std::vector<std::u16string> SplitPath(std::u16string_view path)
{
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A line break inside quotes would end the line for the parser, and a lone surrogate has no UTF-8
// form. A high surrogate followed by a low one is a valid pair, so both units are stepped over
// together.
bool NeedsHex(std::u16string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c < 0x20 || c == 0x7F) return true;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

// Working byte by byte is enough: in UTF-8 the bytes of a non-ASCII character are all 0x80 or
// above and cannot be mistaken for "\" or a quote. C:\a becomes "C:\\a".
std::string Quote(std::u16string_view s)
{
    std::string out = "\"";
    for (char c : zm::text::ToUtf8(s)) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// "A" gives 41 00 00 00. The parser takes off exactly one closing NUL, so a string that itself
// ends in NUL keeps its own.
std::vector<std::uint8_t> Utf16LeWithNul(std::u16string_view s)
{
    std::vector<std::uint8_t> bytes;
    for (char16_t c : s) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Appends the bytes as comma-separated pairs and breaks the line with "\" once it is kHexLineWidth
// wide or more. The break comes only after a comma, so no pair is split and the last byte has
// neither comma nor "\" after it. With "Blob"=hex: (11 characters) each byte adds 3, so the first
// break follows byte 22 at width 77; later lines start at width 2 and hold 25 bytes.
void AppendHex(std::string& line, std::string_view prefix, const std::vector<std::uint8_t>& bytes)
{
    line += prefix;
    std::size_t width = line.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        line += buf;
        width += 2;
        if (i + 1 < bytes.size()) {
            line += ',';
            ++width;
            if (width >= kHexLineWidth) {
                line += "\\\n  ";
                width = 2;
            }
        }
    }
}

// Writes a key before its subkeys, which gives the tree order that lets the parser reuse the nodes
// of the previous path. A key without values still gets its "[...]" line; otherwise it would be
// lost on the next read.
void FormatKey(const RegistryNode& node, const std::u16string& path, std::string& out)
{
    if (!path.empty()) {
        out += "[" + zm::text::ToUtf8(path) + "]\n";
        for (const auto& [folded, nv] : node.values) {
            std::string line = nv.name.empty() ? "@" : Quote(nv.name);
            line += '=';
            const RegValue& v = nv.value;
            if (v.type == REG_SZ && !NeedsHex(v.text)) {
                line += Quote(v.text);
            } else if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
                AppendHex(line, v.type == REG_SZ ? "hex(1):" : "hex(2):", Utf16LeWithNul(v.text));
            } else if (v.type == REG_DWORD) {
                char buf[24];
                std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(v.dword));
                line += buf;
            } else if (v.type == REG_BINARY) {
                AppendHex(line, "hex:", v.bytes);
            } else {
                // Other types keep their number in hexadecimal, so type 7 is written as hex(7):
                // and its bytes pass through untouched. The longest tag, hex(ffffffff):, takes 15
                // bytes with its NUL and fits the buffer.
                char buf[16];
                std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
                AppendHex(line, buf, v.bytes);
            }
            out += line + "\n";
        }
        out += "\n";
    }
    for (const auto& [folded, child] : node.keys)
        FormatKey(child, path + u"\\" + child.name, out);
}

// Holds the state of one pass over the text. The views and the file reference are borrowed, so
// what they refer to must outlive the parser. lineNo counts physical lines; an error in a
// continued value therefore names the last line joined to it.
struct Parser {
    std::string_view text;
    std::u16string_view hive;
    const std::string& file;
    std::size_t lineNo = 0;

    ComResult Error(const std::string& what) const
    {
        std::string s = "The registry file " + file + " cannot be read (line " + std::to_string(lineNo) +
                        ": " + what + "). It is left unchanged; repair or remove it.";
        return ComResult::Fail(REGDB_E_READREGDB, zm::text::FromUtf8(s));
    }

    // Reads a quoted string at s[pos]; pos ends after the closing quote.
    bool ReadQuoted(std::string_view s, std::size_t& pos, std::string& out) const
    {
        if (pos >= s.size() || s[pos] != '"') return false;
        ++pos;
        while (pos < s.size()) {
            char c = s[pos++];
            if (c == '"') return true;
            if (c == '\\') {
                if (pos >= s.size()) return false;
                // Quote escapes only "\" and the quote itself, so another character after "\"
                // means the text is damaged or foreign, and it is refused.
                c = s[pos++];
                if (c != '\\' && c != '"') return false;
            }
            out += c;
        }
        return false;
    }

    // Blank input succeeds with no bytes, which is how an empty binary value ("hex:") reads back.
    // Otherwise pairs and commas must alternate: after a comma the loop demands another pair, so
    // "01,02" passes, while "01," and "1,2" fail.
    bool ReadHex(std::string_view s, std::vector<std::uint8_t>& bytes) const
    {
        std::size_t i = 0;
        auto skipBlank = [&] { while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i; };
        skipBlank();
        if (i == s.size()) return true;
        for (;;) {
            skipBlank();
            if (i + 2 > s.size()) return false;
            unsigned value = 0;
            for (int k = 0; k < 2; ++k) {
                char c = s[i++];
                value <<= 4;
                if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
                else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
                else return false;
            }
            bytes.push_back(static_cast<std::uint8_t>(value));
            skipBlank();
            if (i == s.size()) return true;
            if (s[i++] != ',') return false;
        }
    }

    ComResult ReadValue(std::string_view data, RegValue& v) const
    {
        if (!data.empty() && data.front() == '"') {
            std::size_t pos = 0;
            std::string s;
            if (!ReadQuoted(data, pos, s) || pos != data.size()) return Error("a malformed string");
            auto text = zm::text::FromUtf8Strict(s);
            if (!text) return Error("text that is not UTF-8");
            v = RegValue::String(*text);
            return ComResult::Ok();
        }
        if (data.starts_with("dword:")) {
            std::string_view digits = data.substr(6);
            if (digits.size() != 8) return Error("a DWORD that is not 8 hexadecimal digits");
            std::vector<std::uint8_t> bytes;
            std::string spaced;
            // Commas are put in so that ReadHex can check the digits: 0000001f becomes
            // 00,00,00,1f. Each pair must be two hexadecimal digits, so success means exactly four
            // bytes, highest first, here making 31.
            for (std::size_t i = 0; i < 8; i += 2) { spaced += digits.substr(i, 2); spaced += i < 6 ? "," : ""; }
            if (!ReadHex(spaced, bytes)) return Error("a DWORD that is not hexadecimal");
            v = RegValue::Dword((std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                (std::uint32_t(bytes[2]) << 8) | bytes[3]);
            return ComResult::Ok();
        }
        if (data.starts_with("hex")) {
            std::uint32_t type = REG_BINARY;
            std::size_t colon = data.find(':');
            if (colon == std::string_view::npos) return Error("hex data without ':'");
            std::string_view tag = data.substr(3, colon - 3);
            if (!tag.empty()) {
                if (tag.size() < 3 || tag.front() != '(' || tag.back() != ')') return Error("a malformed hex type");
                type = 0;
                for (char c : tag.substr(1, tag.size() - 2)) {
                    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
                    // The limit is tested before the multiplication, because 0x0FFFFFFF is the
                    // largest value that can take another digit in 32 bits. ffffffff passes, and a
                    // ninth digit after it is refused.
                    if (d < 0 || type > 0x0FFFFFFF) return Error("a malformed hex type");
                    type = type * 16 + static_cast<std::uint32_t>(d);
                }
            }
            std::vector<std::uint8_t> bytes;
            if (!ReadHex(data.substr(colon + 1), bytes)) return Error("malformed hex bytes");
            if (type == REG_SZ || type == REG_EXPAND_SZ) {
                if (bytes.size() % 2 != 0) return Error("a UTF-16 string of odd length");
                std::u16string s;
                for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
                    s.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
                // Only one NUL goes, the one Utf16LeWithNul added; data without a closing NUL is
                // taken as it stands.
                if (!s.empty() && s.back() == u'\0') s.pop_back();
                v = type == REG_SZ ? RegValue::String(s) : RegValue::ExpandString(s);
                return ComResult::Ok();
            }
            // A DWORD given as raw bytes is little-endian, unlike the dword: form, so 1f,00,00,00
            // is 31.
            if (type == REG_DWORD && bytes.size() == 4) {
                v = RegValue::Dword(bytes[0] | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
                                    (std::uint32_t(bytes[3]) << 24));
                return ComResult::Ok();
            }
            v.type = type;
            v.bytes = std::move(bytes);
            return ComResult::Ok();
        }
        return Error("a value of unknown form");
    }

    ComResult Run(RegistryNode& root)
    {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        RegistryNode* current = nullptr;
        // The key lines come in tree order, so each mostly repeats the path of the one before:
        // the nodes of that path are kept, and only the parts that differ are looked up.
        std::vector<std::u16string> lastParts;
        // lastNodes[i] is the node of lastParts[i]. The pointers are used after more children have
        // been added, so the container in RegistryNode::keys must not move its elements on
        // insertion.
        std::vector<RegistryNode*> lastNodes;
        bool header = false;
        std::size_t pos = 0;
        std::string line;
        while (pos < text.size()) {
            // One logical line: a trailing "\" continues hex data on the next line.
            line.clear();
            for (;;) {
                std::size_t end = text.find('\n', pos);
                std::string_view raw = text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
                pos = end == std::string_view::npos ? text.size() : end + 1;
                ++lineNo;
                if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
                // Blanks are dropped only from a continuation, so the indent that AppendHex writes
                // does not end up in the joined line.
                if (!line.empty()) while (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) raw.remove_prefix(1);
                line += raw;
                // Only hex data may continue, so a "\" at the end of another line is left for the
                // checks below. When the text ends right after the "\", it also stays in the line,
                // and ReadHex then refuses it: a file cut off in the middle of a value is an
                // error, not a shorter value.
                if (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos &&
                    pos < text.size()) {
                    line.pop_back();
                    continue;
                }
                break;
            }
            std::string_view l = line;
            while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.remove_suffix(1);
            if (l.empty() || l.front() == ';') continue;
            if (!header) {
                if (l != kHeader4 && l != kHeader5) return Error("the first line is not REGEDIT4");
                header = true;
                continue;
            }
            if (l.front() == '[') {
                if (l.back() != ']') return Error("a key line without ']'");
                auto path = zm::text::FromUtf8Strict(l.substr(1, l.size() - 2));
                if (!path) return Error("a key name that is not UTF-8");
                std::vector<std::u16string> parts = SplitPath(*path);
                if (!zm::text::EqualsIgnoreCase(parts.front(), hive))
                    return Error("a key outside " + zm::text::ToUtf8(hive));
                parts.erase(parts.begin());
                for (const std::u16string& p : parts)
                    if (p.empty()) return Error("an empty key name");
                // After A\B\C, the path A\B\D has two parts the same: lastNodes is cut to A and B,
                // and only D is looked up. The comparison is exact; a part that differs only in
                // case goes through Child, which folds the name and finds the same node. A line
                // with the hive name alone has no parts and selects the root.
                std::size_t same = 0;
                while (same < parts.size() && same < lastParts.size() && parts[same] == lastParts[same]) ++same;
                lastNodes.resize(same);
                current = same == 0 ? &root : lastNodes.back();
                for (std::size_t i = same; i < parts.size(); ++i) {
                    current = &current->Child(parts[i]);
                    lastNodes.push_back(current);
                }
                lastParts = std::move(parts);
                continue;
            }
            if (!current) return Error("a value before the first key");
            std::u16string name;
            std::size_t p = 0;
            if (l.front() == '@') {
                p = 1;
            } else {
                std::string n;
                if (!ReadQuoted(l, p, n)) return Error("a malformed value name");
                auto u = zm::text::FromUtf8Strict(n);
                if (!u) return Error("a value name that is not UTF-8");
                name = *u;
            }
            if (p >= l.size() || l[p] != '=') return Error("a value without '='");
            RegValue v;
            if (ComResult read = ReadValue(l.substr(p + 1), v); read.Failed()) return read;
            // The folded name is the map key, so a repeated value name, even in other letter case,
            // replaces the earlier value and its spelling.
            current->values[RegistryNode::Fold(name)] = {name, std::move(v)};
        }
        if (!header) return Error("the file is empty or has no REGEDIT4 header");
        return ComResult::Ok();
    }
};

} // namespace

ComResult RegistryFile::Parse(std::string_view text, std::u16string_view hiveName, const std::string& filePath,
                              RegistryNode& root)
{
    root = RegistryNode{};
    Parser parser{text, hiveName, filePath};
    ComResult r = parser.Run(root);
    // Run fills root as it goes, so the keys read before the error have to be thrown away here.
    if (r.Failed()) root = RegistryNode{};
    return r;
}

std::string RegistryFile::Format(const RegistryNode& root, std::u16string_view hiveName)
{
    std::string out = std::string(kHeader4) + "\n\n";
    for (const auto& [folded, child] : root.keys)
        FormatKey(child, std::u16string(hiveName) + u"\\" + child.name, out);
    return out;
}
