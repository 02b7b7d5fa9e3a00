/*
 * Holds the table behind PropertyMap(), one constant row per persisted property, and hands it out
 * as a read-only view. A row carries the name, the DISPID, the PropKind that fixes the stored
 * form, and the address of a page's CLSID. Row order is the persisted order, so moving or
 * inserting a row changes the sequence in which values are stored. Lookups need care with the two
 * extent rows, which share DISPID_UNKNOWN and differ only by name and kind.
 */
#include "control/impresk_property_map.h"

#include "control/IImpreskCtl.h"

#include "platform/activex/property_page.h"

namespace impresk {

namespace {

namespace D = ImpreskDispId;
using K = PropKind;

// Rows with this value have no page to edit them: the two extents, Caption and _PropertyVersion.
// Code that reads an entry's page must test for null before dereferencing it.
constexpr const CLSID* kNoPage = nullptr;
constexpr const CLSID* kOwnPage = &CLSID_ImpreskPpg;
// The page cannot be worked out from the kind: Int32 rows occur with this page as well as with
// kOwnPage, so each row names its own.
constexpr const CLSID* kFontPage = &CLSID_StockFontPage;
constexpr const CLSID* kColorPage = &CLSID_StockColorPage;
constexpr const CLSID* kPicturePage = &CLSID_StockPicturePage;

// The frame entries name the font page, as the control always listed them.
const PropertyMapEntry kMap[] = {
    {u"_cx", DISPID_UNKNOWN, K::ExtentCx, kNoPage},
    {u"_cy", DISPID_UNKNOWN, K::ExtentCy, kNoPage},
    {u"Caption", D::Caption, K::String, kNoPage},
    {u"Font", D::Font, K::Font, kFontPage},
    {u"ForeColor", D::ForeColor, K::Color, kColorPage},
    {u"BackColor", D::BackColor, K::Color, kColorPage},
    {u"_PropertyVersion", D::PropertyVersion, K::Int16, kNoPage},
    {u"FrameShape", D::FrameShape, K::Int32, kFontPage},
    {u"FrameCornerRoundRate", D::FrameCornerRoundRate, K::Int16, kFontPage},
    {u"FrameWidth", D::FrameWidth, K::Float, kFontPage},
    {u"StampType", D::StampType, K::Int32, kOwnPage},
    {u"StampName", D::StampName, K::String, kOwnPage},
    {u"StampDate", D::StampDate, K::String, kOwnPage},
    {u"StampWidth", D::StampWidth, K::Float, kOwnPage},
    {u"StampHeight", D::StampHeight, K::Float, kOwnPage},
    {u"StampCaptionFontAutoScale", D::StampCaptionFontAutoScale, K::Int32, kOwnPage},
    {u"StampCaption", D::StampCaption, K::String, kOwnPage},
    {u"StampDateFont", D::StampDateFont, K::Font, kFontPage},
    {u"StampNameFont", D::StampNameFont, K::Font, kFontPage},
    {u"StampDateFontAutoScale", D::StampDateFontAutoScale, K::Int32, kOwnPage},
    {u"StampNameFontAutoScale", D::StampNameFontAutoScale, K::Int32, kOwnPage},
    {u"DataText", D::DataText, K::String, kOwnPage},
    {u"WatermarkApplication", D::WatermarkApplication, K::String, kOwnPage},
    {u"WatermarkTitle", D::WatermarkTitle, K::String, kOwnPage},
    {u"WatermarkColor", D::WatermarkColor, K::Color, kColorPage},
    {u"Watermark", D::Watermark, K::Int32, kOwnPage},
    {u"WatermarkText", D::WatermarkText, K::String, kOwnPage},
    {u"WatermarkFont", D::WatermarkFont, K::Font, kFontPage},
    {u"BackgroundPicture", D::BackgroundPicture, K::Picture, kPicturePage},
    {u"BackgroundPictureMode", D::BackgroundPictureMode, K::Int32, kOwnPage},
    {u"StampCaptionFont2", D::StampCaptionFont2, K::Font, kFontPage},
    {u"StampNameFont2", D::StampNameFont2, K::Font, kFontPage},
    {u"StampCaptionFont3", D::StampCaptionFont3, K::Font, kFontPage},
    {u"StampNameFont3", D::StampNameFont3, K::Font, kFontPage},
    {u"LeftTopCornerPicture", D::LeftTopCornerPicture, K::Picture, kPicturePage},
    {u"LeftBottomCornerPicture", D::LeftBottomCornerPicture, K::Picture, kPicturePage},
    {u"RightTopCornerPicture", D::RightTopCornerPicture, K::Picture, kPicturePage},
    {u"RightBottomCornerPicture", D::RightBottomCornerPicture, K::Picture, kPicturePage},
};

} // namespace

// The view refers to a static array, so it stays valid after the call and copies nothing; its
// length follows the number of rows.
std::span<const PropertyMapEntry> PropertyMap() { return kMap; }

} // namespace impresk
