/*
 * Exposes the shared form's three members to callers by name. The engine and the dialog are
 * wrapped in a new face at each read, with this face as owner, so that holding one of them also
 * keeps the add-in object and its form alive. The control is handed out as it is.
 */
#include "addin/shared_components_face.h"

#include "addin/CZmStamp.h"
#include "addin/common_dialog_face.h"
#include "addin/stamp_engine_face.h"

SharedComponentsFace::SharedComponentsFace(ComModule* module, ComPtr<CZmStamp> owner, frmSharedComponents& form)
    : DispatchedObject(module), m_owner(std::move(owner)), m_form(form)
{
}

// Defined here because releasing m_owner needs the complete CZmStamp, which the header only
// declares.
SharedComponentsFace::~SharedComponentsFace() = default;

namespace {

using F = SharedComponentsFace;
constexpr auto Get = DispatchAccess::Get;

constexpr char16_t kNoEngine[] =
    u"The shared form has no stamp engine: it is made when the add-in connects to a host.";

const DispatchRow<F> kRows[] = {
    {1, u"StampEngine", Get,
     [](F& f, DispatchCall& c) {
         // The engine can be missing, and there is nothing to wrap then, so the read raises an
         // error.
         CZmStampEngine* engine = f.Form().StampEngine();
         if (!engine)
             throw ComError(kErrObjectVariableNotSet, kNoEngine, u"frmSharedComponents.StampEngine");
         c.Return(Variant(ComPtr<IDispatch>::Attach(
             new StampEngineFace(f.ModuleOf(), ComPtr<IUnknown>(static_cast<_frmSharedComponents*>(&f)), *engine,
                                 f.Owner()))));
     },
     {}, VT_DISPATCH},
    {2, u"ImpreskCtl1", Get,
     [](F& f, DispatchCall& c) {
         // Unlike StampEngine, a missing control is no error: the caller gets a null object
         // reference.
         const ComPtr<IImpreskCtl>& ctl = f.Form().ImpreskCtl1();
         c.Return(Variant(ComPtr<IDispatch>(ctl ? static_cast<IDispatch*>(ctl.Get()) : nullptr)));
     },
     {}, VT_DISPATCH},
    {3, u"CommonDialog1", Get,
     [](F& f, DispatchCall& c) {
         c.Return(Variant(ComPtr<IDispatch>::Attach(new CommonDialogFace(
             f.ModuleOf(), ComPtr<IUnknown>(static_cast<_frmSharedComponents*>(&f)), f.Form().CommonDialog1()))));
     },
     {}, VT_DISPATCH},
};

} // namespace

const DispatchTable<SharedComponentsFace>& SharedComponentsFace::DispatchMembers()
{
    static const DispatchTable<SharedComponentsFace> table{
        {IID__frmSharedComponents, u"frmSharedComponents", u"共通コンポーネント"}, kRows};
    return table;
}

ComPtr<ITypeInfo> SharedComponentsFace::DispatchTypeInfo()
{
    // Built at the first call and shared by all instances afterwards; it is derived from the same
    // table that serves the calls, so the two agree.
    static const ComPtr<ITypeInfo> info = PrivateTypeInfo(DispatchMembers().Describe());
    return info;
}
