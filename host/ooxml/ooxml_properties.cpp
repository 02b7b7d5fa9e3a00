// The document property collections over docProps/custom.xml, core.xml and app.xml.
#include "host/object_model/host_object_impl.h"
#include "host/ooxml/builtin_properties.h"
#include "host/ooxml/custom_properties.h"
#include "host/ooxml/ooxml_host.h"
#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"

namespace zm::host::ooxml {

using zm::ooxml::BuiltinProperties;
using zm::ooxml::CustomProperties;
using zm::ooxml::PropertyValue;

// Reads and writes document properties through one pair of classes, where a flag picks the
// built-in or the custom store. The collection lists names, finds or adds an entry and hands out a
// property object that keeps the host, the flag and the name but no value. That object opens the
// store again for each read, write or delete, so it sees changes made through other objects. Two
// converters carry values between automation variants and typed property values, and package
// errors pass through Guard to leave as automation errors.
void Raise(HRESULT hr, const std::u16string& what)
{
    throw ComError(hr, what, u"Host");
}

namespace {

Variant ToVariant(const PropertyValue& v)
{
    switch (v.kind) {
    case PropertyValue::Number: return Variant(v.number);
    case PropertyValue::Boolean: return Variant(v.flag);
    // Dates and floats share the field `real`; without the date wrapper a date would reach the
    // caller as a plain double.
    case PropertyValue::Date: return Variant::Date(v.real);
    case PropertyValue::Float: return Variant(v.real);
    case PropertyValue::String: return Variant(v.text);
    }
    return {};
}

PropertyValue FromVariant(const Variant& value, std::int32_t type)
{
    // Indexed by type minus 1, so the order must agree with the switch below: type 5 takes entry
    // 4, VT_R8, and is read back with dblVal.
    static constexpr VARTYPE kTypes[] = {VT_I4, VT_BOOL, VT_DATE, VT_BSTR, VT_R8};
    // Must come before the table is indexed, since type 0 would read in front of it.
    if (type < 1 || type > 5)
        Raise(kErrInvalidCall, u"The document property type must be 1 to 5.");
    Variant out;
    // The value need not have the type already; it is converted, and a failed conversion raises a
    // type mismatch.
    if (FAILED(value.ChangeType(kTypes[type - 1], out)))
        Raise(DISP_E_TYPEMISMATCH, u"The value does not fit the document property's type.");
    switch (type) {
    case 1: return PropertyValue::OfNumber(out.lVal());
    // An automation true is -1, so the test is against zero, not against 1.
    case 2: return PropertyValue::OfBool(out.boolVal() != 0);
    case 3: return PropertyValue::OfDate(out.date());
    case 5: return PropertyValue::OfFloat(out.dblVal());
    default: return PropertyValue::OfString(out.bstrVal());
    }
}

class Property final : public HostObject<IDocumentProperty> {
public:
    Property(HostPtr host, bool builtin, std::u16string name)
        : m_host(std::move(host)), m_builtin(builtin), m_name(std::move(name)) {}
    std::u16string TypeName() override { return u"DocumentProperty"; }
    std::u16string Name() override { return m_name; }
    std::int32_t Type() override
    {
        // A built-in property has a type by its name even when it holds no value, and a name
        // without a known kind counts as a string. SetValue hands the number on to FromVariant, so
        // the kinds must use the same 1 to 5 numbering.
        if (m_builtin)
            return BuiltinProperties::KindOf(m_name).value_or(PropertyValue::String);
        return Current().kind;
    }
    Variant Value() override { return ToVariant(Current()); }
    void SetValue(const Variant& value) override
    {
        // The property keeps its type and the new value is converted to it. For a custom property
        // Type reads the stored value, so setting a deleted one raises instead of creating it
        // again.
        PropertyValue v = FromVariant(value, Type());
        Guard([&] {
            if (m_builtin)
                BuiltinProperties(*m_host->package).Set(m_name, v);
            else
                CustomProperties(*m_host->package).Set(m_name, v);
        });
    }
    void Delete() override
    {
        if (m_builtin)
            Raise(kErrInvalidCall, u"A built-in document property cannot be deleted.");
        // Called for its check: a property already removed raises kErrObjectDeleted here.
        Current();
        Guard([&] { CustomProperties(*m_host->package).Remove(m_name); });
    }

private:
    PropertyValue Current()
    {
        return Guard([&] {
            std::optional<PropertyValue> v = m_builtin ? BuiltinProperties(*m_host->package).Get(m_name)
                                                       : CustomProperties(*m_host->package).Get(m_name);
            // A built-in name stays valid without a value, so this is an invalid call; a custom
            // property without a value has been removed, so its object counts as deleted.
            if (!v)
                Raise(m_builtin ? kErrInvalidCall : kErrObjectDeleted,
                      u"The document holds no value for the property \"" + m_name + u"\".");
            return *v;
        });
    }

