// The spreadsheet's host operation object: stamps are aligned in the active cell's
// merged area or a selected drawing object; the active worksheet is protected; row
// locks leave only the locked rows read-only.
#pragma once

#include "addin/hosts/CZmStampOpe.h"
#include "host/object_model/excel/excel_application.h"

class CZmStampOpeExcel final : public CZmStampOpe {
public:
    CZmStampOpeExcel() : CZmStampOpe(u"CZmStampOpeExcel") {}

    ComPtr<zm::host::IHostDocument> DocumentObject() override;
    std::u16string ActiveContentsName() override;
    std::u16string ActiveSheetName() override;
    std::u16string ActiveLocation() override;
    std::int16_t ActiveRow() override;
    void Setup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp) override;
    void SaveFile() override;
    bool IsProtected() override;
    bool Unprotect(const std::u16string& strPassword) override;
    void Protect(const std::u16string& strPassword) override;
    bool UnlockRow(std::int16_t nRow) override;
    std::int16_t LockRow() override;
    ComPtr<zm::host::IShape> DoStamp(const std::u16string& strImagePath, const std::u16string& strStampKey) override;
    ComPtr<zm::host::IShape> DoStampNew(const std::u16string& strImagePath, const std::u16string& strStampKey) override;
    ComPtr<zm::host::IShape> DoStampOld(const std::u16string& strImagePath, const std::u16string& strStampKey) override;
    bool DoEraseStampShape(const std::u16string& strStampKey) override;
    bool IsEnabledStampProtect() override;
    bool IsEnabledStampProtectRowLock() override;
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
    zm::host::excel::IApplication& App(const char16_t* member);
    ComPtr<zm::host::excel::IWorkbook> Book(const char16_t* member);
    ComPtr<zm::host::excel::IWorksheet> Sheet(const char16_t* member);
    // Sets the cells' protection flag through the selection, as the user would.
    void SelectAndLock(const ComPtr<zm::host::excel::IRange>& cells, bool locked, const char16_t* member);
    // Unprotects the active sheet with the row-lock password, runs the change and
    // protects it again; a change that fails half-way still gets its sheet protected.
    template <typename Change>
    void UnderRowLockPassword(const std::u16string& password, Change change);

    ComPtr<zm::host::excel::IApplication> m_objExcelApp;
};
