// IImpreskCtl: the seal control's dual interface, as the type library describes it. This is
// all a client of libImpresk.so ever includes of the control: the members in slot order
// (slots 7 to 86), their dispatch identifiers, the enumerations and the fixed identifiers of
// the classes. The add-in creates "Impresk.ImpreskCtl" through class activation and drives it
// through these slots; the four service methods also by DISPID.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/ole/ole_color.h"
#include "platform/ole/std_font.h"
#include "platform/ole/std_picture.h"

#include <cstdint>

// Identifiers fixed once for both deliverables.
// {2F9140EA-2B78-4784-9EB3-270656A69154}
constexpr IID IID_IImpreskCtl =
    MakeGuid(0x2F9140EA, 0x2B78, 0x4784, {0x9E, 0xB3, 0x27, 0x06, 0x56, 0xA6, 0x91, 0x54});
// {0D496349-03C5-4003-8319-01C132AE8D09}
constexpr CLSID CLSID_ImpreskCtl =
    MakeGuid(0x0D496349, 0x03C5, 0x4003, {0x83, 0x19, 0x01, 0xC1, 0x32, 0xAE, 0x8D, 0x09});
// {9DA53DEE-C674-41D4-AD0B-51348AF0BBFD}
constexpr CLSID CLSID_ImpreskPpg =
    MakeGuid(0x9DA53DEE, 0xC674, 0x41D4, {0xAD, 0x0B, 0x51, 0x34, 0x8A, 0xF0, 0xBB, 0xFD});
// {E3012153-9AD6-43C7-8AF3-ED217A39CEC9}
constexpr IID DIID__IImpreskCtlEvents =
    MakeGuid(0xE3012153, 0x9AD6, 0x43C7, {0x8A, 0xF3, 0xED, 0x21, 0x7A, 0x39, 0xCE, 0xC9});
// {4316D472-74D0-45BF-B065-9E4230391457}
constexpr GUID LIBID_IMPRESKLib =
    MakeGuid(0x4316D472, 0x74D0, 0x45BF, {0xB0, 0x65, 0x9E, 0x42, 0x30, 0x39, 0x14, 0x57});

// By COM convention the name without a number stands for the class in whatever version is
// installed, while the numbered name below asks for one version.
inline constexpr char16_t kImpreskCtlProgId[] = u"Impresk.ImpreskCtl";
inline constexpr char16_t kImpreskCtlProgIdVersioned[] = u"Impresk.ImpreskCtl.1";

// Enumerations of the type library. Plain enums over 32 bits: a value outside the list is
// stored as given and drawn as the drawing code's fall-through case.
enum ImpreskFrame : std::int32_t {
    // The values are written out because clients pass the bare number through the interface;
    // renumbering would change what an already built client asks for.
    imkFrameNull = 0,
    imkFrameRound = 1,
    imkFrameRoundRect = 2,
    imkFrameRect = 3,
};

// The values are a plain list, not bit flags: imkTypeCaption | imkTypeDate is 1 | 2 = 3, which is
// imkTypeName, whereas caption with date is 4. Combinations must be picked by name.
enum ImpreskType : std::int32_t {
    imkTypeNull = 0,
    imkTypeCaption = 1,
    imkTypeDate = 2,
    imkTypeName = 3,
    imkTypeCaptionDate = 4,
    imkTypeCaptionName = 5,
    imkTypeDateName = 6,
    imkTypeCaptionDateName = 7,
};

// The same value can give different results in the two output methods: imkDataWmf makes
// CreateStampDataFile write a metafile, but GetStampData answers it with a BMP, as it does every
// value other than imkDataPng.
enum ImpreskData : std::int32_t {
    imkDataBmp = 0,
    imkDataPng = 1,
    imkDataWmf = 2,   // an enhanced metafile; the type library keeps the old name
};

enum ImpreskPictureMode : std::int32_t {
    imkPictureClip = 0,
    imkPictureZoom = 1,
    imkPictureStretch = 2,
    imkPictureZoomIn = 3,
    imkPictureZoomOut = 4,
};

