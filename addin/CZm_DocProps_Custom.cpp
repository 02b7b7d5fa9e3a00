#include "addin/CZm_DocProps_Custom.h"

#include "platform/com/com_error.h"
#include "stampbook/CZmStampPassword.h"

namespace {

constexpr char16_t kSource[] = u"CZm_DocProps_Custom";
// "Object variable or With block variable not set" (91): no document was bound.
constexpr HRESULT kErrObjectNotSet = MakeHresult(0x800A005B);
constexpr std::int32_t kTypeString = 4;

// One of the two coded forms of CZmStampPassword; "" stays "".
using CodeGet = const std::u16string& (CZmStampPassword::*)() const;
using CodeLet = void (CZmStampPassword::*)(const std::u16string&);

std::u16string Decoded(const std::u16string& coded, CodeLet form)
{
    if (coded.empty())
        return {};
    CZmStampPassword objPassword;
    (objPassword.*form)(coded);
    return objPassword.Password();
}

std::u16string Encoded(const std::u16string& plain, CodeGet form)
{
    if (plain.empty())
        return {};
    CZmStampPassword objPassword;
    objPassword.Password(plain);
    return (objPassword.*form)();
}

} // namespace

CZm_DocProps& CZm_DocProps_Custom::DocProps()
{
    if (!m_objDocProps)
        m_objDocProps = std::make_unique<CZm_DocProps>();
    return *m_objDocProps;
}

zm::host::IDocumentProperties& CZm_DocProps_Custom::BoundCollection()
{
    if (!m_objCustomDocProps)
        throw ComError(kErrObjectNotSet, u"No document is bound to the custom document properties.", kSource);
    return *m_objCustomDocProps;
}

void CZm_DocProps_Custom::SetDoc(const ComPtr<zm::host::IHostDocument>& objDoc)
{
    if (!objDoc)
        throw ComError(kErrObjectNotSet, u"There is no document to bind the custom document properties to.", kSource);
    m_objDoc = objDoc;
    m_objCustomDocProps = objDoc->CustomDocumentProperties();
    DocProps().SetDocProps(m_objCustomDocProps);
}

bool CZm_DocProps_Custom::SetDocProp(const std::u16string& strPropName, const Variant& varPropValue)
{
    return DocProps().SetDocProp(strPropName, varPropValue);
}

Variant CZm_DocProps_Custom::GetDocProp(const std::u16string& strPropName)
{
    return DocProps().GetDocProp(strPropName);
}

std::int16_t CZm_DocProps_Custom::GetDocPropInteger(const std::u16string& strPropName)
{
    Variant v = GetDocProp(strPropName);
    if (v.vt() != VT_I2 && v.vt() != VT_I4)
        return 0;
    return v.ToInt16();   // a 32-bit value beyond 16 bits: the overflow error
}

std::u16string CZm_DocProps_Custom::GetDocPropString(const std::u16string& strPropName)
{
    Variant v = GetDocProp(strPropName);
    return v.vt() == VT_BSTR ? v.bstrVal() : std::u16string();
}

std::u16string CZm_DocProps_Custom::GetDocPropPasswordString(const std::u16string& strPropName)
{
    return Decoded(GetDocPropString(strPropName), &CZmStampPassword::PasswordCode);
}

std::u16string CZm_DocProps_Custom::GetDocPropNumberString(const std::u16string& strPropName)
{
    return Decoded(GetDocPropString(strPropName), &CZmStampPassword::NumberCode);
}

DATE CZm_DocProps_Custom::GetDocPropDate(const std::u16string& strPropName)
{
    Variant v = GetDocProp(strPropName);
    return v.vt() == VT_DATE ? v.date() : DATE{0};
}

void CZm_DocProps_Custom::SetDocPropString(const std::u16string& strPropName, const std::u16string& strPropValue)
{
    // Invalid input (an empty value or name) is refused by the code, which no caller needs.
    (void)ResetDocProp(strPropName, kTypeString, Variant(strPropValue), false, Variant(u""));
}

void CZm_DocProps_Custom::SetDocPropPasswordString(const std::u16string& strPropName,
                                                   const std::u16string& strPropValue)
{
    SetDocPropString(strPropName, Encoded(strPropValue, &CZmStampPassword::PasswordCode));
}

void CZm_DocProps_Custom::SetDocPropNumberString(const std::u16string& strPropName, const std::u16string& strPropValue)
{
    SetDocPropString(strPropName, Encoded(strPropValue, &CZmStampPassword::NumberCode));
}

std::int32_t CZm_DocProps_Custom::ResetDocProp(const std::u16string& strPropName, std::int32_t ePropType,
                                               const Variant& varPropValue, bool blnLinkToContent,
                                               const Variant& varLinkSource)
{
    auto isEmptyText = [](const Variant& v) { return v.IsEmpty() || v.vt() == VT_NULL || v.ToString().empty(); };
    if (isEmptyText(varPropValue) && !blnLinkToContent)
        return kResetDocPropEmptyValue;
    if (blnLinkToContent && isEmptyText(varLinkSource))
        return kResetDocPropNoLinkSource;
    if (ePropType < 1 || ePropType > 5)
        return kResetDocPropBadType;
    if (strPropName.empty())
        return kResetDocPropNoName;

    zm::host::IDocumentProperties& props = BoundCollection();
    ComPtr<zm::host::IDocumentProperty> old = DocProps().FindDocProp(strPropName);

    // Replacing must never lose the property: a value of the same type is put
    // in place (the host keeps the old value when the put fails), and otherwise
    // the old property is put back when the new one cannot be added.
    if (old && !blnLinkToContent && old->Type() == ePropType && old->Name() == strPropName) {
        old->SetValue(varPropValue);
        return 0;
    }
    std::u16string oldName;
    std::int32_t oldType = 0;
    Variant oldValue;
    if (old) {
        oldName = old->Name();
        oldType = old->Type();
        oldValue = old->Value();
        old->Delete();
    }
    try {
        if (blnLinkToContent) {
            props.Add(strPropName, true, ePropType, Variant(), varLinkSource.ToString());
        } else {
            props.Add(strPropName, false, ePropType, varPropValue);
        }
    } catch (const ComError&) {
        if (old) {
            try {
                props.Add(oldName, false, oldType, oldValue);
            } catch (const ComError&) {
                // The first failure is the one to report; the host refuses both alike.
            }
        }
        throw;
    }
    if (blnLinkToContent)
        m_objDoc->Save();
    return 0;
}

Variant CZm_DocProps_Custom::DeleteIfExisting(const std::u16string& strPropName)
{
    if (ComPtr<zm::host::IDocumentProperty> prop = DocProps().FindDocProp(strPropName)) {
        try {
            prop->Delete();
        } catch (const ComError&) {
            // Deleting is a courtesy to the caller; a property that stays is no error here.
        }
    }
    return Variant();
}
