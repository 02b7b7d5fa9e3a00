// A document's custom properties: typed reads, writes of plain, password-coded
// and number-coded strings, a validating replace and a delete. Everything the
// add-in stores in a user's document goes through here.
//
// An empty value is never stored: the replace refuses it and leaves a property
// of that name as it was. A missing property reads as Null, "", 0 or the zero date.
#pragma once

#include "addin/CZm_DocProps.h"
#include "host/object_model/host_document.h"

#include <cstdint>
#include <memory>

// Results of ResetDocProp (the checks it makes, in their order).
inline constexpr std::int32_t kResetDocPropEmptyValue = static_cast<std::int32_t>(0x80040066);
inline constexpr std::int32_t kResetDocPropNoLinkSource = static_cast<std::int32_t>(0x80040067);
inline constexpr std::int32_t kResetDocPropBadType = static_cast<std::int32_t>(0x80040068);
inline constexpr std::int32_t kResetDocPropNoName = static_cast<std::int32_t>(0x80040069);

class CZm_DocProps_Custom {
public:
    // Binds the document and its custom property collection.
    void SetDoc(const ComPtr<zm::host::IHostDocument>& objDoc);
    bool SetDocProp(const std::u16string& strPropName, const Variant& varPropValue);
    Variant GetDocProp(const std::u16string& strPropName);

    // A stored 16- or 32-bit integer; 0 for any other type. A 32-bit value beyond
    // 16 bits raises the overflow error.
    std::int16_t GetDocPropInteger(const std::u16string& strPropName);
    // A stored string; "" for any other type (numbers and dates are not converted).
    std::u16string GetDocPropString(const std::u16string& strPropName);
    // The decoded forms; a code that does not decode raises its conversion error.
    std::u16string GetDocPropPasswordString(const std::u16string& strPropName);
    std::u16string GetDocPropNumberString(const std::u16string& strPropName);
    // A stored date; the zero date (0.0) for any other type.
    DATE GetDocPropDate(const std::u16string& strPropName);

    // Replace as a string property (type 4). A host failure raises, and the
    // property keeps its old value.
    void SetDocPropString(const std::u16string& strPropName, const std::u16string& strPropValue);
    void SetDocPropPasswordString(const std::u16string& strPropName, const std::u16string& strPropValue);
    void SetDocPropNumberString(const std::u16string& strPropName, const std::u16string& strPropValue);

    // Validates, then replaces the property by one of type ePropType (1 to 5).
    // Invalid input is answered by a result code (0 when it was replaced) and
    // changes nothing; a host failure raises and leaves the old property in place.
    std::int32_t ResetDocProp(const std::u16string& strPropName, std::int32_t ePropType, const Variant& varPropValue,
                              bool blnLinkToContent, const Variant& varLinkSource);
    // Deletes the property when there is one; never reports anything.
    Variant DeleteIfExisting(const std::u16string& strPropName);

private:
    CZm_DocProps& DocProps();
    zm::host::IDocumentProperties& BoundCollection();

    ComPtr<zm::host::IHostDocument> m_objDoc;
    ComPtr<zm::host::IDocumentProperties> m_objCustomDocProps;
    std::unique_ptr<CZm_DocProps> m_objDocProps;   // made on first use
};
