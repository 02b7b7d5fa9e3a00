/*
 * Serves a document's property collection as COM objects that read and write the PropertyStore
 * directly. The collection hands out property objects that remember a name, and each of their
 * calls searches the store for that name again, so a property deleted through another object is
 * noticed. Names compare without regard to case throughout. Built-in stores accept new values but
 * neither additions nor deletions. Values pass through one conversion on their way into the store,
 * so a stored value has the variant type its property type asks for.
 */
#include "host/memory/memory_properties.h"

#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <algorithm>

namespace zm::host::memory {

namespace {

[[noreturn]] void Raise(HRESULT hr, const std::u16string& what) { throw ComError(hr, what, u"DocumentProperties"); }

// Holds the name instead of a pointer to the PropertyData, because adding or deleting properties
// moves the elements of the vector and would leave such a pointer dangling.
class MemoryProperty final : public HostObject<IDocumentProperty> {
public:
    MemoryProperty(HostStatePtr host, std::shared_ptr<DocumentData> owner, PropertyStore* store, std::u16string name)
        : m_host(std::move(host)), m_owner(std::move(owner)), m_store(store), m_name(std::move(name)) {}
    std::u16string TypeName() override { return u"DocumentProperty"; }

    std::u16string Name() override { m_host->log->Enter("DocumentProperty.Name"); return Data().name; }
    std::int32_t Type() override { m_host->log->Enter("DocumentProperty.Type"); return Data().type; }
    Variant Value() override
    {
        m_host->log->Enter("DocumentProperty.Value");
        PropertyData& d = Data();
        // Only a built-in property without a value raises. A custom one returns the empty variant,
        // as happens for a linked property, which Add stores without a value.
        if (m_store->builtin && d.value.IsEmpty())
            Raise(kErrInvalidCall, u"The document holds no value for the property \"" + d.name + u"\".");
        return d.value;
    }
    void SetValue(const Variant& value) override
    {
        m_host->log->Enter("DocumentProperty.SetValue");
        PropertyData& d = Data();
        // The conversion finishes before the assignment, so a value that does not fit raises and
        // the old value stays.
        d.value = ConvertPropertyValue(value, d.type);
    }
    void Delete() override
    {
        m_host->log->Enter("DocumentProperty.Delete");
        // The result is not needed; the lookup raises if the property is already gone, and does so
        // before the built-in test.
        Data();
        if (m_store->builtin)
            Raise(kErrInvalidCall, u"A built-in document property cannot be deleted.");
        // Afterwards this object and others with the same name raise kErrObjectDeleted, until a
        // property of that name is added again.
        std::erase_if(m_store->items, [&](const PropertyData& p) { return text::EqualsIgnoreCase(p.name, m_name); });
    }

private:
    // The reference is valid only until the store's vector changes, so callers use it at once and
    // do not keep it.
    PropertyData& Data()
    {
        for (auto& p : m_store->items)
            if (text::EqualsIgnoreCase(p.name, m_name))
                return p;
        // Raise is marked noreturn, which lets this function end without returning a reference.
        Raise(kErrObjectDeleted, u"The document property \"" + m_name + u"\" was deleted.");
    }

    HostStatePtr m_host;
    // Not read anywhere in the class; it keeps the document alive, and with it the store that
    // m_store points into.
    std::shared_ptr<DocumentData> m_owner;
    PropertyStore* m_store;
    std::u16string m_name;
};

class MemoryProperties final : public HostObject<IDocumentProperties> {
public:
    MemoryProperties(HostStatePtr host, std::shared_ptr<DocumentData> owner, PropertyStore* store)
        : m_host(std::move(host)), m_owner(std::move(owner)), m_store(store) {}
    std::u16string TypeName() override { return u"DocumentProperties"; }

