// The pictures a document holds, wherever its host keeps them: the word processor's
// floating and inline pictures, the shapes of every sheet, of every slide. What perlinde
// reports of a document and how it tells that a stamp went in.
#pragma once

#include "host/object_model/host_document.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zm::host::commands {

struct DocumentPicture {
    std::u16string place;          // "inline", "floating", the sheet's name, "slide 2"
    std::int32_t id = 0;           // 0 where the host gives none (inline pictures)
    std::u16string name;
    std::u16string alternativeText;
    float width = 0, height = 0;   // points
};

std::vector<DocumentPicture> DocumentPictures(const ComPtr<IHostDocument>& document);

// The stamp pictures among them: their alternative text is a stamp key ("Perlinde." ...).
std::vector<DocumentPicture> StampPictures(const ComPtr<IHostDocument>& document);

} // namespace zm::host::commands
