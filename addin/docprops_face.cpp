/*
 * Publishes the methods of one property collection to callers by name, forwarding them to the
 * face's own CZm_DocProps. The collection itself is handed in through SetDocProps, where the
 * built-in and custom faces take a document.
 */
#include "addin/docprops_face.h"

#include "addin/dispatch_rows.h"

namespace {

using F = CZm_DocPropsFace;
using Text = std::u16string;
constexpr auto Method = DispatchAccess::Method;

// ObjectArg passes Nothing on as null, but stops an object that is not an IDocumentProperties with
// a type mismatch before SetDocProps runs.
const DispatchRow<F> kRows[] = {
    {1, u"SetDocProps", Method,
     [](F& f, DispatchCall& c) { f.Props().SetDocProps(c.ObjectArg<zm::host::IDocumentProperties>(0)); },
     {u"objDocProps"}},
    {2, u"SetDocProp", Method,
     [](F& f, DispatchCall& c) { c.Return(Variant(f.Props().SetDocProp(c.Arg<Text>(0), c.Arg<Variant>(1)))); },
     {u"strPropName", u"varPropValue"}, VT_BOOL},
    {3, u"GetDocProp", Method, [](F& f, DispatchCall& c) { c.Return(f.Props().GetDocProp(c.Arg<Text>(0))); },
     {u"strPropName"}},
};

} // namespace

const DispatchTable<CZm_DocPropsFace>& CZm_DocPropsFace::DispatchMembers()
{
    static const DispatchTable<CZm_DocPropsFace> table{
        {IID__CZm_DocProps, u"_CZm_DocProps", u"One document property collection"}, kRows};
    return table;
}