    std::int32_t Count() override
    {
        m_host->log->Enter("DocumentProperties.Count");
        return static_cast<std::int32_t>(m_store->items.size());
    }
    ComPtr<IDocumentProperty> Item(const std::u16string& name) override
    {
        m_host->log->Enter("DocumentProperties.Item");
        // The property object gets the stored spelling of the name, not the one the caller typed.
        for (auto& p : m_store->items)
            if (text::EqualsIgnoreCase(p.name, name))
                return Wrap(p.name);
        Raise(kErrInvalidCall, u"The document has no property \"" + name + u"\".");
    }
    ComPtr<IDocumentProperty> Item(std::int32_t index) override
    {
        m_host->log->Enter("DocumentProperties.Item");
        // Positions count from 1. The position only serves to find the name, so a property object
        // stays on its property when an earlier one is deleted and the positions shift.
        if (index < 1 || index > static_cast<std::int32_t>(m_store->items.size()))
            Raise(kErrInvalidCall, u"There is no document property at that position.");
        return Wrap(m_store->items[static_cast<std::size_t>(index - 1)].name);
    }
    ComPtr<IDocumentProperty> Add(const std::u16string& name, bool linkToContent, std::int32_t type,
                                  const Variant& value, const std::optional<std::u16string>& linkSource) override
    {
        m_host->log->Enter("DocumentProperties.Add");
        // The checks and the conversion all run before push_back, so a refused call leaves the
        // store as it was.
        if (m_store->builtin)
            Raise(kErrInvalidCall, u"Built-in document properties cannot be added.");
        if (name.empty())
            Raise(kErrInvalidCall, u"A document property needs a name.");
        if (type < 1 || type > 5)
            Raise(kErrInvalidCall, u"The document property type must be 1 to 5.");
        // Property objects find their data by name ignoring case, so "Author" and "AUTHOR" in one
        // store would be the same property to them.
        for (auto& p : m_store->items)
            if (text::EqualsIgnoreCase(p.name, name))
                Raise(kErrInvalidCall, u"The document already has a property \"" + name + u"\".");
        PropertyData d;
        d.name = name;
        d.type = type;
        d.linkToContent = linkToContent;
        // A linked property records its source and ignores the value argument; an unlinked one
        // converts the value and ignores any link source.
        if (linkToContent) {
            if (!linkSource || linkSource->empty())
                Raise(kErrInvalidCall, u"A linked document property needs a link source.");
            d.linkSource = *linkSource;
        } else {
            d.value = ConvertPropertyValue(value, type);
        }
        m_store->items.push_back(std::move(d));
        // Uses the parameter, since the name inside d was moved into the store.
        return Wrap(name);
    }

private:
    ComPtr<IDocumentProperty> Wrap(const std::u16string& name)
    {
        return MakeHostObject<MemoryProperty>(m_host, m_owner, m_store, name);
    }

    HostStatePtr m_host;
    std::shared_ptr<DocumentData> m_owner;
    PropertyStore* m_store;
};

} // namespace

Variant ConvertPropertyValue(const Variant& value, std::int32_t type)
{
    static constexpr VARTYPE kTypes[] = {VT_I4, VT_BOOL, VT_DATE, VT_BSTR, VT_R8};
    // The range test has to precede the table access, which uses type - 1: type 3 reads kTypes[2],
    // VT_DATE, while 0 or 6 would read outside the table.
    if (type < 1 || type > 5)
        Raise(kErrInvalidCall, u"The document property type must be 1 to 5.");
    Variant out;
    HRESULT hr = value.ChangeType(kTypes[type - 1], out);
    // Whatever error code the conversion gives, the caller sees DISP_E_TYPEMISMATCH.
    if (FAILED(hr))
        Raise(DISP_E_TYPEMISMATCH, u"The value does not fit the document property's type.");
    return out;
}

ComPtr<IDocumentProperties> MakeMemoryProperties(HostStatePtr host, std::shared_ptr<DocumentData> owner,
                                                 PropertyStore* store)
{
    return MakeHostObject<MemoryProperties>(std::move(host), std::move(owner), store);
}

} // namespace zm::host::memory
