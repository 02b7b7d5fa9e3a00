// The in-memory host: an application of the state's kind over the documents a test
// built in the state. Every call is recorded in state->log, and any member can be
// made to fail there (call_log.h).
//   auto state = std::make_shared<HostState>();
//   state->kind = HostKind::Word;
//   state->word = std::make_shared<WordDocumentData>();
//   state->word->text = u"Approved by\r";
//   ComPtr<IHostApplication> app = MakeMemoryApplication(state);
// Without command bars in the state, the application makes an empty set of its own
// that is not kept anywhere.
#pragma once

#include "host/memory/memory_model.h"
#include "host/object_model/host_application.h"

namespace zm::host::memory {

ComPtr<IHostApplication> MakeMemoryApplication(HostStatePtr state);

// The parts of MakeMemoryApplication, one per host kind.
ComPtr<IHostApplication> MakeMemoryWordApplication(HostStatePtr state);
ComPtr<IHostApplication> MakeMemoryExcelApplication(HostStatePtr state);
ComPtr<IHostApplication> MakeMemoryPowerPointApplication(HostStatePtr state);

// A workbook with sheets of these names (the first active); a presentation with n
// slides. Conveniences for tests and the host loop.
std::shared_ptr<WorkbookData> MakeWorkbookData(const std::vector<std::u16string>& sheetNames);
std::shared_ptr<PresentationData> MakePresentationData(int slides);

} // namespace zm::host::memory
