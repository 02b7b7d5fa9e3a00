// The user's own settings, those that belong to no stamp: confirmations,
// placement, the stamp log, toolbar behaviour, the editing rights, the
// additional information of approval stamps and the chosen network adapter;
// kept in the user settings file "#ZmStamp.USR" of the per-user data folder.
#pragma once

#include "stampbook/CZmStampPictureFiles.h"
#include "stampbook/CZm_FileSystem.h"

#include <cstdint>
#include <memory>
#include <string>

class CZmStampBookUser {
public:
    // The defaults; an error while setting them is shown in the error box.
    CZmStampBookUser();
    ~CZmStampBookUser();
    CZmStampBookUser(const CZmStampBookUser&) = delete;
    CZmStampBookUser& operator=(const CZmStampBookUser&) = delete;

    // The date-format list file of the per-user data folder (never written here).
    std::u16string DateFormatFilePath();
    void Modify(bool bValue) { m_bModify = bValue; }
    bool Modify() const { return m_bModify; }

    // Each let stores and sets Modify only when the value differs.
    void StampProtectConfirm(bool b) { Let(m_bStampProtectConfirm, b); }
    bool StampProtectConfirm() const { return m_bStampProtectConfirm; }
    void StampVersionUpConfirm(bool b) { Let(m_bStampVersionUpConfirm, b); }
    bool StampVersionUpConfirm() const { return m_bStampVersionUpConfirm; }
    void StampVersionUpProtectConfirm(bool b) { Let(m_bStampVersionUpProtectConfirm, b); }
    bool StampVersionUpProtectConfirm() const { return m_bStampVersionUpProtectConfirm; }
    void StampInline(bool b) { Let(m_bStampInline, b); }
    bool StampInline() const { return m_bStampInline; }
    void StampBehindText(bool b) { Let(m_bBehindText, b); }
    bool StampBehindText() const { return m_bBehindText; }
    void StampHorzPosition(std::int16_t n) { Let(m_nStampHorzPosition, n); }
    std::int16_t StampHorzPosition() const { return m_nStampHorzPosition; }
    void StampVertPosition(std::int16_t n) { Let(m_nStampVertPosition, n); }
    std::int16_t StampVertPosition() const { return m_nStampVertPosition; }
    void StampLog(bool b) { Let(m_bStampLog, b); }
    bool StampLog() const { return m_bStampLog; }
    void StampLogFolderPath(const std::u16string& s) { Let(m_strStampLogFolderPath, s); }
    const std::u16string& StampLogFolderPath() const { return m_strStampLogFolderPath; }
    void StampLogFilePrefix(const std::u16string& s) { Let(m_strStampLogFilePrefix, s); }
    const std::u16string& StampLogFilePrefix() const { return m_strStampLogFilePrefix; }
    void StampLogFileDateFormat(const std::u16string& s) { Let(m_strStampLogFileDateFormat, s); }
    const std::u16string& StampLogFileDateFormat() const { return m_strStampLogFileDateFormat; }
    void StampLogFileExt(const std::u16string& s) { Let(m_strStampLogFileExt, s); }
    const std::u16string& StampLogFileExt() const { return m_strStampLogFileExt; }
    void StampActionTargetClear(bool b) { Let(m_bStampActionTargetClear, b); }
    bool StampActionTargetClear() const { return m_bStampActionTargetClear; }
    void StampActionPropertyConfirm(bool b) { Let(m_bStampActionPropertyConfirm, b); }
    bool StampActionPropertyConfirm() const { return m_bStampActionPropertyConfirm; }
    void IgnoreErrorBuildToolbar(bool b) { Let(m_bIgnoreErrorBuildToolbar, b); }
    bool IgnoreErrorBuildToolbar() const { return m_bIgnoreErrorBuildToolbar; }
    void SkipBuildToolbar(bool b) { Let(m_bSkipBuildToolbar, b); }
    bool SkipBuildToolbar() const { return m_bSkipBuildToolbar; }
    void ReadOnlyCheck(bool b) { Let(m_bReadOnlyCheck, b); }
    bool ReadOnlyCheck() const { return m_bReadOnlyCheck; }
    void StampOutOfPos01(bool b) { Let(m_bStampOutOfPos01, b); }
    bool StampOutOfPos01() const { return m_bStampOutOfPos01; }

