// The custom document properties of a package (docProps/custom.xml). The part, its package
// relationship and its content type are added on the first property stored.
#pragma once

#include "host/ooxml/opc_package.h"
#include "host/ooxml/property_value.h"

#include <optional>
#include <string>
#include <vector>

namespace zm::ooxml {

class CustomProperties {
public:
    explicit CustomProperties(OpcPackage& package) : m_package(package) {}

    struct Item {
        std::u16string name;
        PropertyValue value;
    };
    // In the file's order.
    std::vector<Item> All();
    // Names compare without ASCII letter case.
    std::optional<PropertyValue> Get(const std::u16string& name);
    // Replaces the value of a property of that name or appends a new one.
    void Set(const std::u16string& name, const PropertyValue& value);
    bool Remove(const std::u16string& name);

private:
    pugi::xml_node Root(bool create);
    pugi::xml_node Find(pugi::xml_node root, const std::u16string& name);

    OpcPackage& m_package;
    std::string m_part;
};

} // namespace zm::ooxml
