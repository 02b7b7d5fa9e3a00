#include "addin/CZm_DocProps.h"

#include "platform/com/com_error.h"

void CZm_DocProps::SetDocProps(const ComPtr<zm::host::IDocumentProperties>& objDocProps)
{
    m_objDocProps = objDocProps;
}

ComPtr<zm::host::IDocumentProperty> CZm_DocProps::FindDocProp(const std::u16string& strPropName)
{
    if (!m_objDocProps)
        return {};
    try {
        return m_objDocProps->Item(strPropName);
    } catch (const ComError&) {
        // A missing property is the usual answer here, not a fault.
        return {};
    }
}

bool CZm_DocProps::SetDocProp(const std::u16string& strPropName, const Variant& varPropValue)
{
    ComPtr<zm::host::IDocumentProperty> prop = FindDocProp(strPropName);
    if (!prop)
        return false;
    try {
        prop->SetValue(varPropValue);
        return true;
    } catch (const ComError&) {
        // The caller asked for an answer, not an error: False says it did not take.
        return false;
    }
}

Variant CZm_DocProps::GetDocProp(const std::u16string& strPropName)
{
    ComPtr<zm::host::IDocumentProperty> prop = FindDocProp(strPropName);
    if (!prop)
        return Variant::Null();
    try {
        return prop->Value();
    } catch (const ComError&) {
        // An unreadable value reads as no value.
        return Variant::Null();
    }
}
