/*
 * Builds the type library in memory from descriptions. The interface entries come from the
 * classes' own dispatch tables, so a changed table changes the published type with it, while the
 * coclass entries are written out by hand here. One shared library serves lookups by interface id,
 * and PrivateTypeInfo wraps a single type in a library of its own.
 */
#include "addin/ardelix_type_library.h"

#include "addin/CZmStamp.h"
#include "addin/docprops_builtin_face.h"
#include "addin/docprops_custom_face.h"
#include "addin/docprops_face.h"
#include "addin/font_face.h"
#include "addin/picture_files_face.h"
#include "addin/stamp_book_face.h"
#include "addin/stamp_book_user_face.h"
#include "addin/stamp_engine_face.h"
#include "addin/stamp_log_face.h"
#include "addin/stamp_names_face.h"

namespace {

// Describes a creatable class with one interface, flagged as its default; the caller must also
// list that interface's own description in the library.
TypeDescription CoClass(const CLSID& clsid, std::u16string name, std::u16string help, const IID& face)
{
    TypeDescription t{clsid, TKIND_COCLASS, std::move(name), std::move(help)};
    t.interfaces = {{face, IMPLTYPEFLAG_FDEFAULT}};
    return t;
}

} // namespace

TypeLibraryDescription DescribeArdelixTypeLibrary()
{
    TypeLibraryDescription lib;
    lib.guid = LIBID_Ardelix;
    lib.name = kArdelixTypeLibName;
    lib.help = kArdelixTypeLibHelp;
    lib.majorVersion = kArdelixTypeLibMajorVersion;
    lib.minorVersion = kArdelixTypeLibMinorVersion;
    lib.lcid = kArdelixTypeLibLocale;
    // The coclasses refer to their interfaces by id alone, so an interface dropped from the upper
    // entries would leave its coclass naming a type the library does not describe.
    lib.types = {
        CZmStamp::DispatchMembers().Describe(),
        StampBookFace::DispatchMembers().Describe(),
        StampEngineFace::DispatchMembers().Describe(),
        StampBookUserFace::DispatchMembers().Describe(),
        StampLogFace::DispatchMembers().Describe(),
        FontFace::DispatchMembers().Describe(),
        PictureFilesFace::DispatchMembers().Describe(),
        StampNamesFace::DispatchMembers().Describe(),
        StampNameFace::DispatchMembers().Describe(),
        CZm_DocPropsFace::DispatchMembers().Describe(),
        CZm_DocProps_BuiltinFace::DispatchMembers().Describe(),
        CZm_DocProps_CustomFace::DispatchMembers().Describe(),
        CoClass(CLSID_CZmStampBook, u"CZmStampBook", u"Zelmarc/Office Perlinde Stamp Book", _CZmStampBook::iid),
        CoClass(CLSID_CZmStampBookUser, u"CZmStampBookUser", u"Zelmarc/Office Perlinde User Settings",
                IID__CZmStampBookUser),
        CoClass(CLSID_CZmStampLog, u"CZmStampLog", u"Zelmarc/Office Perlinde Stamp Log", IID__CZmStampLog),
        CoClass(CLSID_CZm_DocProps, u"CZm_DocProps", u"Zelmarc/Office Perlinde Document Properties",
                IID__CZm_DocProps),
        CoClass(CLSID_CZm_DocProps_Builtin, u"CZm_DocProps_Builtin",
                u"Zelmarc/Office Perlinde Built-in Document Properties", IID__CZm_DocProps_Builtin),
        CoClass(CLSID_CZm_DocProps_Custom, u"CZm_DocProps_Custom", u"Zelmarc/Office Perlinde Custom Document Properties",
                IID__CZm_DocProps_Custom),
    };
    return lib;
}

ComPtr<ITypeLib> ArdelixTypeLib()
{
    // The function-local static is built once even when threads race to the first call; if
    // building throws, nothing is stored and the next call tries again.
    static const ComPtr<ITypeLib> lib = CreateTypeLib(DescribeArdelixTypeLibrary());
    return lib;
}

ComPtr<ITypeInfo> ArdelixTypeInfo(const GUID& iid)
{
    return TypeInfoOfGuid(ArdelixTypeLib().Get(), iid);
}

ComPtr<ITypeInfo> PrivateTypeInfo(TypeDescription type)
{
    TypeLibraryDescription d;
    d.guid = type.guid;
    d.name = type.name;
    // The id is copied out before the description is moved away, because the lookup below still
    // needs it. The one GUID names both the library and its only type.
    const GUID iid = type.guid;
    d.types.push_back(std::move(type));
    // Each call builds a new library, so a caller that asks repeatedly should hold on to the
    // result.
    return TypeInfoOfGuid(CreateTypeLib(std::move(d)).Get(), iid);
}
