/*
 * Lists the installed scalable fonts, resolves requested names to families and opens a face when
 * one is first needed. The constructor fills the catalog from the saved copy, or from fontconfig
 * when that cannot be used, then indexes it; the family index and the fallback order hold
 * positions in the catalog, so it must not be reordered afterwards. A resolved family name leads
 * to a face by weight and slant, and the fallback order serves characters that face lacks. The
 * public methods take one mutex; the private ones expect it held or run from the constructor.
 */
#include "platform/raster/fontconfig_catalog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include <fontconfig/fontconfig.h>

#include "platform/gdi/font_engine.h"
#include "platform/raster/font_catalog_entry.h"
#include "platform/raster/freetype_face.h"
#include "platform/raster/saved_font_catalog.h"
#include "platform/gdi/font_substitutes.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

namespace zm::gdi::raster {
namespace {

// The face a Japanese system draws with when a font names none.
constexpr std::u16string_view kDefaultFamily = u"IPAPGothic";
// Tried in this order for a character the resolved face lacks, after the face itself.
constexpr std::u16string_view kFallbackFamilies[] = {u"IPAPGothic", u"IPAGothic", u"DejaVu Sans",
                                                     u"IPAPMincho", u"IPAMincho", u"DejaVu Serif",
                                                     u"DejaVu Sans Mono", u"OpenSymbol"};

using text::FoldCase;

// The characters of a fontconfig character set as ranges.
CharCoverage CoverageOf(const FcCharSet* set)
{
    CharCoverage coverage;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    // Pages come in ascending order, as Add needs its ranges; the open run is kept outside the
    // loop so that it can cross from one page to the next.
    bool open = false;
    char32_t first = 0, last = 0;
    for (FcChar32 base = FcCharSetFirstPage(set, map, &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(set, map, &next)) {
        for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word)
            for (int bit = 0; bit < 32; ++bit) {
                if (!(map[word] & (1u << bit)))
                    continue;
                // With base 0x3000, word 2 and bit 2 the offset is 66, giving U+3042.
                const char32_t ch = base + static_cast<char32_t>(word * 32 + bit);
                if (open && ch == last + 1) {
                    last = ch;
                    continue;
                }
                if (open)
                    coverage.Add(first, last);
                first = last = ch;
                open = true;
            }
    }
    // The last run has no later character to close it; an empty set has none open and adds
    // nothing.
    if (open)
        coverage.Add(first, last);
    return coverage;
}

// Every string of a fontconfig list, the list released.
void TakeStrings(FcStrList* list, std::vector<std::string>& out)
{
    if (!list)
        return;
    while (FcChar8* s = FcStrListNext(list))
        out.emplace_back(reinterpret_cast<const char*>(s));
    FcStrListDone(list);
}

// The files and folders a catalog read from this configuration depends on: its configuration
// files and their folders (a file added to conf.d changes its folder), the user's own
// configuration that the system's includes when it is there (fontconfig lists only files it
// read, so one made later would go unseen), and the font folders with those below them (a
// font added or removed changes its folder).
std::vector<std::string> SourcesOf(FcConfig* config)
{
    std::vector<std::string> files, sources;
    TakeStrings(FcConfigGetConfigFiles(config), files);
    for (const std::string& f : files) {
        sources.push_back(f);
        sources.push_back(std::filesystem::path(f).parent_path().string());
    }
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is passed over for .config under HOME; with neither,
    // nothing is added here.
    const std::string configHome = xdg && *xdg == '/' ? xdg : home && *home ? std::string(home) + "/.config" : "";
    // Paths that do not exist are listed too: their absence is recorded, so creating one later
    // makes the saved catalog stale.
    if (!configHome.empty())
        for (const char* name : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"})
            sources.push_back(configHome + name);
    if (home && *home)
        for (const char* name : {"/.fonts.conf", "/.fonts.conf.d"})
            sources.push_back(std::string(home) + name);
    TakeStrings(FcConfigGetConfigDirs(config), sources);
    TakeStrings(FcConfigGetFontDirs(config), sources);
    // Files of one folder each add that folder; sorting brings the repeats together for unique to
    // drop.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    return sources;
}

} // namespace

// The installed fonts as fontconfig lists them, their faces opened with FreeType.
class FontconfigCatalog final : public FontEngine {
public:
    FontconfigCatalog();