    HostPtr m_host;
    bool m_builtin;
    std::u16string m_name;
};

class Properties final : public HostObject<IDocumentProperties> {
public:
    Properties(HostPtr host, bool builtin) : m_host(std::move(host)), m_builtin(builtin) {}
    std::u16string TypeName() override { return u"DocumentProperties"; }
    std::int32_t Count() override { return static_cast<std::int32_t>(Names().size()); }
    ComPtr<IDocumentProperty> Item(const std::u16string& name) override
    {
        // The property gets the stored spelling of the name, not the caller's, so its later
        // lookups use the name as the store has it.
        for (const std::u16string& n : Names())
            if (text::EqualsIgnoreCase(n, name))
                return MakeHostObject<Property>(m_host, m_builtin, n);
        Raise(kErrInvalidCall, u"The document has no property \"" + name + u"\".");
    }
    ComPtr<IDocumentProperty> Item(std::int32_t index) override
    {
        // The names are listed once, so the range check and the lookup see the same list.
        // Positions count from 1.
        std::vector<std::u16string> names = Names();
        if (index < 1 || index > static_cast<std::int32_t>(names.size()))
            Raise(kErrInvalidCall, u"There is no document property at that position.");
        return MakeHostObject<Property>(m_host, m_builtin, names[static_cast<std::size_t>(index - 1)]);
    }
    ComPtr<IDocumentProperty> Add(const std::u16string& name, bool linkToContent, std::int32_t type,
                                  const Variant& value, const std::optional<std::u16string>& linkSource) override
    {
        if (m_builtin)
            Raise(kErrInvalidCall, u"Built-in document properties cannot be added.");
        if (name.empty())
            Raise(kErrInvalidCall, u"A document property needs a name.");
        if (type < 1 || type > 5)
            Raise(kErrInvalidCall, u"The document property type must be 1 to 5.");
        // Names differing just in case count as equal, as in Item, which would otherwise find the
        // first of the two and leave the other unreachable by name.
        for (const std::u16string& n : Names())
            if (text::EqualsIgnoreCase(n, name))
                Raise(kErrInvalidCall, u"The document already has a property \"" + name + u"\".");
        // A property linked to the document's content needs the content the file format
        // links to (a bookmark or named cell), which this host does not follow.
        if (linkToContent) {
            // A request to link ends in an error either way; a missing source just gets its own
            // message. Without the request the source is ignored.
            if (!linkSource || linkSource->empty())
                Raise(kErrInvalidCall, u"A linked document property needs a link source.");
            Raise(kErrInvalidCall, u"Linked document properties are not kept in this file format.");
        }
        // Converted before the store is opened, so a value that does not fit leaves the package
        // unchanged.
        PropertyValue v = FromVariant(value, type);
        Guard([&] { CustomProperties(*m_host->package).Set(name, v); });
        return MakeHostObject<Property>(m_host, false, name);
    }

private:
    std::vector<std::u16string> Names()
    {
        return Guard([&] {
            std::vector<std::u16string> out;
            // Built-in names come from a fixed list, so the count includes properties that hold no
            // value; custom names are those stored at this moment.
            if (m_builtin) {
                BuiltinProperties b(*m_host->package);
                for (const std::u16string& n : BuiltinProperties::Names())
                    out.push_back(n);
                (void)b;
            } else {
                for (const auto& item : CustomProperties(*m_host->package).All())
                    out.push_back(item.name);
            }
            return out;
        });
    }

    HostPtr m_host;
    bool m_builtin;
};

} // namespace

ComPtr<IDocumentProperties> MakeProperties(HostPtr host, bool builtin)
{
    return MakeHostObject<Properties>(std::move(host), builtin);
}

} // namespace zm::host::ooxml