    // This month's stamp log file. Raises when the prefix, the formatted
    // date or the extension would make the name anything but one file name
    // in the log folder (a folder step or a way up).
    std::u16string StampLogFilePath();
    CZmStampPictureFiles& StampPictureFiles();

    // Set by the settings file alone.
    bool EditFlagUserOption() const { return m_bEditFlags[0]; }
    bool EditFlagUserOptionAddInfo() const { return m_bEditFlags[1]; }
    bool EditFlagSmartTag() const { return m_bEditFlags[2]; }
    bool EditFlagDesign() const { return m_bEditFlags[3]; }
    bool EditFlagDesignSlider() const { return m_bEditFlags[4]; }
    bool EditFlagDesignStampPicture() const { return m_bEditFlags[5]; }
    bool EditFlagSecurety() const { return m_bEditFlags[6]; }
    bool EditFlagStampOption() const { return m_bEditFlags[7]; }
    bool EditFlagStampName() const { return m_bEditFlags[8]; }
    bool EditFlagStampNameSelector() const { return m_bEditFlags[9]; }
    bool EditFlagTBStampButton() const { return m_bEditFlags[10]; }
    bool EditFlagTBDocPropButton() const { return m_bEditFlags[11]; }
    bool EditFlagTBStampInfoButton() const { return m_bEditFlags[12]; }
    bool EditFlagTBProtectButton() const { return m_bEditFlags[13]; }

    const std::u16string& DocPropAddInfoTypes() const { return m_strDocPropAddInfoTypes; }
    void DocPropAddInfoTypes(const std::u16string& s) { Let(m_strDocPropAddInfoTypes, s); }
    const std::u16string& NetworkAdapterName() const { return m_strNetworkAdapterName; }
    void NetworkAdapterName(const std::u16string& s) { Let(m_strNetworkAdapterName, s); }
    const std::u16string& NetworkAdapterMAC() const { return m_strNetworkAdapterMAC; }
    void NetworkAdapterMAC(const std::u16string& s) { Let(m_strNetworkAdapterMAC, s); }

    // Writes the settings file when a setting changed or this object has not
    // read or written it yet; never over a file that is there but could not
    // be read. Failures are shown in the error box.
    void Save();
    // Reads the settings file; a missing one is no error.
    void Load();

private:
    static constexpr int kEditFlagCount = 14;

    template <typename T, typename U>
    void Let(T& field, const U& value)
    {
        if (field == value)
            return;
        field = value;
        m_bModify = true;
    }
    std::u16string SettingsFilePath();
    CZm_FileSystem& FileSystem();
    void ReadLine(const std::u16string& strKey, const std::u16string& strValue);

    bool m_bModify = false;
    bool m_bFileTouched = false;   // this object has read or written the file
    bool m_bFileUnreadable = false;
    std::unique_ptr<CZm_FileSystem> m_objFileSystem;
    std::unique_ptr<CZmStampPictureFiles> m_objStampPictureFiles;

    bool m_bStampProtectConfirm = false;
    bool m_bStampVersionUpConfirm = false;
    bool m_bStampVersionUpProtectConfirm = false;
    bool m_bStampInline = true;
    bool m_bBehindText = false;
    std::int16_t m_nStampHorzPosition = 1;
    std::int16_t m_nStampVertPosition = 1;
    bool m_bStampLog = false;
    std::u16string m_strStampLogFolderPath;
    std::u16string m_strStampLogFilePrefix;
    std::u16string m_strStampLogFileDateFormat;
    std::u16string m_strStampLogFileExt;
    bool m_bStampActionTargetClear = false;
    bool m_bStampActionPropertyConfirm = false;
    bool m_bIgnoreErrorBuildToolbar = false;
    bool m_bSkipBuildToolbar = false;
    bool m_bReadOnlyCheck = false;
    bool m_bStampOutOfPos01 = false;
    bool m_bEditFlags[kEditFlagCount] = {true, true, true, true, true, true, true,
                                         true, true, true, true, true, true, true};
    std::u16string m_strDocPropAddInfoTypes;
    std::u16string m_strNetworkAdapterName;
    std::u16string m_strNetworkAdapterMAC;
};
