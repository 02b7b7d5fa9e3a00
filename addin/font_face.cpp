/*
 * Publishes a stamp font to callers by name, each row forwarding to the CZm_Font that the face
 * refers to but does not own. Fonts come in as IFont and go out as IDispatch.
 */
#include "addin/font_face.h"

#include "addin/common_dialog_face.h"

namespace {

constexpr auto Get = DispatchAccess::Get;
constexpr auto Let = DispatchAccess::Let;
constexpr auto Method = DispatchAccess::Method;

// Two rows share identifier 1, and the call's access flags decide between them. The let names no
// parameters because its value, at index 0, is counted separately.
const DispatchRow<FontFace> kRows[] = {
    {1, u"Font", Let, [](FontFace& f, DispatchCall& c) { f.Font().Font(c.Arg<ComPtr<IFont>>(0)); }},
    {1, u"Font", Get, [](FontFace& f, DispatchCall& c) { c.Return(FontVariant(f.Font().Font())); }, {}, VT_DISPATCH},
    {2, u"InitFont", Method,
     [](FontFace& f, DispatchCall& c) {
         // Seven arguments fill the row's params array completely; an eighth would need a larger
         // array in DispatchRow.
         f.Font().InitFont(c.Arg<std::int16_t>(0), c.Arg<std::u16string>(1), c.Arg<CY>(2), c.Arg<bool>(3),
                           c.Arg<bool>(4), c.Arg<bool>(5), c.Arg<bool>(6));
     },
     {u"nCharSet", u"strFaceName", u"curFontSize", u"bFontBold", u"bFontItalic", u"bFontUnderline",
      u"bFontStrikethrough"}},
    {3, u"SetFaceName", Method, [](FontFace& f, DispatchCall& c) { f.Font().SetFaceName(c.Arg<std::u16string>(0)); },
     {u"strFaceName"}},
    {4, u"IsEqual", Method,
     [](FontFace& f, DispatchCall& c) { c.Return(Variant(f.Font().IsEqual(c.Arg<ComPtr<IFont>>(0)))); }, {u"fntFont"},
     VT_BOOL},
    // The dialog: the shared form's CommonDialog1; the colour goes back to the caller's variable.
    {5, u"ShowFontDialog", Method,
     [](FontFace& f, DispatchCall& c) {
         // The dialog and the colour are both resolved before anything is shown, so a bad argument
         // ends the call without a dialog.
         zm::ui::CommonDialog& dialog = FaceArg<CommonDialogFace>(c, 0).Dialog();
         std::int32_t color = c.Arg<std::int32_t>(1);
         const bool chosen = f.Font().ShowFontDialog(dialog, color);
         // The colour is written back whether or not a font was chosen, but not if ShowFontDialog
         // throws.
         c.Write(1, Variant(color));
         c.Return(Variant(chosen));
     },
     {u"objCommonDialog", u"nFontColor"}, VT_BOOL},
    {6, u"Load", Method, [](FontFace& f, DispatchCall& c) { f.Font().Load(c.Arg<std::u16string>(0)); }, {u"strStream"}},
    {7, u"SaveStream", Method, [](FontFace& f, DispatchCall& c) { c.Return(Variant(f.Font().SaveStream())); }, {},
     VT_BSTR},
};

} // namespace

const DispatchTable<FontFace>& FontFace::DispatchMembers()
{
    static const DispatchTable<FontFace> table{{IID__CZm_Font, u"_CZm_Font", u"A stamp font"}, kRows};
    return table;
}
