/*
 * Offers the stamp book's list of stamps by member name. Stamps go out wrapped by EntryFace in a
 * small face with their label and entity name, whether they come from a lookup, from AddItem or
 * from walking the collection, whose face calls back into EntryFace for its items.
 */
#include "addin/stamp_names_face.h"

#include "addin/collection_face.h"
#include "addin/dispatch_rows.h"

Variant StampNamesFace::EntryFace(const ComPtr<_CZmStampName>& entry)
{
    // No entry becomes an object value holding nothing, which the caller can test for, instead of
    // a face with no entry behind it.
    if (!entry)
        return Variant(ComPtr<IDispatch>());
    // A new face is made for each request, so asking twice for one stamp gives two objects over
    // the same entry.
    return Variant(ComPtr<IDispatch>::Attach(new StampNameFace(ModuleOf(), entry)));
}

// The function given to the collection's face uses this face through a plain pointer, which stays
// good because that face also holds a counted reference to it. The :: is needed since this method
// hides the class of the same name.
ComPtr<IDispatch> StampNamesFace::CollectionFace()
{
    // The collection's face keeps this face, and so the list, alive.
    return ComPtr<IDispatch>::Attach(new ::CollectionFace(
        ModuleOf(), ComPtr<IUnknown>(static_cast<_CZmStampNamesFace*>(this)), m_names.FetchCollection(),
        [this](const Variant& item) { return EntryFace(SortedCollection::As<_CZmStampName>(item)); }));
}

namespace {

using F = StampNamesFace;
using Text = std::u16string;
constexpr auto Get = DispatchAccess::Get;
constexpr auto Method = DispatchAccess::Method;

// The list's member set, identifiers in its order.
const DispatchRow<F> kRows[] = {
    ZM_ROW_GET(1, BaseStampName, Text, self.Names()),
    {2, u"FetchCollection", Get, [](F& f, DispatchCall& c) { c.Return(Variant(f.CollectionFace())); }, {}, VT_DISPATCH},
    {3, u"Count", Get, [](F& f, DispatchCall& c) { c.Return(Variant(std::int16_t(f.Names().Count()))); }, {}, VT_I2},
    {4, u"Item", Get, [](F& f, DispatchCall& c) { c.Return(f.EntryFace(f.Names().Item(c.Arg<std::int16_t>(0)))); },
     {u"nIndex"}, VT_DISPATCH},
    ZM_ROW_ASK1(5, IsBaseStampName, Text, u"strStampName", bool, self.Names()),
    {6, u"GetItem", Method, [](F& f, DispatchCall& c) { c.Return(f.EntryFace(f.Names().GetItem(c.Arg<Text>(0)))); },
     {u"strStampName"}, VT_DISPATCH},
    ZM_ROW_ASK1(7, IsKeyUsed, Text, u"strStampName", bool, self.Names()),
    {8, u"AddItem", Method,
     [](F& f, DispatchCall& c) {
         // A variable is needed because AddItem takes the entity name by reference and may fill it
         // in: an empty one goes in and the drawn name comes out.
         Text entity = c.Arg<Text>(1);
         const ComPtr<_CZmStampName> added = f.Names().AddItem(c.Arg<Text>(0), entity);
         // The entity name drawn for an empty one goes back to the caller's variable.
         c.Write(1, Variant(entity));
         c.Return(f.EntryFace(added));
     },
     {u"strStampName", u"strStampEntityName"}, VT_DISPATCH},
    {9, u"RemoveItem", Method, [](F& f, DispatchCall& c) { f.Names().RemoveItem(c.Arg<std::int16_t>(0)); },
     {u"nIndex"}},
    ZM_ROW_ASK1(10, Remove, Text, u"strStampName", bool, self.Names()),
    {11, u"Rename", Method,
     [](F& f, DispatchCall& c) { c.Return(Variant(f.Names().Rename(c.Arg<Text>(0), c.Arg<Text>(1)))); },
     {u"strStampName", u"strNewStampName"}, VT_BOOL},
};

// Both members can be read and set, and a set goes through to the entry the face wraps.
const DispatchRow<StampNameFace> kEntryRows[] = {
    ZM_ROW_PROP(1, LabelName, Text, self.Entry()),
    ZM_ROW_PROP(2, EntityName, Text, self.Entry()),
};

} // namespace

const DispatchTable<StampNamesFace>& StampNamesFace::DispatchMembers()
{
    static const DispatchTable<StampNamesFace> table{
        {IID__CZmStampNames, u"_CZmStampNames", u"The stamp book's list of stamps"}, kRows};
    return table;
}

const DispatchTable<StampNameFace>& StampNameFace::DispatchMembers()
{
    static const DispatchTable<StampNameFace> table{
        {IID__CZmStampNameFace, u"_CZmStampName", u"One stamp of the list"}, kEntryRows};
    return table;
}
