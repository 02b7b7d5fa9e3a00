// The drawing settings of one stamp in the add-in's own terms (texts with
// placeholders, fonts as wrappers, sizes in HIMETRIC, the attached note), and
// the stamp picture made from them through a seal control of its own.
#pragma once

#include "stampbook/CZm_Font.h"
#include "stampbook/IZmStampEngineSite.h"

#include "control/IImpreskCtl.h"
#include "platform/com/com_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CZmStampEngine {
public:
    // Creates its seal control by class; a failure is shown in the error box
    // and the engine is used without a control.
    CZmStampEngine();
    // Draws through the given control (none: no control, as after a failed
    // creation).
    explicit CZmStampEngine(ComPtr<IImpreskCtl> objImpreskCtl);
    ~CZmStampEngine();
    CZmStampEngine(const CZmStampEngine&) = delete;
    CZmStampEngine& operator=(const CZmStampEngine&) = delete;

    // Keeps the add-in object and caches its user, computer and domain names.
    void Setup(IZmStampEngineSite* objZmStamp);
    // Every drawing setting to its default.
    void InitProp();
    const ComPtr<IImpreskCtl>& Impresk() const { return m_objImpreskCtl; }
    std::int16_t FontsNum() const { return kFontsNum; }

    void StampType(ImpreskType nType) { m_nStampType = nType; }
    ImpreskType StampType() const { return m_nStampType; }
    void StampCaptionText(const std::u16string& strText) { m_strStampCaptionText = strText; }
    const std::u16string& StampCaptionText() const { return m_strStampCaptionText; }
    void StampDateText(const std::u16string& strText) { m_strStampDateText = strText; }
    const std::u16string& StampDateText() const { return m_strStampDateText; }
    void StampNameText(const std::u16string& strText) { m_strStampNameText = strText; }
    const std::u16string& StampNameText() const { return m_strStampNameText; }
    // The texts as they are drawn; "" for a text the stamp type does not draw.
    std::u16string StampCaptionView();
    std::u16string StampDateView();
    std::u16string StampNameView();

    void StampCaptionFontAutoSize(bool bValue) { m_bStampCaptionFontAutoSize = bValue; }
    bool StampCaptionFontAutoSize() const { return m_bStampCaptionFontAutoSize; }
    void StampDateFontAutoScale(bool bValue) { m_bStampDateFontAutoScale = bValue; }
    bool StampDateFontAutoScale() const { return m_bStampDateFontAutoScale; }
    void StampNameFontAutoScale(bool bValue) { m_bStampNameFontAutoScale = bValue; }
    bool StampNameFontAutoScale() const { return m_bStampNameFontAutoScale; }

    // nIndex 0 to 2; 3 is an empty slot and raises, as any other index does.
    // The lets copy the font's values; the gets give the wrapper's own font.
    void StampCaptionFonts(std::int16_t nIndex, const ComPtr<IFont>& fntFont);
    ComPtr<IFont> StampCaptionFonts(std::int16_t nIndex) const;
    CZm_Font& StampCaptionFontsCool(std::int16_t nIndex) const;
    void StampDateFont(const ComPtr<IFont>& fntFont);
    ComPtr<IFont> StampDateFont();
    CZm_Font& StampDateFontObject();
    void StampNameFonts(std::int16_t nIndex, const ComPtr<IFont>& fntFont);
    ComPtr<IFont> StampNameFonts(std::int16_t nIndex) const;
    CZm_Font& StampNameFontsCool(std::int16_t nIndex) const;

    void StampWidth(std::int16_t nValue) { m_nStampWidth = nValue; }
    std::int16_t StampWidth() const { return m_nStampWidth; }
    void StampHeight(std::int16_t nValue) { m_nStampHeight = nValue; }
    std::int16_t StampHeight() const { return m_nStampHeight; }
    void ForeColor(std::int32_t nColor) { m_nForeColor = nColor; }
    std::int32_t ForeColor() const { return m_nForeColor; }
    std::int32_t BackColor() const { return m_nBackColor; }
    void FrameShape(ImpreskFrame nShape) { m_nFrameShape = nShape; }
    ImpreskFrame FrameShape() const { return m_nFrameShape; }
    void FrameWidth(std::int16_t nValue) { m_nFrameWidth = nValue; }
    std::int16_t FrameWidth() const { return m_nFrameWidth; }
    void StampPicture(bool bValue) { m_bStampPicture = bValue; }
    bool StampPicture() const { return m_bStampPicture; }
    void StampPictureFile(const std::u16string& strPath) { m_strStampPictureFile = strPath; }
    const std::u16string& StampPictureFile() const { return m_strStampPictureFile; }
    void StampImageFormat(ImpreskData nFormat) { m_nStampImageFormat = nFormat; }
    ImpreskData StampImageFormat() const { return m_nStampImageFormat; }

    void AttachNote(bool bValue) { m_bAttachNote = bValue; }
    bool AttachNote() const { return m_bAttachNote; }
    void AttachNoteGroupName(const std::u16string& strText) { m_strAttachNoteGroupName = strText; }
    const std::u16string& AttachNoteGroupName() const { return m_strAttachNoteGroupName; }
    void AttachNotePersonalName(const std::u16string& strText) { m_strAttachNotePersonalName = strText; }
    const std::u16string& AttachNotePersonalName() const { return m_strAttachNotePersonalName; }
    void AttachNoteMemo(const std::u16string& strText) { m_strAttachNoteMemo = strText; }
    const std::u16string& AttachNoteMemo() const { return m_strAttachNoteMemo; }
    void AttachNoteFont(const ComPtr<IFont>& fntFont);
    ComPtr<IFont> AttachNoteFont();
    CZm_Font& AttachNoteFontObject();
    void AttachNoteColor(std::int32_t nColor) { m_nAttachNoteColor = nColor; }
    std::int32_t AttachNoteColor() const { return m_nAttachNoteColor; }
    void UserCertifyIcon(bool bValue) { m_bUserCertifyIcon = bValue; }
    bool UserCertifyIcon() const { return m_bUserCertifyIcon; }

    // Sets every property of the control (but its two left corner pictures)
    // and has it write the picture in StampImageFormat to the path.
    void CreateStampImageFile(const std::u16string& strStampImagePath);

    // The corner icon ids for the raw texts: 0 for none, 101/102 for a local
    // account, 201/202 for a domain account.
    std::int16_t GetCaptionCertifyIconID(const std::u16string& strText) const;
    std::int16_t GetNameCertifyIconID(const std::u16string& strText) const;
    // The placeholders expanded.
    std::u16string ExpandStampText(const std::u16string& strText);

