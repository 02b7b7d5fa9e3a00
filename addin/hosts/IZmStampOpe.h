// The host operation object: everything the add-in does to a document goes through
// it, one class per host (CZmStampOpeWord, CZmStampOpeExcel, CZmStampOpePowerPoint).
// Callers reach it by member name, so every host has every member; a member a host
// lacks raises the missing-member automation error (ComError::MissingMember), as a
// call by that name would. Members are declared in the order of the member set.
//
// Errors: members that read host objects pass host failures on as ComError; the
// ones documented as absorbing them (Unprotect, Protect in the word processor,
// VersionUpUnprotect, SaveFile, GetShapeID, GetSelectOneObject) answer False, -1 or
// none instead.
#pragma once

#include "host/object_model/document_properties.h"
#include "host/object_model/host_application.h"
#include "host/object_model/host_document.h"
#include "host/object_model/shape.h"
#include "host/object_model/shape_range.h"

#include <cstdint>
#include <string>
#include <vector>

class IZmStampOpeSite;

class IZmStampOpe {
public:
    virtual ~IZmStampOpe() = default;

    // The active document (Document, Workbook or Presentation); none when no
    // document is open.
    virtual ComPtr<zm::host::IHostDocument> DocumentObject() = 0;
    virtual std::u16string DocumentPath() = 0;
    virtual std::u16string DocumentName() = 0;
    virtual ComPtr<zm::host::IDocumentProperties> BuiltinDocumentProperties() = 0;
    virtual ComPtr<zm::host::IDocumentProperties> CustomDocumentProperties() = 0;
    // Where the user works: the document name; in the spreadsheet "Sheet.Book".
    virtual std::u16string ActiveContentsName() = 0;
    virtual std::u16string ActiveSheetName() = 0;
    virtual std::u16string ActiveDocumentName() = 0;
    // "row.column" of the active cell in the spreadsheet, "." elsewhere.
    virtual std::u16string ActiveLocation() = 0;
    // The active cell's row in the spreadsheet, 0 elsewhere. A row above 32767
    // raises the overflow error (row-lock records hold 16-bit rows).
    virtual std::int16_t ActiveRow() = 0;

    // Keeps the host application and the add-in object (not owned; it outlives
    // this object). Raises kErrInvalidCall when the application is not of the
    // class's host.
    virtual void Setup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp) = 0;
    virtual void Wrapup() = 0;
    virtual void StampSelected(const std::u16string& strStampName) = 0;
    virtual void Stamped() = 0;
    // Saves the document where the host saves after an approval record; never raises.
    virtual void SaveFile() = 0;

    virtual bool IsProtected() = 0;
    virtual bool Unprotect(const std::u16string& strPassword) = 0;
    virtual void Protect(const std::u16string& strPassword) = 0;
    // Spreadsheet row locks; the other hosts answer False and 0.
    virtual bool UnlockRow(std::int16_t nRow) = 0;
    virtual std::int16_t LockRow() = 0;

    // Word processor versions; the other hosts do nothing (VersionUpUnprotect False).
    virtual void VersionUpProtect(const std::u16string& strPassword) = 0;
    virtual bool VersionUpUnprotect(const std::u16string& strPassword) = 0;
    virtual void VersionUpSave(const std::u16string& strComment) = 0;

    // Places the picture file with the stamp key as its alternative text and answers
    // what the host gave back: a shape, an inline shape or a shape range of one.
    virtual ComPtr<zm::host::IShape> DoStamp(const std::u16string& strImagePath, const std::u16string& strStampKey) = 0;
    // Spreadsheet only.
    virtual ComPtr<zm::host::IShape> DoStampNew(const std::u16string& strImagePath, const std::u16string& strStampKey) = 0;
    virtual ComPtr<zm::host::IShape> DoStampOld(const std::u16string& strImagePath, const std::u16string& strStampKey) = 0;
    virtual bool DoEraseStampShape(const std::u16string& strStampKey) = 0;
    // Word processor and presentation only.
    virtual bool DoEraseStampImage(const std::u16string& strStampKey) = 0;

    // The host's capabilities; the dialogs enable their options by them.
    virtual bool IsEnabledStampProtect() = 0;
    virtual bool IsEnabledStampProtectRowLock() = 0;
    virtual bool IsEnabledStampVersionUp() = 0;
    virtual bool IsEnabledStampVersionUpProtect() = 0;
    virtual bool IsEnabledStampInline() = 0;
    virtual bool IsEnabledStampBehindText() = 0;
    virtual bool IsEnabledStampPosition() = 0;
    virtual bool IsEnabledbSmartTagStampAction() = 0;

    // Smart-tag stamping: the target is the recognised text (a word-processor or
    // spreadsheet Range).
    virtual void SmartTagActionTargetSelect(const ComPtr<zm::host::IHostObject>& objTarget, bool bClearTarget) = 0;
    virtual void StampActionTargetAfterClear(const ComPtr<zm::host::IHostObject>& objTarget) = 0;

    // The ids of every shape of the document, -2 for a shape without one, and a
    // closing 0 (so one element more than there are shapes).
    virtual std::vector<std::int32_t> GetShapeIDs() = 0;
    // The selection's single shape when it has an id; none otherwise.
    virtual ComPtr<zm::host::IShapeRange> GetSelectOneObject() = 0;
    // The shape's id; -1 when it has none or it cannot be read.
    virtual std::int32_t GetShapeID(const ComPtr<zm::host::IShape>& objShape) = 0;

    virtual bool IsReady() = 0;
    virtual bool ReadOnly() = 0;
    // "Word", "Excel" or "PowerPoint".
    virtual std::u16string HostApplicationName() = 0;
    virtual bool Visible() = 0;
};
