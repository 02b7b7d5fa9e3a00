/*
 * Ties names and dispatch ids to the members of the common dialog the face refers to, so a caller
 * by name can set properties, run a Show call and read the results. Each row reaches the dialog
 * through Dialog() and converts the argument or the answer.
 */
#include "addin/common_dialog_face.h"

#include "addin/dispatch_rows.h"

namespace {

using F = CommonDialogFace;
using Text = std::u16string;

// The flags and the colour are 32-bit values the dialog holds unsigned.
#define ZM_DIALOG_BITS(id, Name)                                                                              \
    {id, u## #Name, DispatchAccess::Let,                                                                      \
     [](F& f, DispatchCall& c) { f.Dialog().Name(static_cast<std::uint32_t>(c.Arg<std::int32_t>(0))); }},     \
    {id, u## #Name, DispatchAccess::Get,                                                                      \
     [](F& f, DispatchCall& c) { c.Return(Variant(static_cast<std::int32_t>(f.Dialog().Name()))); }, {}, VT_I4}

// A property has a Let and a Get row under one id. Flags and Color travel as signed 32-bit values
// with the same bits: 0x80000005 passes as -2147483643 in both directions.
const DispatchRow<F> kRows[] = {
    ZM_ROW_PROP(1, CancelError, bool, self.Dialog()),
    ZM_DIALOG_BITS(2, Flags),
    ZM_DIALOG_BITS(3, Color),
    ZM_ROW_PROP(4, FontName, Text, self.Dialog()),
    ZM_ROW_PROP(5, FontSize, float, self.Dialog()),
    ZM_ROW_PROP(6, FontBold, bool, self.Dialog()),
    ZM_ROW_PROP(7, FontItalic, bool, self.Dialog()),
    ZM_ROW_PROP(8, FontUnderline, bool, self.Dialog()),
    ZM_ROW_PROP(9, FontStrikethru, bool, self.Dialog()),
    ZM_ROW_PROP(10, FileName, Text, self.Dialog()),
    ZM_ROW_PROP(11, Filter, Text, self.Dialog()),
    ZM_ROW_PROP(12, FilterIndex, std::int16_t, self.Dialog()),
    ZM_ROW_PROP(13, DialogTitle, Text, self.Dialog()),
    ZM_ROW_DO(14, ShowColor, self.Dialog()),
    ZM_ROW_DO(15, ShowFont, self.Dialog()),
    ZM_ROW_DO(16, ShowOpen, self.Dialog()),
};

} // namespace

const DispatchTable<CommonDialogFace>& CommonDialogFace::DispatchMembers()
{
    // Built on the first call and shared by all faces, so the rows must hold no state of a single
    // dialog.
    static const DispatchTable<CommonDialogFace> table{
        {IID__CommonDialog, u"CommonDialog", u"The shared form's common dialog"}, kRows};
    return table;
}

ComPtr<ITypeInfo> CommonDialogFace::DispatchTypeInfo()
{
    // Made from the same table that serves the calls, so a row added above needs no second entry
    // here.
    static const ComPtr<ITypeInfo> info = PrivateTypeInfo(DispatchMembers().Describe());
    return info;
}
