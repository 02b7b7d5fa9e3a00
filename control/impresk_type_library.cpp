/*
 * Builds a plain description of the type library in memory and passes it to CreateTypeLib, which
 * yields the ITypeLib. The dispatch interface starts from what ImpreskDispatch::Describe()
 * reports, and this code then lays help strings and getter parameter names over it. Events,
 * enumerations and the two classes are written out by hand here, so a change to those has to be
 * repeated in this code. No state is kept between calls: the description is made anew for each
 * one.
 */
#include "control/impresk_type_library.h"

#include "control/IImpreskCtl.h"
#include "control/impresk_dispatch.h"

namespace impresk {

namespace {

// The help string the library carries for each member of IImpreskCtl.
struct MemberHelp {
    // The key that joins a row to the described members. A row whose DISPID matches no member has
    // no effect.
    DISPID dispid;
    const char16_t* help;
};
// Row order carries no meaning, because the rows are searched by DISPID. Should two rows have the
// same DISPID, the later one wins, since the search does not stop at the first match.
constexpr MemberHelp kMemberHelp[] = {
    {ImpreskDispId::Font, u"Captionのフォント"},
    {ImpreskDispId::ForeColor, u"印影のカラー"},
    {ImpreskDispId::BackColor, u"印影の背景カラー（イメージデータ作成時有効）"},
    {ImpreskDispId::Caption, u"Caption文字列"},
    {ImpreskDispId::PropertyVersion, u"ﾌﾟﾛﾊﾟﾃｨ _PropertyVersion"},
    {ImpreskDispId::FrameShape, u"ハンコの枠形状"},
    {ImpreskDispId::FrameCornerRoundRate, u"ハンコ（角丸矩形枠）の丸み率（対ハンコサイズ）"},
    {ImpreskDispId::FrameWidth, u"ハンコの枠の幅"},
    {ImpreskDispId::StampType, u"ハンコのタイプ"},
    {ImpreskDispId::StampName, u"Name文字列"},
    {ImpreskDispId::StampDate, u"Date文字列"},
    {ImpreskDispId::GetStampData, u"印影イメージの取得"},
    {ImpreskDispId::CreateStampDataFile, u"印影イメージファイルの作成"},
    {ImpreskDispId::StampWidth, u"ハンコの横サイズ"},
    {ImpreskDispId::StampHeight, u"ハンコの縦サイス"},
    {ImpreskDispId::StampCaptionFontAutoScale, u"Caption文字フォントの自動スケール指定"},
    {ImpreskDispId::StampCaption, u"Caption文字列"},
    {ImpreskDispId::StampDateFont, u"Dateのフォント"},
    {ImpreskDispId::StampNameFont, u"Nameのフォント"},
    {ImpreskDispId::StampDateFontAutoScale, u"Date文字フォントの自動スケール指定"},
    {ImpreskDispId::StampNameFontAutoScale, u"Name文字フォントの自動スケール指定"},
    {ImpreskDispId::DataText, u"データテキスト"},
    {ImpreskDispId::WatermarkApplication, u"すかし文字のアプリケーション名"},
    {ImpreskDispId::WatermarkTitle, u"すかし文字のタイトル名"},
    {ImpreskDispId::WatermarkColor, u"すかし文字のカラー"},
    {ImpreskDispId::Watermark, u"すかし文字の指定"},
    {ImpreskDispId::WatermarkText, u"すかし文字のテキスト"},
    {ImpreskDispId::WatermarkFont, u"すかし文字のフォント"},
    {ImpreskDispId::BackgroundPicture, u"バックグランドピクチャ"},
    {ImpreskDispId::BackgroundPictureMode, u"バックグランドピクチャモード"},
    {ImpreskDispId::StampCaptionFont2, u"Captionのセカンドフォント"},
    {ImpreskDispId::StampNameFont2, u"Nameのセカンドフォント"},
    {ImpreskDispId::StampCaptionFont3, u"Captionのサードフォント"},
    {ImpreskDispId::StampNameFont3, u"Nameのサードフォント"},
    {ImpreskDispId::PrepareFonts, u"Local Method: PrepareFonts"},
    {ImpreskDispId::FetchFonts, u"Local Method: FetchFonts"},
    {ImpreskDispId::GetUserDomainName, u"Local Method: GetUserDomainName"},
    {ImpreskDispId::GetUserFullName, u"Local Method: GetUserFullName"},
    {ImpreskDispId::LeftTopCornerPicture, u"左上角ピクチャ"},
    {ImpreskDispId::LeftBottomCornerPicture, u"左下角ピクチャ"},
    {ImpreskDispId::RightTopCornerPicture, u"右上角ピクチャ"},
    {ImpreskDispId::RightBottomCornerPicture, u"右下角ピクチャ"},
    {ImpreskDispId::AboutBox, u"ﾒｿｯﾄﾞ AboutBox"},
};

// A get's one parameter: pVal, the stock properties' names of their own.
std::u16string GetParameterName(DISPID dispid)
{
    switch (dispid) {
    case ImpreskDispId::Font: return u"ppFont";
    case ImpreskDispId::ForeColor:
    case ImpreskDispId::BackColor: return u"pclr";
    case ImpreskDispId::Caption: return u"pstrCaption";
    default: return u"pVal";
    }
}

// Takes the members as the dispatch table describes them and fills in what a browser shows. A
// member without a row in kMemberHelp keeps the help it came with.
std::vector<TypeMemberDescription> ControlMembers()
{
    // A local vector, so the edits below do not reach the dispatch table itself.
    std::vector<TypeMemberDescription> members = ImpreskDispatch::Describe();
    for (TypeMemberDescription& m : members) {
        // The match is on DISPID alone and ignores the member's kind, so the get and put of one
        // property, which share a DISPID, receive the same text from a single row.
        for (const MemberHelp& h : kMemberHelp)
            if (h.dispid == m.dispid) m.help = h.help;
        // Replaces the whole parameter list for gets only; puts and methods keep the names from
        // Describe(). ForeColor's get, for example, ends with the single name pclr, and
        // StampName's with pVal.
        if (m.kind == INVOKE_PROPERTYGET) m.params = {GetParameterName(m.dispid)};
    }
    return members;
}

TypeDescription Enumeration(std::u16string name, std::vector<TypeConstantDescription> constants)
{
    // The GUID and the help text are not set, so an enumeration is told apart by its name and
    // constants only.
    TypeDescription t;
    t.kind = TKIND_ENUM;
    t.name = std::move(name);
    t.constants = std::move(constants);
    return t;
}

TypeDescription Events()
{
    // The three mouse events share this list, in the order their arguments are declared; Click
    // takes no arguments and is given no list.
    const std::vector<std::u16string> mouse{u"Button", u"Shift", u"x", u"y"};
    TypeDescription t{DIID__IImpreskCtlEvents, TKIND_DISPATCH, u"_IImpreskCtlEvents", u"_IImpreskCtlEvents Interface"};
    t.members = {{ImpreskEventDispId::Click, u"Click", INVOKE_FUNC},
                 {ImpreskEventDispId::MouseDown, u"MouseDown", INVOKE_FUNC, mouse},
                 {ImpreskEventDispId::MouseMove, u"MouseMove", INVOKE_FUNC, mouse},
                 {ImpreskEventDispId::MouseUp, u"MouseUp", INVOKE_FUNC, mouse}};
    return t;
}

} // namespace

// Fills the library's own attributes first, then appends the types in the order they will stand in
// lib.types: interface, events, four enumerations, two classes.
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
    // The members must be in place before the push below, which moves the description away and
    // leaves the local one unspecified.
    control.members = ControlMembers();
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
    // Both entries are defaults, but for opposite directions: the first is the interface the
    // control implements, the second, with FSOURCE, is the one it calls on its container to fire
    // events. Without FSOURCE the events would be described as an incoming interface.
    ctl.interfaces = {{IID_IImpreskCtl, IMPLTYPEFLAG_FDEFAULT},
                      {DIID__IImpreskCtlEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    lib.types.push_back(std::move(ctl));
    // The property page class is described by GUID, name and help alone; no interfaces are listed
    // for it.
    lib.types.push_back(TypeDescription{CLSID_ImpreskPpg, TKIND_COCLASS, u"ImpreskPpg", kImpreskPpgHelp});
    return lib;
}

// Each call runs the description and CreateTypeLib again, so a caller that needs the library often
// should hold on to the returned pointer.
ComPtr<ITypeLib> ImpreskTypeLib()
{
    return CreateTypeLib(DescribeTypeLibrary());
}

} // namespace impresk
