// Tab 0 "デザイン" of the stamp property window and its live preview.
#include "dialogs/frmPropertyStamp.h"

#include "stampbook/CZmStampDateList.h"

#include <vector>

using namespace zm::forms;

ComboBox* frmPropertyStamp::cmboxFontNames(int index)
{
    switch (index) {
    case 100: return &cmboxFontNames100;
    case 101: return &cmboxFontNames101;
    case 102: return &cmboxFontNames102;
    case 200: return &cmboxFontNames200;
    case 300: return &cmboxFontNames300;
    case 301: return &cmboxFontNames301;
    case 302: return &cmboxFontNames302;
    default: return nullptr;
    }
}

ComboBox* frmPropertyStamp::cmboxFontSizes(int index)
{
    switch (index) {
    case 100: return &cmboxFontSizes100;
    case 101: return &cmboxFontSizes101;
    case 102: return &cmboxFontSizes102;
    case 200: return &cmboxFontSizes200;
    case 300: return &cmboxFontSizes300;
    case 301: return &cmboxFontSizes301;
    case 302: return &cmboxFontSizes302;
    default: return nullptr;
    }
}

CommandButton* frmPropertyStamp::cmdFont(int index)
{
    switch (index) {
    case 100: return &cmdFont100;
    case 101: return &cmdFont101;
    case 102: return &cmdFont102;
    case 200: return &cmdFont200;
    case 300: return &cmdFont300;
    case 301: return &cmdFont301;
    case 302: return &cmdFont302;
    default: return nullptr;
    }
}

ComboBox* frmPropertyStamp::cmboxStampColorValue(int index)
{
    switch (index) {
    case 0: return &cmboxStampColorValue0;
    case 1: return &cmboxStampColorValue1;
    case 2: return &cmboxStampColorValue2;
    default: return nullptr;
    }
}

// A first placing of tab 0's controls, for the design tab's work to replace: they sit inside
// tabProperty (11160 x 6780 twips; the pages' room runs from (120, 420) to (11040, 6660)).
// The date lists start with the built-in patterns, which the frame's date-format file
// reading and IsStampDateItem build on.
void frmPropertyStamp::DesignDesignPage()
{
    std::vector<Control*> page = {&fraStampText, &chkStampCaption, &txtStampCaption, &chkStampCaptionFontAutoSize,
                                  &chkStampDate, &cmboxStampDate, &chkStampDateFontAutoSize, &chkStampName,
                                  &txtStampName, &chkStampNameFontAutoSize, &fraQuoteItem, &cmboxQuoteItem,
                                  &cmboxNowParamFormat, &txtQuoteView, &cmdAddQuoteItemCaption, &cmdAddQuoteItemName,
                                  &chkUserCertifyIcon, &imgLocalUser, &imgGlobalUser, &imgStamp, &sldWidth, &sldHeight,
                                  &lblStampUnit, &lblFrameShape, &cmboxFrameShape, &lblFrameWidth, &sldFrameWidth,
                                  &lblFrameWidthUnit, &lblStampColorValue, &cmboxStampColorValue0,
                                  &cmboxStampColorValue1, &cmboxStampColorValue2, &cmdStampColor, &chkStampPicture,
                                  &cmboxStampPictureFiles, &cmdStampPicture};
    for (int index : kFontIndexes) {
        page.push_back(cmboxFontNames(index));
        page.push_back(cmboxFontSizes(index));
        page.push_back(cmdFont(index));
    }
    int n = 0;
    for (Control* c : page) {
        c->Container(&tabProperty, 0);
        c->Move(240 + (n / 16) * 3600, 480 + (n % 16) * 380, 3360, 330);
        ++n;
    }
    for (ComboBox* list : {&cmboxStampDate, &cmboxNowParamFormat})
        for (const std::u16string& item : CZmStampDateList::BuiltInItems())
            list->AddItem(item);
}

void frmPropertyStamp::WireDesignPage() {}
void frmPropertyStamp::RefreshStampDesignPage() {}
void frmPropertyStamp::PreviewStamp() {}
void frmPropertyStamp::RefreshStampPictureFiles() {}
void frmPropertyStamp::RefreshStampColor() {}

CZm_Font& frmPropertyStamp::StampFontOfIndex(int index)
{
    switch (index) {
    case 101: return m_work.StampCaptionFonts[1];
    case 102: return m_work.StampCaptionFonts[2];
    case 200: return m_work.StampDateFont;
    case 300: return m_work.StampNameFonts[0];
    case 301: return m_work.StampNameFonts[1];
    case 302: return m_work.StampNameFonts[2];
    default: return m_work.StampCaptionFonts[0];
    }
}

bool frmPropertyStamp::TakeStampPictureFile() { return false; }
bool frmPropertyStamp::TakeStampColorValues() { return false; }
std::u16string frmPropertyStamp::QuoteItemToken() { return {}; }
void frmPropertyStamp::RefreshQuoteView() {}
void frmPropertyStamp::chkStampCaption_Click() {}
void frmPropertyStamp::chkStampDate_Click() {}
void frmPropertyStamp::chkStampName_Click() {}
void frmPropertyStamp::chkStampCaptionFontAutoSize_Click() {}
void frmPropertyStamp::chkStampDateFontAutoSize_Click() {}
void frmPropertyStamp::chkStampNameFontAutoSize_Click() {}
void frmPropertyStamp::chkStampPicture_Click() {}
void frmPropertyStamp::chkUserCertifyIcon_Click() {}
void frmPropertyStamp::txtStampCaption_Change() {}
void frmPropertyStamp::txtStampName_Change() {}
void frmPropertyStamp::cmboxStampDate_Change() {}
void frmPropertyStamp::cmboxFontNames_Click(int) {}
void frmPropertyStamp::cmboxFontSizes_Click(int) {}
void frmPropertyStamp::cmdFont_Click(int) {}
void frmPropertyStamp::sldWidth_Scroll() {}
void frmPropertyStamp::sldHeight_Scroll() {}
void frmPropertyStamp::sldFrameWidth_Scroll() {}
void frmPropertyStamp::cmboxFrameShape_Click() {}
void frmPropertyStamp::cmboxStampPictureFiles_Change() {}
void frmPropertyStamp::cmdStampPicture_Click() {}
void frmPropertyStamp::cmboxStampColorValue_Change(int) {}
void frmPropertyStamp::cmdStampColor_Click() {}
void frmPropertyStamp::cmboxQuoteItem_Click() {}
void frmPropertyStamp::cmboxNowParamFormat_Change() {}
void frmPropertyStamp::cmdAddQuoteItemCaption_Click() {}
void frmPropertyStamp::cmdAddQuoteItemName_Click() {}
