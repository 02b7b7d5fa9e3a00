// The user's stamp book in memory: the listed stamps, the selected one, and
// every setting of the selected stamp. Only that stamp's settings are held:
// selecting another saves the current one to its data file and reads the
// next from its own. Drawing settings live in the book's stamp engine; the
// settings only the stamp action uses are the book's own. StampModify and
// StampIndexModify decide when the files are written.
#pragma once

#include "stampbook/CZmStampEngine.h"
#include "stampbook/CZmStampNames.h"
#include "stampbook/CZm_FileSystem.h"
#include "stampbook/IZmStampEngineSite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CZmStampBook {
public:
    using EngineFactory = std::function<std::unique_ptr<CZmStampEngine>()>;

    // The base stamp "*" with the default settings. makeEngine makes the
    // engine when it is first needed (by default one that creates its seal
    // control by class).
    explicit CZmStampBook(EngineFactory makeEngine = {});
    ~CZmStampBook();
    CZmStampBook(const CZmStampBook&) = delete;
    CZmStampBook& operator=(const CZmStampBook&) = delete;

    void Setup(IZmStampEngineSite* objZmStamp);
    // The per-user data folder, without a closing "\".
    std::u16string StampFolderPath();

    // Refusals give False and change nothing.
    bool NewStamp(const std::u16string& strNewStamp);
    bool CopyStamp(const std::u16string& strCopyStamp);
    // Only the selected stamp, passed by its label, can be removed.
    bool RemoveStamp(const std::u16string& strRemoveStamp);
    bool RenameStamp(const std::u16string& strRenameStamp);

    CZmStampEngine& StampEngine();
    // A label that is neither "*" nor listed selects nothing.
    void SelectStamp(const std::u16string& strStampName);
    const std::u16string& SelectStamp() const { return m_strSelectStamp; }
    CZmStampNames& StampNames();
    void StampIndexModify(bool bValue) { m_bStampIndexModify = bValue; }
    bool StampIndexModify() const { return m_bStampIndexModify; }
    void StampModify(bool bValue) { m_bStampModify = bValue; }
    bool StampModify() const { return m_bStampModify; }

    // The settings of the selected stamp. A let that changes the value sets
    // StampModify, except for the trust ID and the two transparency settings.
    void StampType(std::int16_t nValue);
    std::int16_t StampType();
    void StampCaptionText(const std::u16string& strValue);
    std::u16string StampCaptionText();
    std::u16string StampCaptionView();
    void StampDateText(const std::u16string& strValue);
    std::u16string StampDateText();
    std::u16string StampDateView();
    void StampNameText(const std::u16string& strValue);
    std::u16string StampNameText();
    std::u16string StampNameView();
    void StampCaptionFontAutoSize(bool bValue);
    bool StampCaptionFontAutoSize();
    void StampDateFontAutoSize(bool bValue);
    bool StampDateFontAutoSize();
    void StampNameFontAutoSize(bool bValue);
    bool StampNameFontAutoSize();
    // The font gets hand out copies: a change to one reaches the stamp only
    // through the let, which marks it changed.
    void StampCaptionFonts(std::int16_t nIndex, const ComPtr<IFont>& fntFont);
    ComPtr<IFont> StampCaptionFonts(std::int16_t nIndex);
    void StampDateFont(const ComPtr<IFont>& fntFont);
    ComPtr<IFont> StampDateFont();
    void StampNameFonts(std::int16_t nIndex, const ComPtr<IFont>& fntFont);
    ComPtr<IFont> StampNameFonts(std::int16_t nIndex);
    void StampWidth(std::int16_t nValue);
    std::int16_t StampWidth();
    void StampHeight(std::int16_t nValue);
    std::int16_t StampHeight();
    void StampColor(std::int32_t nValue);
    std::int32_t StampColor();
    void UserCertifyIcon(bool bValue);
    bool UserCertifyIcon();
    void FrameShape(std::int16_t nValue);
    std::int16_t FrameShape();
    void FrameWidth(std::int16_t nValue);
    std::int16_t FrameWidth();
    void StampPicture(bool bValue);
    bool StampPicture();
    void StampPictureFile(const std::u16string& strValue);
    std::u16string StampPictureFile();
    void StampProtect(bool bValue) { Let(m_bStampProtect, bValue); }
    bool StampProtect() const { return m_bStampProtect; }
    void StampProtectPassword(const std::u16string& strValue) { Let(m_strStampProtectPassword, strValue); }
    const std::u16string& StampProtectPassword() const { return m_strStampProtectPassword; }
    void StampProtectRowLock(bool bValue) { Let(m_bStampProtectRowLock, bValue); }
    bool StampProtectRowLock() const { return m_bStampProtectRowLock; }
    void StampVersionUp(bool bValue) { Let(m_bStampVersionUp, bValue); }
    bool StampVersionUp() const { return m_bStampVersionUp; }
    void StampVersionUpComment(const std::u16string& strValue) { Let(m_strStampVersionUpComment, strValue); }
    const std::u16string& StampVersionUpComment() const { return m_strStampVersionUpComment; }
    std::u16string StampVersionUpCommentView();
    void StampVersionUpProtect(bool bValue) { Let(m_bStampVersionUpProtect, bValue); }
    bool StampVersionUpProtect() const { return m_bStampVersionUpProtect; }
    void StampVersionUpProtectPassword(const std::u16string& strValue)
    {
        Let(m_strStampVersionUpProtectPassword, strValue);
    }
    const std::u16string& StampVersionUpProtectPassword() const { return m_strStampVersionUpProtectPassword; }
    void StampApproval(bool bValue) { Let(m_bStampApproval, bValue); }
    bool StampApproval() const { return m_bStampApproval; }
    void StampApprovalKey(const std::u16string& strValue) { Let(m_strStampApprovalKey, strValue); }
    const std::u16string& StampApprovalKey() const { return m_strStampApprovalKey; }
    void StampApprovalProgram(bool bValue) { Let(m_bStampApprovalProgram, bValue); }
    bool StampApprovalProgram() const { return m_bStampApprovalProgram; }
    void StampApprovalProgramName(const std::u16string& strValue) { Let(m_strStampApprovalProgramName, strValue); }
    const std::u16string& StampApprovalProgramName() const { return m_strStampApprovalProgramName; }
    void StampApprovalProgramParameter(const std::u16string& strValue)
    {
        Let(m_strStampApprovalProgramParameter, strValue);
    }
    const std::u16string& StampApprovalProgramParameter() const { return m_strStampApprovalProgramParameter; }
    void StampApprovalProgramWindowStyle(std::int16_t nValue) { Let(m_nStampApprovalProgramWindowStyle, nValue); }
    std::int16_t StampApprovalProgramWindowStyle() const { return m_nStampApprovalProgramWindowStyle; }
    void StampImageFormat(std::int32_t nValue);
    std::int32_t StampImageFormat();
    void AttachNote(bool bValue);
    bool AttachNote();
    void AttachNoteGroupName(const std::u16string& strValue);
    std::u16string AttachNoteGroupName();
    void AttachNotePersonalName(const std::u16string& strValue);
    std::u16string AttachNotePersonalName();
    void AttachNoteMemo(const std::u16string& strValue);
    std::u16string AttachNoteMemo();
    void AttachNoteFont(const ComPtr<IFont>& fntFont);
    ComPtr<IFont> AttachNoteFont();
    void AttachNoteColor(std::int32_t nValue);
    std::int32_t AttachNoteColor();
    void StampRotation(std::int16_t nValue) { Let(m_nStampRotation, nValue); }
    std::int16_t StampRotation() const { return m_nStampRotation; }
    void StampTrustID(const std::u16string& strValue) { m_strStampTrustID = strValue; }
    const std::u16string& StampTrustID() const { return m_strStampTrustID; }
    void StampTransparent(bool bValue) { m_bStampTransparent = bValue; }
    bool StampTransparent() const { return m_bStampTransparent; }
    void StampTransparentColor(std::int32_t nValue) { m_nStampTransparentColor = nValue; }
    std::int32_t StampTransparentColor() const { return m_nStampTransparentColor; }

    // The selected stamp's picture in StampImageFormat.
    void CreateStampImageFile(const std::u16string& strStampImageFile);

    // The book's files (CZmStampBook_Files.cpp). Each reports its own
    // failures through the error box.
    void SaveStampIndex();
    void LoadStampIndex();
    bool SaveStampData();
    void DoSaveStampData();
    bool LoadStampData();