    std::vector<FontFamilyEntry> EnumerateFamilies(std::uint8_t charSet, std::u16string_view face) override;
    std::u16string ResolveFamily(std::u16string_view face, std::uint8_t charSet) override;
    const FontFace* FindFace(std::u16string_view family, bool bold, bool italic) override;
    const FontFace* FaceForChar(const FontFace* primary, char32_t ch) override;

private:
    void LoadCatalog();
    void ListFonts();
    void IndexCatalog();
    FcConfig* Config();
    const FontFace* Open(size_t entry);
    const FontFace* FindLocked(const std::u16string& family, bool bold, bool italic);
    std::u16string ResolveLocked(std::u16string_view face, std::uint8_t charSet);

    std::mutex mutex;
    FT_Library ft = nullptr;
    FcConfig* config = nullptr;            // read only when the saved catalog is stale or a name needs matching
    bool configRead = false;
    std::vector<CatalogEntry> catalog;
    std::map<std::u16string, std::vector<size_t>> byFamily;        // enumeration name -> entries
    std::unordered_map<std::u16string, std::u16string> byName;     // any folded name -> family
    std::map<std::pair<std::string, int>, const FreeTypeFace*> opened;   // never destroyed
    std::unordered_map<std::u16string, std::u16string> resolved;   // request -> family
    std::vector<size_t> fallback;                                  // catalog entries in fallback order
    std::map<std::pair<const FontFace*, char32_t>, const FontFace*> charFaces;
};

FcConfig* FontconfigCatalog::Config()
{
    // The flag, not the pointer, tells whether loading was tried: a failure leaves config null and
    // is not repeated.
    if (!configRead) {
        configRead = true;
        config = FcInitLoadConfigAndFonts();
    }
    return config;
}

// A saved catalog that still holds spares loading fontconfig here. An empty listing is not saved,
// so the next start asks fontconfig again.
void FontconfigCatalog::LoadCatalog()
{
    const SavedFontCatalog saved(SavedFontCatalog::DefaultFile());
    if (!saved.Read(catalog)) {
        catalog.clear();
        ListFonts();
        // A catalog that cannot be kept is read again next time; nothing else depends on it.
        if (config && !catalog.empty())
            saved.Write(catalog, SourcesOf(config));
    }
    IndexCatalog();
}

void FontconfigCatalog::ListFonts()
{
    if (!Config())
        return;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // The listed patterns carry just these properties, so one read below must also be named here.
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                       FC_CHARSET, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(config, pat, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    if (!set)
        return;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcChar8* format = nullptr;
        if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch) {
            std::string f(reinterpret_cast<const char*>(format));
            if (f != "TrueType" && f != "CFF")
                continue;
        }
        CatalogEntry e;
        e.weight = FC_WEIGHT_REGULAR;   // as fontconfig takes a face that names none
        e.slant = FC_SLANT_ROMAN;
        e.file = reinterpret_cast<const char*>(file);
        // A failed get leaves its argument alone, so the defaults above stand for a missing
        // property.
        FcPatternGetInteger(p, FC_INDEX, 0, &e.index);
        FcPatternGetInteger(p, FC_WEIGHT, 0, &e.weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &e.slant);
        // The enumeration name is the last English family name: fontconfig lists the
        // typographic family first and the per-style legacy family after it.
        std::u16string firstName, lastEnglish;
        FcChar8* fam = nullptr;
        for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &fam) == FcResultMatch; ++k) {
            std::u16string name = text::FromUtf8(reinterpret_cast<const char*>(fam));
            FcChar8* lang = nullptr;
            bool english = FcPatternGetString(p, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
                           std::string(reinterpret_cast<const char*>(lang)) == "en";
            if (k == 0)
                firstName = name;
            // Each English name replaces the one before: from "Foo" and "Foo Light", both English,
            // the family becomes "Foo Light".
            if (english)
                lastEnglish = name;
            e.names.push_back(std::move(name));
        }
        // Without an English name the first listed stands in; a font with no name at all is left
        // out.
        e.family = lastEnglish.empty() ? firstName : lastEnglish;
        if (e.family.empty())
            continue;
        FcCharSet* cs = nullptr;
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch && cs)
            e.coverage = CoverageOf(cs);
        catalog.push_back(std::move(e));
    }
    // This frees the patterns and the strings and character sets read from them; the entries hold
    // copies.
    FcFontSetDestroy(set);
    // Listing order is not stable across fontconfig caches; sort so enumeration and face
    // choice are.
    std::sort(catalog.begin(), catalog.end(), [](const CatalogEntry& a, const CatalogEntry& b) {
        // Weight comes right after family, so the first entry of each family is its lightest; file
        // and index settle ties between otherwise equal faces.
        return std::tie(a.family, a.weight, a.slant, a.file, a.index) <
               std::tie(b.family, b.weight, b.slant, b.file, b.index);
    });
}

