// Reads and writes one property of a document property collection (built-in or
// custom, of any host). A failure never reaches the caller: a read gives Null, a
// write gives False.
#pragma once

#include "host/object_model/document_properties.h"
#include "platform/com/variant.h"

#include <string>

class CZm_DocProps {
public:
    void SetDocProps(const ComPtr<zm::host::IDocumentProperties>& objDocProps);
    // Puts the value into an existing property; never creates one.
    bool SetDocProp(const std::u16string& strPropName, const Variant& varPropValue);
    // Null when the property is missing, nothing is bound or the host fails.
    Variant GetDocProp(const std::u16string& strPropName);

    // The collection bound last (none before SetDocProps).
    const ComPtr<zm::host::IDocumentProperties>& DocProps() const { return m_objDocProps; }
    // The property of that name; none when it is missing or cannot be reached.
    ComPtr<zm::host::IDocumentProperty> FindDocProp(const std::u16string& strPropName);

private:
    ComPtr<zm::host::IDocumentProperties> m_objDocProps;
};