private:
    template <typename T, typename U>
    void Let(T& field, const U& value)
    {
        if (field == value)
            return;
        field = value;
        m_bStampModify = true;
    }
    void LetFont(CZm_Font& target, const ComPtr<IFont>& fntFont);

    void InitStampProperty();
    bool AddStamp(const std::u16string& strStampName, bool bReset);
    std::u16string GetStampIndexFilePath();
    std::u16string GetStampDataFilePath();
    std::u16string GetStampDataFilePath(const std::u16string& strEntityName);
    CZm_FileSystem& FileSystem();
    void ReadStampDataLine(const std::u16string& strKey, const std::u16string& strValue);

    EngineFactory m_makeEngine;
    IZmStampEngineSite* m_objZmStamp = nullptr;
    std::unique_ptr<CZm_FileSystem> m_objFileSystem;
    std::unique_ptr<CZmStampNames> m_objStampNames;
    std::unique_ptr<CZmStampEngine> m_objStampEngine;
    std::u16string m_strSelectStamp;
    bool m_bStampIndexModify = false;
    bool m_bStampModify = false;
    // A file that is there but could not be read is never replaced: what it
    // holds would be lost. Cleared when the file is read or another is chosen.
    bool m_bStampIndexUnreadable = false;
    bool m_bStampDataUnreadable = false;
    // "@Stamp" values of the index that were read but not listed (a label in
    // use or "*", a full book): written back as read, so saving the index
    // never drops what the user did not remove.
    std::vector<std::u16string> m_unlistedIndexEntries;

    bool m_bStampProtect = false;
    std::u16string m_strStampProtectPassword;
    bool m_bStampProtectRowLock = false;
    bool m_bStampVersionUp = false;
    std::u16string m_strStampVersionUpComment;
    bool m_bStampVersionUpProtect = false;
    std::u16string m_strStampVersionUpProtectPassword;
    bool m_bStampApproval = true;
    std::u16string m_strStampApprovalKey;
    bool m_bStampApprovalProgram = false;
    std::u16string m_strStampApprovalProgramName;
    std::u16string m_strStampApprovalProgramParameter;
    std::int16_t m_nStampApprovalProgramWindowStyle = 1;
    std::int16_t m_nStampRotation = 0;
    std::u16string m_strStampTrustID;
    bool m_bStampTransparent = true;
    std::int32_t m_nStampTransparentColor = 0xFFFFFF;
};