void FontconfigCatalog::IndexCatalog()
{
    // Done for the whole catalog before the other names, because emplace keeps the first: a name
    // that is one family's own and another's alternative leads to the family that owns it.
    for (size_t i = 0; i < catalog.size(); ++i) {
        byFamily[catalog[i].family].push_back(i);
        byName.emplace(FoldCase(catalog[i].family), catalog[i].family);
    }
    for (size_t i = 0; i < catalog.size(); ++i)
        for (const auto& n : catalog[i].names)
            byName.emplace(FoldCase(n), catalog[i].family);
    // Each family gives one face to the fallback order, its first entry; preferred families that
    // are not installed are skipped.
    for (auto fam : kFallbackFamilies) {
        auto it = byFamily.find(std::u16string(fam));
        if (it != byFamily.end())
            fallback.push_back(it->second.front());
    }
    for (const auto& [name, entries] : byFamily)
        if (std::find(fallback.begin(), fallback.end(), entries.front()) == fallback.end())
            fallback.push_back(entries.front());
}

const FontFace* FontconfigCatalog::Open(size_t entry)
{
    const CatalogEntry& e = catalog[entry];
    auto key = std::make_pair(e.file, e.index);
    if (auto it = opened.find(key); it != opened.end())
        return it->second;
    FT_Face face = nullptr;
    if (!ft || FT_New_Face(ft, e.file.c_str(), e.index, &face) != 0) {
        // The failure is kept as null, so a file that does not open is not tried again at every
        // lookup.
        opened.emplace(key, nullptr);
        return nullptr;
    }
    // From here the face owns the FreeType handle. Any slant but roman counts as italic, and any
    // weight from demibold up as bold.
    const FreeTypeFace* result = FreeTypeFace::Open(face, e.family, e.weight >= FC_WEIGHT_DEMIBOLD, e.slant != FC_SLANT_ROMAN);
    opened.emplace(key, result);
    return result;
}

// Expects the exact family name, as ResolveLocked returns it, since no case is folded here. An
// unknown one gives way to the default family, then to the first by name. Null means that there
// are no families or that no file of the chosen one opens.
const FontFace* FontconfigCatalog::FindLocked(const std::u16string& family, bool bold, bool italic)
{
    auto it = byFamily.find(family);
    if (it == byFamily.end())
        it = byFamily.find(std::u16string(kDefaultFamily));
    if (it == byFamily.end())
        it = byFamily.begin();
    if (it == byFamily.end())
        return nullptr;
    const int wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    size_t best = it->second.front();
    long bestScore = -1;
    for (size_t idx : it->second) {
        const auto& e = catalog[idx];
        // The lowest score wins, and a wrong slant outweighs the gaps of fontconfig's weight
        // scale. For bold upright, a regular upright face scores |80 - 200| = 120 and a bold
        // italic one 0 + 1000, so the regular is taken.
        long score = std::labs(long(e.weight) - wantWeight) + ((e.slant != FC_SLANT_ROMAN) != italic ? 1000 : 0);
        if (bestScore < 0 || score < bestScore) {
            best = idx;
            bestScore = score;
        }
    }
    if (const FontFace* f = Open(best))
        return f;
    for (size_t idx : it->second)
        if (const FontFace* f = Open(idx))
            return f;
    return nullptr;
}

std::u16string FontconfigCatalog::ResolveLocked(std::u16string_view face, std::uint8_t charSet)
{
    std::u16string key(face);
    // The character set fills exactly one unit at the end, so two different requests cannot share
    // a key; 0 becomes 1 and 255 becomes 256.
    key.push_back(char16_t(u'\x01' + charSet));
    if (auto it = resolved.find(key); it != resolved.end())
        return it->second;
    std::u16string result;
    auto installed = [&](std::u16string_view name) -> std::u16string {
        auto it = byName.find(FoldCase(name));
        return it == byName.end() ? std::u16string{} : it->second;
    };
    if (!face.empty()) {
        // The substitute is preferred, but one that is not installed gives way to the requested
        // name itself.
        if (auto sub = FontSubstitutes::Lookup(face))
            result = installed(*sub);
        if (result.empty())
            result = installed(face);
    }
    // Only a name the index does not know gets this far, and a Shift-JIS request goes straight to
    // the default family. After a start from the saved catalog, this is where fontconfig is first
    // loaded.
    FcConfig* fc = result.empty() && !face.empty() && charSet != kShiftJisCharset ? Config() : nullptr;
    if (fc) {
        // An unknown Latin name: let fontconfig pick the closest family by its own rules.
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(text::ToUtf8(face).c_str()));
        // Matching expects a pattern that went through both substitutions, the configuration's
        // first and then the defaults.
        FcConfigSubstitute(fc, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult r;
        if (FcPattern* m = FcFontMatch(fc, p, &r)) {
            FcChar8* fam = nullptr;
            // The match may be a font the catalog left out, so its name must also be in the index;
            // otherwise the result stays empty and the default follows.
            if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch)
                result = installed(text::FromUtf8(reinterpret_cast<const char*>(fam)));
            FcPatternDestroy(m);
        }
        FcPatternDestroy(p);
    }
    if (result.empty())
        result = installed(kDefaultFamily);
    // The last resort is the first family by name; the result is empty only when there is no
    // family.
    if (result.empty() && !byFamily.empty())
        result = byFamily.begin()->first;
    resolved.emplace(std::move(key), result);
    return result;
}

