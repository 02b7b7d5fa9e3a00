/*
 * Lets callers reach the picture list by member name. Each row of kRows ties an id and a name to a
 * handler, which takes its arguments from the DispatchCall, forwards to the list behind Files()
 * and hands the result back as a Variant.
 */
#include "addin/picture_files_face.h"

#include "addin/collection_face.h"

#include <optional>

ComPtr<IDispatch> PictureFilesFace::CollectionFace()
{
    // The new face gets this face as its owner, and this face holds the list's owner, so the
    // collection stays valid while a caller holds only the inner object. Attach takes over the
    // first reference without adding one.
    return ComPtr<IDispatch>::Attach(new ::CollectionFace(
        ModuleOf(), ComPtr<IUnknown>(static_cast<_CZmStampPictureFiles*>(this)), m_files.FetchCollection()));
}

namespace {

using F = PictureFilesFace;
constexpr auto Get = DispatchAccess::Get;
constexpr auto Method = DispatchAccess::Method;

// A path, or the empty variant when the list gave none.
Variant PathOrEmpty(const std::optional<std::u16string>& path)
{
    // An empty path still comes back as a string; only a missing one becomes the empty variant.
    return path ? Variant(*path) : Variant();
}

// Counts and indexes are 16-bit. GetItem and AddItem declare no result type, as they can answer
// either a string or the empty variant.
const DispatchRow<F> kRows[] = {
    {1, u"FetchCollection", Get, [](F& f, DispatchCall& c) { c.Return(Variant(f.CollectionFace())); }, {}, VT_DISPATCH},
    {2, u"Count", Get, [](F& f, DispatchCall& c) { c.Return(Variant(f.Files().Count())); }, {}, VT_I2},
    {3, u"Item", Get, [](F& f, DispatchCall& c) { c.Return(Variant(f.Files().Item(c.Arg<std::int16_t>(0)))); },
     {u"nIndex"}, VT_BSTR},
    {4, u"GetItem", Method,
     [](F& f, DispatchCall& c) { c.Return(PathOrEmpty(f.Files().GetItem(c.Arg<std::u16string>(0)))); },
     {u"strStampPictureFile"}},
    {5, u"IsKeyUsed", Method,
     [](F& f, DispatchCall& c) { c.Return(Variant(f.Files().IsKeyUsed(c.Arg<std::u16string>(0)))); },
     {u"strStampPictureFile"}, VT_BOOL},
    {6, u"AddItem", Method,
     [](F& f, DispatchCall& c) { c.Return(PathOrEmpty(f.Files().AddItem(c.Arg<std::u16string>(0)))); },
     {u"strStampPictureFile"}},
    {7, u"RemoveItem", Method, [](F& f, DispatchCall& c) { f.Files().RemoveItem(c.Arg<std::int16_t>(0)); },
     {u"nIndex"}},
};

} // namespace

const DispatchTable<PictureFilesFace>& PictureFilesFace::DispatchMembers()
{
    static const DispatchTable<PictureFilesFace> table{
        {IID__CZmStampPictureFiles, u"_CZmStampPictureFiles", u"The stamp pictures met while connected"}, kRows};
    return table;
}
