// Opens "documents" of the in-memory host: an empty document of the request's kind,
// named after the file (which need not exist), with the place the request gives.
// What perlinde uses where no file implementation is available.
#pragma once

#include "host/memory/memory_model.h"
#include "host/object_model/document_opener.h"

namespace zm::host::memory {

class MemoryDocumentOpener final : public IDocumentOpener {
public:
    ComPtr<IHostApplication> Open(const OpenRequest& request) override;
    // The state of the last opened host, for tests.
    HostStatePtr LastState() const { return m_last; }

private:
    HostStatePtr m_last;
};

} // namespace zm::host::memory
