// The word processor's host operation object: stamps go inline at the selection or
// float anchored to it; the whole document is protected; versions are saved.
#pragma once

#include "addin/hosts/CZmStampOpe.h"
#include "host/object_model/word/word_application.h"

// Overrides the members for which the word processor has behaviour of its own. Those not listed,
// such as the row locks, Wrapup and GetShapeID, keep what CZmStampOpe does.
class CZmStampOpeWord final : public CZmStampOpe {
public:
    CZmStampOpeWord() : CZmStampOpe(u"CZmStampOpeWord") {}

    ComPtr<zm::host::IHostDocument> DocumentObject() override;
    std::u16string ActiveContentsName() override;
    void Setup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp) override;
    void SaveFile() override;
    bool IsProtected() override;
    // The answer tells whether a protection was really removed, so a caller can decide by it
    // whether Protect has to follow.
    bool Unprotect(const std::u16string& strPassword) override;
    void Protect(const std::u16string& strPassword) override;
    void VersionUpProtect(const std::u16string& strPassword) override;
    bool VersionUpUnprotect(const std::u16string& strPassword) override;
    void VersionUpSave(const std::u16string& strComment) override;
    // Leaves the selection on a floating stamp, so a caller that needs the user's old selection
    // must keep it beforehand.
    ComPtr<zm::host::IShape> DoStamp(const std::u16string& strImagePath, const std::u16string& strStampKey) override;
    bool DoEraseStampImage(const std::u16string& strStampKey) override;
    bool IsEnabledStampProtect() override;
    bool IsEnabledStampVersionUp() override;
    bool IsEnabledStampVersionUpProtect() override;
    bool IsEnabledStampInline() override;
    bool IsEnabledStampBehindText() override;
    bool IsEnabledbSmartTagStampAction() override;
    // Works only through the selection, so nothing may move the selection between this call and
    // DoStamp.
    void SmartTagActionTargetSelect(const ComPtr<zm::host::IHostObject>& objTarget, bool bClearTarget) override;
    std::vector<std::int32_t> GetShapeIDs() override;
    ComPtr<zm::host::IShapeRange> GetSelectOneObject() override;
    std::u16string HostApplicationName() override;
    bool Visible() override;

private:
    zm::host::word::IApplication& App(const char16_t* member);
    // Fetches the active document at each call; two calls can give different documents if the user
    // switches between them.
    ComPtr<zm::host::word::IDocument> Doc(const char16_t* member);

    // Empty until Setup has run.
    ComPtr<zm::host::word::IApplication> m_objWordApp;
};
