/*
 * Publishes the custom property methods to callers by name, forwarding each to the face's own
 * CZm_DocProps_Custom. Generic rows pass the value as a Variant, while the typed rows convert on
 * the way in or out. SetDoc hands the wrapped object its document, or null when the caller passes
 * Nothing.
 */
#include "addin/docprops_custom_face.h"

#include "addin/dispatch_rows.h"

namespace {

using F = CZm_DocProps_CustomFace;
using Text = std::u16string;
constexpr auto Method = DispatchAccess::Method;

// The published name and the member called come from one token, so they cannot drift apart:
// ZM_SET_TEXT(9, SetDocPropString) yields a row named "SetDocPropString" that calls
// Props().SetDocPropString with two texts and returns nothing.
#define ZM_SET_TEXT(id, Name)                                                                                     \
    {id, u## #Name, Method, [](F& f, DispatchCall& c) { f.Props().Name(c.Arg<Text>(0), c.Arg<Text>(1)); },       \
     {u"strPropName", u"strPropValue"}}

const DispatchRow<F> kRows[] = {
    {1, u"SetDoc", Method, [](F& f, DispatchCall& c) { f.Props().SetDoc(c.ObjectArg<zm::host::IHostDocument>(0)); },
     {u"objDoc"}},
    {2, u"SetDocProp", Method,
     [](F& f, DispatchCall& c) { c.Return(Variant(f.Props().SetDocProp(c.Arg<Text>(0), c.Arg<Variant>(1)))); },
     {u"strPropName", u"varPropValue"}, VT_BOOL},
    {3, u"GetDocProp", Method, [](F& f, DispatchCall& c) { c.Return(f.Props().GetDocProp(c.Arg<Text>(0))); },
     {u"strPropName"}},
    ZM_ROW_ASK1(4, GetDocPropInteger, Text, u"strPropName", std::int16_t, self.Props()),
    ZM_ROW_ASK1(5, GetDocPropString, Text, u"strPropName", Text, self.Props()),
    ZM_ROW_ASK1(6, GetDocPropPasswordString, Text, u"strPropName", Text, self.Props()),
    ZM_ROW_ASK1(7, GetDocPropNumberString, Text, u"strPropName", Text, self.Props()),
    {8, u"GetDocPropDate", Method,
     [](F& f, DispatchCall& c) { c.Return(Variant::Date(f.Props().GetDocPropDate(c.Arg<Text>(0)))); },
     {u"strPropName"}, VT_DATE},
    ZM_SET_TEXT(9, SetDocPropString),
    ZM_SET_TEXT(10, SetDocPropPasswordString),
    ZM_SET_TEXT(11, SetDocPropNumberString),
    {12, u"ResetDocProp", Method,
     [](F& f, DispatchCall& c) {
         // All five arguments must be present, even varLinkSource when nothing is linked, since At
         // rejects a missing marker. They are converted before ResetDocProp starts, so a bad one
         // leaves the property untouched. C++ does not fix the order of conversion, so with two
         // bad arguments either index may be reported.
         c.Return(Variant(f.Props().ResetDocProp(c.Arg<Text>(0), c.Arg<std::int32_t>(1), c.Arg<Variant>(2),
                                                 c.Arg<bool>(3), c.Arg<Variant>(4))));
     },
     {u"strPropName", u"ePropType", u"varPropValue", u"blnLinkToContent", u"varLinkSource"}, VT_I4},
    {13, u"DeleteIfExisting", Method,
     [](F& f, DispatchCall& c) { c.Return(f.Props().DeleteIfExisting(c.Arg<Text>(0))); }, {u"strPropName"}},
};

} // namespace

const DispatchTable<CZm_DocProps_CustomFace>& CZm_DocProps_CustomFace::DispatchMembers()
{
    static const DispatchTable<CZm_DocProps_CustomFace> table{
        {IID__CZm_DocProps_Custom, u"_CZm_DocProps_Custom", u"A document's custom properties"}, kRows};
    return table;
}
