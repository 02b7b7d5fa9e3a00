// Views of an in-memory document's built-in or custom property collection.
#pragma once

#include "host/memory/memory_model.h"
#include "host/object_model/document_properties.h"

namespace zm::host::memory {

// The store lives in the document that `owner` keeps alive.
ComPtr<IDocumentProperties> MakeMemoryProperties(HostStatePtr host, std::shared_ptr<DocumentData> owner,
                                                 PropertyStore* store);

// The value converted to the property type (1 number: VT_I4, 2 VT_BOOL, 3 VT_DATE,
// 4 VT_BSTR, 5 VT_R8); raises DISP_E_TYPEMISMATCH when it does not convert.
Variant ConvertPropertyValue(const Variant& value, std::int32_t type);

} // namespace zm::host::memory
