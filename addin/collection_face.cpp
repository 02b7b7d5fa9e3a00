/*
 * Gives scripts read access to a list through late-bound calls. The dispatch rows route Item,
 * Count and the enumerator to the methods, and both Item and NewEnum pass entries through the
 * optional view, so a caller gets the same form of an entry either way. Errors raised here carry
 * the source "Collection.Item".
 */
#include "addin/collection_face.h"

#include "platform/com/variant_enumerator.h"
#include "platform/ole/ole_errors.h"
#include "platform/text/utf.h"

#include <string>

namespace {

constexpr char16_t kSource[] = u"Collection.Item";

std::u16string Number(long n) { return zm::text::FromUtf8(std::to_string(n)); }

} // namespace

// The variant's type alone decides the lookup: the text "2" is searched as a key and never read as
// position 2, while a numeric 2 means the second entry.
Variant CollectionFace::Item(const Variant& indexOrKey) const
{
    const Variant* item = nullptr;
    if (indexOrKey.vt() == VT_BSTR) {
        const std::u16string& key = indexOrKey.bstrVal();
        item = m_items.Find(key);
        if (!item)
            throw ComError(CTL_E_ILLEGALFUNCTIONCALL,
                           u"No item of the collection has the key \"" + key +
                               u"\": check the name, or walk the collection by position.",
                           kSource);
    } else {
        const long index = indexOrKey.ToInt32();
        // With three entries, positions 1 to 3 pass while 0 and 4 raise; an empty collection
        // rejects every position.
        if (index < 1 || index > m_items.Count())
            throw ComError(CTL_E_SUBSCRIPTOUTOFRANGE,
                           u"Subscript out of range: position " + Number(index) + u" is outside 1 to " +
                               Number(m_items.Count()) + u"; use a position within Count.",
                           kSource);
        item = &m_items.Item(index);
    }
    return m_view ? m_view(*item) : *item;
}

ComPtr<IUnknown> CollectionFace::NewEnum()
{
    // The entries are gathered up front, so adding to or removing from the list during a walk does
    // not disturb the enumerator.
    std::vector<Variant> items;
    items.reserve(static_cast<std::size_t>(m_items.Count()));
    for (const Collection::Entry& entry : m_items) items.push_back(m_view ? m_view(entry.item) : entry.item);
    return MakeVariantEnumerator(std::move(items), m_owner, ModuleOf());
}

namespace {

using F = CollectionFace;
constexpr auto Get = DispatchAccess::Get;

// DISPID_VALUE makes Item the default member, and DISPID_NEWENUM is the id For Each asks for;
// neither may be renumbered.
const DispatchRow<F> kRows[] = {
    {DISPID_VALUE, u"Item", Get, [](F& f, DispatchCall& c) { c.Return(f.Item(c.Arg<Variant>(0))); }, {u"Index"}},
    {2, u"Count", Get, [](F& f, DispatchCall& c) { c.Return(Variant(std::int32_t(f.Count()))); }, {}, VT_I4},
    // The type information has no hidden or restricted flag; the name keeps it out of the way.
    {DISPID_NEWENUM, u"_NewEnum", Get, [](F& f, DispatchCall& c) { c.Return(Variant(f.NewEnum())); }, {}, VT_UNKNOWN},
};

} // namespace

const DispatchTable<CollectionFace>& CollectionFace::DispatchMembers()
{
    static const DispatchTable<CollectionFace> table{
        {IID_ZmCollectionFace, u"Collection", u"A list's entries in order"}, kRows};
    return table;
}

ComPtr<ITypeInfo> CollectionFace::DispatchTypeInfo()
{
    // Kept for the life of the process, since PrivateTypeInfo would otherwise build another
    // library on each call.
    static const ComPtr<ITypeInfo> info = PrivateTypeInfo(DispatchMembers().Describe());
    return info;
}