private:
    static constexpr std::int16_t kFontsNum = 3;
    using FontSlots = std::array<std::unique_ptr<CZm_Font>, kFontsNum + 1>;

    void Construct();
    static CZm_Font& Slot(const FontSlots& fonts, std::int16_t nIndex);
    IZmStampEngineSite& Site() const;

    IZmStampEngineSite* m_objZmStamp = nullptr;
    std::u16string m_strUserName;
    std::u16string m_strComputerName;
    std::u16string m_strDomainName;
    ComPtr<IImpreskCtl> m_objImpreskCtl;

    ImpreskType m_nStampType = imkTypeCaptionDateName;
    std::u16string m_strStampCaptionText;
    std::u16string m_strStampDateText;
    std::u16string m_strStampNameText;
    bool m_bStampCaptionFontAutoSize = true;
    bool m_bStampDateFontAutoScale = true;
    bool m_bStampNameFontAutoScale = true;
    FontSlots m_fntStampCaptionFonts;
    std::unique_ptr<CZm_Font> m_fntStampDateFont;
    FontSlots m_fntStampNameFonts;
    std::int16_t m_nStampWidth = 3000;
    std::int16_t m_nStampHeight = 3000;
    std::int32_t m_nForeColor = 0;
    std::int32_t m_nBackColor = 0;
    std::int32_t m_nForeColorDefault = 0;
    std::int32_t m_nBackColorDefault = 0;
    ImpreskFrame m_nFrameShape = imkFrameRound;
    std::int16_t m_nFrameCornerRoundRate = 20;
    std::int16_t m_nFrameWidth = 50;
    bool m_bStampPicture = false;
    std::u16string m_strStampPictureFile;
    ImpreskData m_nStampImageFormat = imkDataBmp;
    bool m_bAttachNote = false;
    std::u16string m_strAttachNoteGroupName;
    std::u16string m_strAttachNotePersonalName;
    std::u16string m_strAttachNoteMemo;
    std::unique_ptr<CZm_Font> m_fntAttachNoteFont;
    std::int32_t m_nAttachNoteColor = 0;
    std::int32_t m_nAttachNoteColorDefault = 0;
    bool m_bUserCertifyIcon = true;
};