// Dispatch identifiers of the members; negative ones are the stock properties and AboutBox.
namespace ImpreskDispId {
// One identifier serves all accessors of a property, and the flags given to Invoke tell get, put
// and putref apart: -512 stands for slots 7, 8 and 9. The four negative numbers from here are the
// standard OLE ones, by which a container can recognise the property without knowing this control.
inline constexpr DISPID Font = -512;
inline constexpr DISPID ForeColor = -513;
inline constexpr DISPID BackColor = -501;
inline constexpr DISPID Caption = -518;
// The positive identifiers are the control's own and do not follow the slots: StampCaption is 14
// here but occupies slots 38 and 39. Neither number can be worked out from the other.
inline constexpr DISPID PropertyVersion = 1;   // _PropertyVersion
inline constexpr DISPID FrameShape = 2;
inline constexpr DISPID FrameCornerRoundRate = 3;
inline constexpr DISPID FrameWidth = 4;
inline constexpr DISPID StampType = 5;
inline constexpr DISPID StampName = 6;
inline constexpr DISPID StampDate = 7;
inline constexpr DISPID GetStampData = 8;
inline constexpr DISPID CreateStampDataFile = 9;
inline constexpr DISPID StampWidth = 10;
inline constexpr DISPID StampHeight = 11;
// 12 is not used.
inline constexpr DISPID StampCaptionFontAutoScale = 13;
inline constexpr DISPID StampCaption = 14;
inline constexpr DISPID StampDateFont = 15;
inline constexpr DISPID StampNameFont = 16;
inline constexpr DISPID StampDateFontAutoScale = 17;
inline constexpr DISPID StampNameFontAutoScale = 18;
inline constexpr DISPID DataText = 19;
inline constexpr DISPID WatermarkApplication = 20;
inline constexpr DISPID WatermarkTitle = 21;
inline constexpr DISPID WatermarkColor = 22;
inline constexpr DISPID Watermark = 23;
inline constexpr DISPID WatermarkText = 24;
inline constexpr DISPID WatermarkFont = 25;
inline constexpr DISPID BackgroundPicture = 26;
inline constexpr DISPID BackgroundPictureMode = 27;
// The second and third fonts alternate between caption and name, in the same order as slots 66 to
// 73. The date has no such extra fonts.
inline constexpr DISPID StampCaptionFont2 = 28;
inline constexpr DISPID StampNameFont2 = 29;
inline constexpr DISPID StampCaptionFont3 = 30;
inline constexpr DISPID StampNameFont3 = 31;
// These four are written in hexadecimal within the same number range as the decimal ones: 0x20 and
// 0x21 are 32 and 33, 0x29 and 0x2A are 41 and 42, and the corner pictures go on at 43. Convert
// before choosing a new identifier, or it may collide.
inline constexpr DISPID PrepareFonts = 0x20;
inline constexpr DISPID FetchFonts = 0x21;
inline constexpr DISPID GetUserDomainName = 0x29;
inline constexpr DISPID GetUserFullName = 0x2A;
inline constexpr DISPID LeftTopCornerPicture = 43;
inline constexpr DISPID LeftBottomCornerPicture = 44;
inline constexpr DISPID RightTopCornerPicture = 45;
inline constexpr DISPID RightBottomCornerPicture = 46;
inline constexpr DISPID AboutBox = -552;
} // namespace ImpreskDispId

// Dispatch identifiers of the events of _IImpreskCtlEvents (the stock mouse events).
namespace ImpreskEventDispId {
// Events belong to a separate interface that the client implements and the control calls, so these
// numbers are looked up apart from the member identifiers above. They are the standard OLE values,
// which is why the gap between -600 and -605 has to stay: the numbers between belong to other
// stock events.
inline constexpr DISPID Click = -600;
inline constexpr DISPID MouseDown = -605;
inline constexpr DISPID MouseMove = -606;
inline constexpr DISPID MouseUp = -607;
} // namespace ImpreskEventDispId

// Every member returns an HRESULT and sets its out-parameter on every path. Puts answer S_OK,
// or S_FALSE when a property-notification sink refused the change (the old value stays).
class IImpreskCtl : public IDispatch {
public:
    // Ties the identifier to the type, so that code knowing only the interface type can still name
    // it when asking an object for the interface.
    static constexpr IID iid = IID_IImpreskCtl;

