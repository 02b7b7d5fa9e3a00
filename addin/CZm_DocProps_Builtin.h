// A document's built-in properties (title, author...) read and written by name.
#pragma once

#include "addin/CZm_DocProps.h"
#include "host/object_model/host_document.h"

#include <memory>

class CZm_DocProps_Builtin {
public:
    void SetDoc(const ComPtr<zm::host::IHostDocument>& objDoc);
    bool SetDocProp(const std::u16string& strPropName, const Variant& varPropValue);
    Variant GetDocProp(const std::u16string& strPropName);

private:
    CZm_DocProps& DocProps();

    std::unique_ptr<CZm_DocProps> m_objDocProps;   // made on first use
};