FontconfigCatalog::FontconfigCatalog()
{
    // Without FreeType no face opens, yet families can still be listed and names resolved.
    if (FT_Init_FreeType(&ft) != 0)
        ft = nullptr;
    LoadCatalog();
}

std::vector<FontFamilyEntry> FontconfigCatalog::EnumerateFamilies(std::uint8_t charSet, std::u16string_view face)
{
    std::lock_guard lock(mutex);
    std::vector<FontFamilyEntry> out;
    for (const auto& [family, entries] : byFamily) {
        if (family.empty() || family.front() == u'@')
            continue;
        // An empty face asks for all families; otherwise only the enumeration name is compared,
        // not the alternative names.
        if (!face.empty() && FoldCase(face) != FoldCase(family))
            continue;
        const CatalogEntry* regular = &catalog[entries.front()];
        bool japanese = false, latin = false;
        for (size_t idx : entries) {
            const auto& e = catalog[idx];
            japanese |= e.Japanese();
            latin |= e.Latin();
            if (std::labs(long(e.weight) - FC_WEIGHT_REGULAR) + (e.slant != FC_SLANT_ROMAN ? 1000 : 0) <
                std::labs(long(regular->weight) - FC_WEIGHT_REGULAR) + (regular->slant != FC_SLANT_ROMAN ? 1000 : 0))
                regular = &e;
        }
        FontFamilyEntry fe{family, kAnsiCharset, regular->weight >= FC_WEIGHT_DEMIBOLD ? kWeightBold : kWeightNormal,
                           regular->slant != FC_SLANT_ROMAN};
        // Adds one entry per character set: a family with both Japanese and Latin is listed twice
        // for kDefaultCharset, Shift-JIS first, and once when either set is asked for alone.
        auto add = [&](std::uint8_t cs) {
            if (charSet == kDefaultCharset || charSet == cs) {
                fe.charSet = cs;
                out.push_back(fe);
            }
        };
        if (japanese)
            add(kShiftJisCharset);
        // A family with neither script, such as a symbol font, is still listed under the ANSI set.
        if (latin || !japanese)
            add(kAnsiCharset);
    }
    return out;
}

std::u16string FontconfigCatalog::ResolveFamily(std::u16string_view face, std::uint8_t charSet)
{
    std::lock_guard lock(mutex);
    return ResolveLocked(face, charSet);
}

const FontFace* FontconfigCatalog::FindFace(std::u16string_view family, bool bold, bool italic)
{
    std::lock_guard lock(mutex);
    return FindLocked(std::u16string(family), bold, italic);
}

const FontFace* FontconfigCatalog::FaceForChar(const FontFace* primary, char32_t ch)
{
    if (primary && primary->GlyphIndex(ch) != 0)
        return primary;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(primary, ch);
    if (auto it = charFaces.find(key); it != charFaces.end())
        return it->second;
    const FontFace* found = nullptr;
    for (size_t idx : fallback) {
        const auto& e = catalog[idx];
        // The listed coverage spares opening files that lack the character.
        if (!e.coverage.Has(ch))
            continue;
        const FontFace* f = Open(idx);
        // The opened face has the last word, as its own character map may differ from the listed
        // coverage.
        if (f && f->GlyphIndex(ch) != 0) {
            found = f;
            break;
        }
    }
    // Bounded: a text can bring many distinct characters, but each pair is looked up once.
    if (charFaces.size() < 65536)
        charFaces.emplace(key, found);
    // Null when no fallback face has the character, an answer that is remembered like the others.
    return found;
}

FontEngine& FontconfigFonts()
{
    // Never destroyed: cairo's caches may still hold the faces while the process exits.
    static FontconfigCatalog* catalog = new FontconfigCatalog;
    return *catalog;
}

} // namespace zm::gdi::raster