    // Slots 0 to 2 belong to IUnknown and 3 to 6 to IDispatch, so the first own member is 7. The
    // order of declaration is the binary contract: a member inserted before put_Font would move it
    // from 8 to 9, and a client built earlier would call the wrong function. By COM rules a
    // published interface stays as it is, and an extension gets a new interface with its own
    // identifier.
    virtual HRESULT putref_Font(IFontDisp* pFont) = 0;                           // 7
    // Unlike putref_Font, which by Automation convention takes the very object passed, this leaves
    // the caller's font independent: changing it afterwards does not change the seal.
    virtual HRESULT put_Font(IFontDisp* pFont) = 0;                              // 8: stores a clone
    // By COM rules an interface pointer handed out this way carries a reference that the caller
    // must release; the same holds for the other font and picture getters.
    virtual HRESULT get_Font(IFontDisp** ppFont) = 0;                            // 9
    // An OLE_COLOR is not always plain RGB: with the high bit set, as in 0x80000005, it names a
    // system colour and has to be translated before drawing.
    virtual HRESULT put_ForeColor(OLE_COLOR clr) = 0;                            // 10
    virtual HRESULT get_ForeColor(OLE_COLOR* pclr) = 0;                          // 11
    virtual HRESULT put_BackColor(OLE_COLOR clr) = 0;                            // 12
    virtual HRESULT get_BackColor(OLE_COLOR* pclr) = 0;                          // 13
    // S_FALSE is a success code, so a test for failure alone does not notice that a sink refused
    // the change; a caller that must know compares the result with S_OK.
    virtual HRESULT put_Caption(const BSTR& strCaption) = 0;                     // 14
    virtual HRESULT get_Caption(BSTR* pstrCaption) = 0;                          // 15
    // The doubled underscore is the prefix get_ followed by the property name _PropertyVersion.
    // From this slot on the getter comes before the setter, the reverse of slots 7 to 15; evening
    // out the order would swap slots and break clients.
    virtual HRESULT get__PropertyVersion(std::int16_t* pVal) = 0;                // 16
    virtual HRESULT put__PropertyVersion(std::int16_t newVal) = 0;               // 17
    virtual HRESULT get_FrameShape(ImpreskFrame* pVal) = 0;                      // 18
    virtual HRESULT put_FrameShape(ImpreskFrame newVal) = 0;                     // 19
    virtual HRESULT get_FrameCornerRoundRate(std::int16_t* pVal) = 0;            // 20
    virtual HRESULT put_FrameCornerRoundRate(std::int16_t newVal) = 0;           // 21
    // Sizes cross the interface as float in the container's units, so fractions are allowed; slots
    // 32 to 35 use the same units for the width and height of the stamp.
    virtual HRESULT get_FrameWidth(float* pVal) = 0;                             // 22: container units
    virtual HRESULT put_FrameWidth(float newVal) = 0;                            // 23
    virtual HRESULT get_StampType(ImpreskType* pVal) = 0;                        // 24
    virtual HRESULT put_StampType(ImpreskType newVal) = 0;                       // 25
    virtual HRESULT get_StampName(BSTR* pVal) = 0;                               // 26
    virtual HRESULT put_StampName(const BSTR& newVal) = 0;                       // 27
    virtual HRESULT get_StampDate(BSTR* pVal) = 0;                               // 28
    virtual HRESULT put_StampDate(const BSTR& newVal) = 0;                       // 29
    // Byte array (VT_ARRAY | VT_UI1): the PNG bytes for imkDataPng, else the BMP file image.
    virtual HRESULT GetStampData(ImpreskData nStampDataFormat, Variant* pvStampData) = 0;       // 30
    // imkDataWmf writes an enhanced metafile, any other value the bytes of GetStampData.
    // Answers S_OK whatever happened: the caller checks that the file exists.
    virtual HRESULT CreateStampDataFile(ImpreskData nStampDataFormat, const BSTR& bstrFilePath) = 0; // 31
    virtual HRESULT get_StampWidth(float* pVal) = 0;                             // 32: container units
    virtual HRESULT put_StampWidth(float newVal) = 0;                            // 33
    virtual HRESULT get_StampHeight(float* pVal) = 0;                            // 34
    virtual HRESULT put_StampHeight(float newVal) = 0;                           // 35
    virtual HRESULT get_StampCaptionFontAutoScale(std::int32_t* pVal) = 0;       // 36
    virtual HRESULT put_StampCaptionFontAutoScale(std::int32_t newVal) = 0;      // 37
    virtual HRESULT get_StampCaption(BSTR* pVal) = 0;                            // 38
    virtual HRESULT put_StampCaption(const BSTR& newVal) = 0;                    // 39
    // This font and the others below have a putref and no cloning put; only Font offers both. A
    // caller that wants to keep its font separate has to pass a copy.
    virtual HRESULT get_StampDateFont(IFontDisp** pVal) = 0;                     // 40
    virtual HRESULT putref_StampDateFont(IFontDisp* newVal) = 0;                 // 41
    virtual HRESULT get_StampNameFont(IFontDisp** pVal) = 0;                     // 42
    virtual HRESULT putref_StampNameFont(IFontDisp* newVal) = 0;                 // 43
    virtual HRESULT get_StampDateFontAutoScale(std::int32_t* pVal) = 0;          // 44
    virtual HRESULT put_StampDateFontAutoScale(std::int32_t newVal) = 0;         // 45
    virtual HRESULT get_StampNameFontAutoScale(std::int32_t* pVal) = 0;          // 46
    virtual HRESULT put_StampNameFontAutoScale(std::int32_t newVal) = 0;         // 47
    virtual HRESULT get_DataText(BSTR* pVal) = 0;                                // 48
    virtual HRESULT put_DataText(const BSTR& newVal) = 0;                        // 49
    virtual HRESULT get_WatermarkApplication(BSTR* pVal) = 0;                    // 50
    virtual HRESULT put_WatermarkApplication(const BSTR& newVal) = 0;            // 51
    virtual HRESULT get_WatermarkTitle(BSTR* pVal) = 0;                          // 52
    virtual HRESULT put_WatermarkTitle(const BSTR& newVal) = 0;                  // 53
    virtual HRESULT get_WatermarkColor(OLE_COLOR* pVal) = 0;                     // 54
    // Passed as a 32-bit integer, like the AutoScale properties, and not as a 16-bit VARIANT_BOOL;
    // the width is part of the call's signature.
    virtual HRESULT put_WatermarkColor(OLE_COLOR newVal) = 0;                    // 55
    virtual HRESULT get_Watermark(std::int32_t* pVal) = 0;                       // 56
    virtual HRESULT put_Watermark(std::int32_t newVal) = 0;                      // 57
    virtual HRESULT get_WatermarkText(BSTR* pVal) = 0;                           // 58
    virtual HRESULT put_WatermarkText(const BSTR& newVal) = 0;                   // 59
    virtual HRESULT get_WatermarkFont(IFontDisp** pVal) = 0;                     // 60
    virtual HRESULT putref_WatermarkFont(IFontDisp* newVal) = 0;                 // 61
    virtual HRESULT get_BackgroundPicture(IPictureDisp** pVal) = 0;              // 62
    // Pictures too are set by reference only, here and for the four corners, so there is no put
    // form for a late-bound client to use.
    virtual HRESULT putref_BackgroundPicture(IPictureDisp* newVal) = 0;          // 63
    virtual HRESULT get_BackgroundPictureMode(ImpreskPictureMode* pVal) = 0;     // 64
    virtual HRESULT put_BackgroundPictureMode(ImpreskPictureMode newVal) = 0;    // 65
    virtual HRESULT get_StampCaptionFont2(IFontDisp** pVal) = 0;                 // 66
    virtual HRESULT putref_StampCaptionFont2(IFontDisp* newVal) = 0;             // 67
    virtual HRESULT get_StampNameFont2(IFontDisp** pVal) = 0;                    // 68
    virtual HRESULT putref_StampNameFont2(IFontDisp* newVal) = 0;                // 69
    virtual HRESULT get_StampCaptionFont3(IFontDisp** pVal) = 0;                 // 70
    virtual HRESULT putref_StampCaptionFont3(IFontDisp* newVal) = 0;             // 71
    virtual HRESULT get_StampNameFont3(IFontDisp** pVal) = 0;                    // 72
    virtual HRESULT putref_StampNameFont3(IFontDisp* newVal) = 0;                // 73
    // Call this before FetchFonts: it refills the face list and gives the number of records, which
    // the list limits to 32,767 so that it fits the 16-bit result.
    virtual HRESULT PrepareFonts(std::int16_t* pnFontsCount) = 0;                // 74
    // Reads one record of the list PrepareFonts filled, counted from 0: with a count of 120 the
    // valid indexes are 0 to 119. Only the character set and face name come back, not the weight
    // or italic flag the record also holds.
    virtual HRESULT FetchFonts(std::int16_t nIndex, std::int16_t* pnCharSet,
                               BSTR* pbstrFaceName) = 0;                         // 75
    virtual HRESULT GetUserDomainName(BSTR* pbstrUserDomainName) = 0;            // 76
    virtual HRESULT GetUserFullName(BSTR* pbstrUserFullName) = 0;                // 77
    // The corners run down the left side and then down the right: left top, left bottom, right
    // top, right bottom. Identifiers 43 to 46 keep the same order.
    virtual HRESULT get_LeftTopCornerPicture(IPictureDisp** pVal) = 0;           // 78
    virtual HRESULT putref_LeftTopCornerPicture(IPictureDisp* newVal) = 0;       // 79
    virtual HRESULT get_LeftBottomCornerPicture(IPictureDisp** pVal) = 0;        // 80
    virtual HRESULT putref_LeftBottomCornerPicture(IPictureDisp* newVal) = 0;    // 81
    virtual HRESULT get_RightTopCornerPicture(IPictureDisp** pVal) = 0;          // 82
    virtual HRESULT putref_RightTopCornerPicture(IPictureDisp* newVal) = 0;      // 83
    virtual HRESULT get_RightBottomCornerPicture(IPictureDisp** pVal) = 0;       // 84
    virtual HRESULT putref_RightBottomCornerPicture(IPictureDisp* newVal) = 0;   // 85
    virtual HRESULT AboutBox() = 0;                                              // 86

protected:
    // Protected, so deleting through an IImpreskCtl pointer does not compile; the object's life is
    // governed by AddRef and Release. Declaring it virtual here would add entries to the table of
    // slots.
    ~IImpreskCtl() = default;
};
