// The presentation program's host operation object: stamps go to the top left corner
// of the current slide; there is no protection, row lock or version here.
#pragma once

#include "addin/hosts/CZmStampOpe.h"
#include "host/object_model/powerpoint/powerpoint_application.h"

class CZmStampOpePowerPoint final : public CZmStampOpe {
public:
    CZmStampOpePowerPoint() : CZmStampOpe(u"CZmStampOpePowerPoint") {}

    ComPtr<zm::host::IHostDocument> DocumentObject() override;
    std::u16string ActiveContentsName() override;
    std::u16string ActiveSheetName() override;
    std::u16string ActiveLocation() override;
    std::int16_t ActiveRow() override;
    void Setup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp) override;
    void Wrapup() override;
    void StampSelected(const std::u16string& strStampName) override;
    void Stamped() override;
    void SaveFile() override;
    bool IsProtected() override;
    bool Unprotect(const std::u16string& strPassword) override;
    void Protect(const std::u16string& strPassword) override;
    bool UnlockRow(std::int16_t nRow) override;
    std::int16_t LockRow() override;
    void VersionUpProtect(const std::u16string& strPassword) override;
    bool VersionUpUnprotect(const std::u16string& strPassword) override;
    void VersionUpSave(const std::u16string& strComment) override;
    ComPtr<zm::host::IShape> DoStamp(const std::u16string& strImagePath, const std::u16string& strStampKey) override;
    ComPtr<zm::host::IShape> DoStampNew(const std::u16string& strImagePath, const std::u16string& strStampKey) override;
    ComPtr<zm::host::IShape> DoStampOld(const std::u16string& strImagePath, const std::u16string& strStampKey) override;
    bool DoEraseStampShape(const std::u16string& strStampKey) override;
    bool DoEraseStampImage(const std::u16string& strStampKey) override;
    bool IsEnabledStampProtect() override;
    bool IsEnabledStampProtectRowLock() override;
    bool IsEnabledStampVersionUp() override;
    bool IsEnabledStampVersionUpProtect() override;
    bool IsEnabledStampInline() override;
    bool IsEnabledStampBehindText() override;
    bool IsEnabledStampPosition() override;
    bool IsEnabledbSmartTagStampAction() override;
    void SmartTagActionTargetSelect(const ComPtr<zm::host::IHostObject>& objTarget, bool bClearTarget) override;
    void StampActionTargetAfterClear(const ComPtr<zm::host::IHostObject>& objTarget) override;
    std::vector<std::int32_t> GetShapeIDs() override;
    ComPtr<zm::host::IShapeRange> GetSelectOneObject() override;
    bool IsReady() override;
    std::u16string HostApplicationName() override;
    bool Visible() override;

private:
    zm::host::powerpoint::IApplication& App(const char16_t* member);
    ComPtr<zm::host::powerpoint::IPresentation> Presentation(const char16_t* member);

    ComPtr<zm::host::powerpoint::IApplication> m_objPowerPointApp;
};
