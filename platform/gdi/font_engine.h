// The process's font engine: the installed fonts and their faces, as the raster back end
// (fontconfig, FreeType) finds them. Every face is opened once and kept until the process
// ends, so drawing never opens a font file. Thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/gdi/log_font.h"

namespace zm::gdi {

class FontFace;

// One face as the family enumeration reports it.
struct FontFamilyEntry {
    std::u16string faceName;
    std::uint8_t charSet = kAnsiCharset;   // kShiftJisCharset or kAnsiCharset
    std::int32_t weight = kWeightNormal;
    bool italic = false;
};

class FontEngine {
public:
    // The raster back end's, loaded on the first call (a program that looks up no font never
    // loads the font libraries).
    static FontEngine& Instance();
    // Loads the installed-font catalog on a thread of its own, for a program about to draw:
    // its other start-up goes on meanwhile and Instance() waits for the load. The end of the
    // object waits for the thread, so the load never outlives the caller's scope.
    class Preload {
    public:
        Preload();
        ~Preload();
        Preload(const Preload&) = delete;
        Preload& operator=(const Preload&) = delete;

    private:
        std::thread m_thread;
    };

    // Installed families in ascending face-name order. A face that covers Japanese is reported
    // with kShiftJisCharset and then, when it also covers Latin text, again with kAnsiCharset;
    // other faces once with kAnsiCharset. charSet kDefaultCharset lists every character set,
    // another value only that one; a non-empty face lists only that family. Vertical-writing
    // faces ("@" names) are never reported.
    virtual std::vector<FontFamilyEntry> EnumerateFamilies(std::uint8_t charSet, std::u16string_view face = {}) = 0;

    // The installed family a face name resolves to, after the substitution table
    // ("ＭＳ Ｐゴシック" -> "IPAPGothic" and the like); an unknown name asked for in the
    // Japanese character set resolves to the default Japanese face. Empty when no face is installed.
    virtual std::u16string ResolveFamily(std::u16string_view face, std::uint8_t charSet = kDefaultCharset) = 0;

    // Face for a family (opened on first use), or the default face; nullptr only when no
    // font is installed at all. bold/italic pick the face's style when it has one.
    virtual const FontFace* FindFace(std::u16string_view family, bool bold, bool italic) = 0;
    // First face in the fallback order of `primary` that has the character, or nullptr.
    virtual const FontFace* FaceForChar(const FontFace* primary, char32_t ch) = 0;

protected:
    FontEngine() = default;
    virtual ~FontEngine() = default;
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;
};

} // namespace zm::gdi
