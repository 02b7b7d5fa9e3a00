/*
 * Passes reads and writes of built-in properties by name to a single CZm_DocProps, which is
 * created on first use and bound to a document's collection by SetDoc.
 */
#include "addin/CZm_DocProps_Builtin.h"

CZm_DocProps& CZm_DocProps_Builtin::DocProps()
{
    if (!m_objDocProps)
        m_objDocProps = std::make_unique<CZm_DocProps>();
    return *m_objDocProps;
}

void CZm_DocProps_Builtin::SetDoc(const ComPtr<zm::host::IHostDocument>& objDoc)
{
    // Without a document no collection is bound: reads then give Null and writes False.
    DocProps().SetDocProps(objDoc ? objDoc->BuiltinDocumentProperties() : ComPtr<zm::host::IDocumentProperties>{});
}

bool CZm_DocProps_Builtin::SetDocProp(const std::u16string& strPropName, const Variant& varPropValue)
{
    return DocProps().SetDocProp(strPropName, varPropValue);
}

Variant CZm_DocProps_Builtin::GetDocProp(const std::u16string& strPropName)
{
    return DocProps().GetDocProp(strPropName);
}
