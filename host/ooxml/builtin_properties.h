// The built-in document properties under their Office names ("Title", "Author",
// "Last Save Time"...), kept in docProps/core.xml and docProps/app.xml.
#pragma once

#include "host/ooxml/opc_package.h"
#include "host/ooxml/property_value.h"

#include <optional>
#include <string>
#include <vector>

namespace zm::ooxml {

class BuiltinProperties {
public:
    explicit BuiltinProperties(OpcPackage& package) : m_package(package) {}

    // Every name the collection knows, in the Office order.
    static std::vector<std::u16string> Names();
    // The property's kind; nullopt for a name that is no built-in property.
    static std::optional<PropertyValue::Kind> KindOf(const std::u16string& name);
    // nullopt when the document does not hold the property.
    std::optional<PropertyValue> Get(const std::u16string& name);
    // Throws std::invalid_argument for an unknown name; the value is taken in the property's kind.
    void Set(const std::u16string& name, const PropertyValue& value);

private:
    OpcPackage& m_package;
};

} // namespace zm::ooxml
