/*
 * Publishes the built-in property methods to callers by name. Each row unpacks its arguments,
 * forwards to the face's own CZm_DocProps_Builtin and returns the answer, and DispatchMembers
 * hands the rows to DispatchedObject for both Invoke and lookup of the interface.
 */
#include "addin/docprops_builtin_face.h"

#include "addin/dispatch_rows.h"

namespace {

using F = CZm_DocProps_BuiltinFace;
using Text = std::u16string;
constexpr auto Method = DispatchAccess::Method;

// GetDocProp states no result type, so it is described as VT_EMPTY, the type VarTypeOf gives a
// Variant.
const DispatchRow<F> kRows[] = {
    {1, u"SetDoc", Method, [](F& f, DispatchCall& c) { f.Props().SetDoc(c.ObjectArg<zm::host::IHostDocument>(0)); },
     {u"objDoc"}},
    {2, u"SetDocProp", Method,
     [](F& f, DispatchCall& c) { c.Return(Variant(f.Props().SetDocProp(c.Arg<Text>(0), c.Arg<Variant>(1)))); },
     {u"strPropName", u"varPropValue"}, VT_BOOL},
    {3, u"GetDocProp", Method, [](F& f, DispatchCall& c) { c.Return(f.Props().GetDocProp(c.Arg<Text>(0))); },
     {u"strPropName"}},
};

} // namespace

const DispatchTable<CZm_DocProps_BuiltinFace>& CZm_DocProps_BuiltinFace::DispatchMembers()
{
    static const DispatchTable<CZm_DocProps_BuiltinFace> table{
        {IID__CZm_DocProps_Builtin, u"_CZm_DocProps_Builtin", u"A document's built-in properties"}, kRows};
    return table;
}
