#include "platform/raster/fontconfig_catalog.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include <fontconfig/fontconfig.h>

#include "platform/gdi/font_engine.h"
#include "platform/raster/freetype_face.h"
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

// One installed font file (or collection member) as fontconfig lists it.
struct CatalogEntry {
    std::string file;
    int index = 0;
    std::u16string family;                 // the name the family enumeration reports
    std::vector<std::u16string> names;     // every family name, any language
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    bool japanese = false;
    bool latin = false;
    FcCharSet* charset = nullptr;          // kept for fallback tests without opening the file
};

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
    const FontFace* Open(size_t entry);
    const FontFace* FindLocked(const std::u16string& family, bool bold, bool italic);
    std::u16string ResolveLocked(std::u16string_view face, std::uint8_t charSet);

    std::mutex mutex;
    FT_Library ft = nullptr;
    FcConfig* config = nullptr;
    std::vector<CatalogEntry> catalog;
    std::map<std::u16string, std::vector<size_t>> byFamily;        // enumeration name -> entries
    std::unordered_map<std::u16string, std::u16string> byName;     // any folded name -> family
    std::map<std::pair<std::string, int>, const FreeTypeFace*> opened;   // never destroyed
    std::unordered_map<std::u16string, std::u16string> resolved;   // request -> family
    std::vector<size_t> fallback;                                  // catalog entries in fallback order
    std::map<std::pair<const FontFace*, char32_t>, const FontFace*> charFaces;
};

void FontconfigCatalog::LoadCatalog()
{
    config = FcInitLoadConfigAndFonts();
    if (!config)
        return;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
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
        e.file = reinterpret_cast<const char*>(file);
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
            if (english)
                lastEnglish = name;
            e.names.push_back(std::move(name));
        }
        e.family = lastEnglish.empty() ? firstName : lastEnglish;
        if (e.family.empty())
            continue;
        FcCharSet* cs = nullptr;
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch && cs) {
            e.charset = FcCharSetCopy(cs);
            e.japanese = FcCharSetHasChar(cs, 0x3042) && FcCharSetHasChar(cs, 0x4E00);
            e.latin = FcCharSetHasChar(cs, 'A') && FcCharSetHasChar(cs, 'z');
        }
        catalog.push_back(std::move(e));
    }
    FcFontSetDestroy(set);
    // Listing order is not stable across fontconfig caches; sort so enumeration and face
    // choice are.
    std::sort(catalog.begin(), catalog.end(), [](const CatalogEntry& a, const CatalogEntry& b) {
        return std::tie(a.family, a.weight, a.slant, a.file, a.index) <
               std::tie(b.family, b.weight, b.slant, b.file, b.index);
    });
    for (size_t i = 0; i < catalog.size(); ++i) {
        byFamily[catalog[i].family].push_back(i);
        byName.emplace(FoldCase(catalog[i].family), catalog[i].family);
    }
    for (size_t i = 0; i < catalog.size(); ++i)
        for (const auto& n : catalog[i].names)
            byName.emplace(FoldCase(n), catalog[i].family);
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
        opened.emplace(key, nullptr);
        return nullptr;
    }
    const FreeTypeFace* result = FreeTypeFace::Open(face, e.family, e.weight >= FC_WEIGHT_DEMIBOLD, e.slant != FC_SLANT_ROMAN);
    opened.emplace(key, result);
    return result;
}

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
    key.push_back(char16_t(u'\x01' + charSet));
    if (auto it = resolved.find(key); it != resolved.end())
        return it->second;
    std::u16string result;
    auto installed = [&](std::u16string_view name) -> std::u16string {
        auto it = byName.find(FoldCase(name));
        return it == byName.end() ? std::u16string{} : it->second;
    };
    if (!face.empty()) {
        if (auto sub = FontSubstitutes::Lookup(face))
            result = installed(*sub);
        if (result.empty())
            result = installed(face);
    }
    if (result.empty() && config && !face.empty() && charSet != kShiftJisCharset) {
        // An unknown Latin name: let fontconfig pick the closest family by its own rules.
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(text::ToUtf8(face).c_str()));
        FcConfigSubstitute(config, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult r;
        if (FcPattern* m = FcFontMatch(config, p, &r)) {
            FcChar8* fam = nullptr;
            if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch)
                result = installed(text::FromUtf8(reinterpret_cast<const char*>(fam)));
            FcPatternDestroy(m);
        }
        FcPatternDestroy(p);
    }
    if (result.empty())
        result = installed(kDefaultFamily);
    if (result.empty() && !byFamily.empty())
        result = byFamily.begin()->first;
    resolved.emplace(std::move(key), result);
    return result;
}

FontconfigCatalog::FontconfigCatalog()
{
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
        if (!face.empty() && FoldCase(face) != FoldCase(family))
            continue;
        const CatalogEntry* regular = &catalog[entries.front()];
        bool japanese = false, latin = false;
        for (size_t idx : entries) {
            const auto& e = catalog[idx];
            japanese |= e.japanese;
            latin |= e.latin;
            if (std::labs(long(e.weight) - FC_WEIGHT_REGULAR) + (e.slant != FC_SLANT_ROMAN ? 1000 : 0) <
                std::labs(long(regular->weight) - FC_WEIGHT_REGULAR) + (regular->slant != FC_SLANT_ROMAN ? 1000 : 0))
                regular = &e;
        }
        FontFamilyEntry fe{family, kAnsiCharset, regular->weight >= FC_WEIGHT_DEMIBOLD ? kWeightBold : kWeightNormal,
                           regular->slant != FC_SLANT_ROMAN};
        auto add = [&](std::uint8_t cs) {
            if (charSet == kDefaultCharset || charSet == cs) {
                fe.charSet = cs;
                out.push_back(fe);
            }
        };
        if (japanese)
            add(kShiftJisCharset);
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
        if (!e.charset || !FcCharSetHasChar(e.charset, ch))
            continue;
        const FontFace* f = Open(idx);
        if (f && f->GlyphIndex(ch) != 0) {
            found = f;
            break;
        }
    }
    // Bounded: a text can bring many distinct characters, but each pair is looked up once.
    if (charFaces.size() < 65536)
        charFaces.emplace(key, found);
    return found;
}

FontEngine& FontconfigFonts()
{
    // Never destroyed: cairo's caches may still hold the faces while the process exits.
    static FontconfigCatalog* catalog = new FontconfigCatalog;
    return *catalog;
}

} // namespace zm::gdi::raster
