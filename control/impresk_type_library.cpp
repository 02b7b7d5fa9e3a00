#include "control/impresk_type_library.h"

#include "control/IImpreskCtl.h"
#include "control/impresk_dispatch.h"

namespace impresk {

namespace {

TypeDescription Enumeration(std::u16string name, std::vector<TypeConstantDescription> constants)
{
    TypeDescription t;
    t.kind = TKIND_ENUM;
    t.name = std::move(name);
    t.constants = std::move(constants);
    return t;
}

TypeDescription Events()
{
    const std::vector<std::u16string> mouse{u"Button", u"Shift", u"x", u"y"};
    TypeDescription t{DIID__IImpreskCtlEvents, TKIND_DISPATCH, u"_IImpreskCtlEvents", u"_IImpreskCtlEvents Interface"};
    t.members = {{ImpreskEventDispId::Click, u"Click", INVOKE_FUNC},
                 {ImpreskEventDispId::MouseDown, u"MouseDown", INVOKE_FUNC, mouse},
                 {ImpreskEventDispId::MouseMove, u"MouseMove", INVOKE_FUNC, mouse},
                 {ImpreskEventDispId::MouseUp, u"MouseUp", INVOKE_FUNC, mouse}};
    return t;
}

} // namespace

TypeLibraryDescription DescribeTypeLibrary()
{
    TypeLibraryDescription lib;
    lib.guid = LIBID_IMPRESKLib;
    lib.name = kTypeLibName;
    lib.help = kTypeLibHelp;
    lib.majorVersion = kTypeLibMajorVersion;
    lib.minorVersion = kTypeLibMinorVersion;
    lib.lcid = kTypeLibLocale;
    TypeDescription control{IID_IImpreskCtl, TKIND_DISPATCH, u"IImpreskCtl", u"IImpreskCtl Interface"};
    control.members = ImpreskDispatch::Describe();
    lib.types.push_back(std::move(control));
    lib.types.push_back(Events());
    lib.types.push_back(Enumeration(u"ImpreskFrame", {{u"imkFrameNull", imkFrameNull},
                                                      {u"imkFrameRound", imkFrameRound},
                                                      {u"imkFrameRoundRect", imkFrameRoundRect},
                                                      {u"imkFrameRect", imkFrameRect}}));
    lib.types.push_back(Enumeration(u"ImpreskType", {{u"imkTypeNull", imkTypeNull},
                                                     {u"imkTypeCaption", imkTypeCaption},
                                                     {u"imkTypeDate", imkTypeDate},
                                                     {u"imkTypeName", imkTypeName},
                                                     {u"imkTypeCaptionDate", imkTypeCaptionDate},
                                                     {u"imkTypeCaptionName", imkTypeCaptionName},
                                                     {u"imkTypeDateName", imkTypeDateName},
                                                     {u"imkTypeCaptionDateName", imkTypeCaptionDateName}}));
    lib.types.push_back(Enumeration(
        u"ImpreskData", {{u"imkDataBmp", imkDataBmp}, {u"imkDataPng", imkDataPng}, {u"imkDataWmf", imkDataWmf}}));
    lib.types.push_back(Enumeration(u"ImpreskPictureMode", {{u"imkPictureClip", imkPictureClip},
                                                            {u"imkPictureZoom", imkPictureZoom},
                                                            {u"imkPictureStretch", imkPictureStretch},
                                                            {u"imkPictureZoomIn", imkPictureZoomIn},
                                                            {u"imkPictureZoomOut", imkPictureZoomOut}}));
    TypeDescription ctl{CLSID_ImpreskCtl, TKIND_COCLASS, u"ImpreskCtl", kImpreskCtlHelp};
    ctl.interfaces = {{IID_IImpreskCtl, IMPLTYPEFLAG_FDEFAULT},
                      {DIID__IImpreskCtlEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    lib.types.push_back(std::move(ctl));
    lib.types.push_back(TypeDescription{CLSID_ImpreskPpg, TKIND_COCLASS, u"ImpreskPpg", kImpreskPpgHelp});
    return lib;
}

ComPtr<ITypeLib> ImpreskTypeLib()
{
    return CreateTypeLib(DescribeTypeLibrary());
}

} // namespace impresk
