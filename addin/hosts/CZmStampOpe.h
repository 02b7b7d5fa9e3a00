// What the three host operation classes share: the shape ids answered alike in every
// host, the single selected shape, the errors a call by member name meets, and what a
// host without a feature answers.
#pragma once

#include "addin/hosts/IZmStampOpe.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/shapes.h"

#include <optional>
#include <string>

class CZmStampOpe : public IZmStampOpe {
public:
    // Read through DocumentObject alike in every host.
    std::u16string DocumentPath() override;
    std::u16string DocumentName() override;
    ComPtr<zm::host::IDocumentProperties> BuiltinDocumentProperties() override;
    ComPtr<zm::host::IDocumentProperties> CustomDocumentProperties() override;
    std::u16string ActiveDocumentName() override;
    bool ReadOnly() override;
    // The shape's id; -1 when it has none or it cannot be read.
    std::int32_t GetShapeID(const ComPtr<zm::host::IShape>& objShape) override;

    // What a host without the feature answers: no sheet, row lock, protection or
    // versions; nothing to do around a stamp; no capability it does not claim. A
    // member of another host's only raises the missing-member error. Each host
    // overrides what it does.
    std::u16string ActiveSheetName() override;
    std::u16string ActiveLocation() override;
    std::int16_t ActiveRow() override;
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
    bool IsReady() override;

protected:
    explicit CZmStampOpe(std::u16string className) : m_className(std::move(className)) {}

    // The ids of every shape of these collections in order, -2 for a shape without
    // one, and a closing 0. More than 32767 shapes raise the overflow error.
    std::vector<std::int32_t> ShapeIDsOf(const std::vector<ComPtr<zm::host::IShapes>>& shapes);
    // The shape range when it holds exactly one shape with an id; none otherwise.
    ComPtr<zm::host::IShapeRange> OneShapeWithID(const ComPtr<zm::host::IShapeRange>& range);

    // Turns a placed stamp (when rotation > 0) and moves it in the drawing order;
    // neither may fail the placement.
    static void TurnAndOrder(const ComPtr<zm::host::IShape>& shape, std::int16_t rotation,
                             std::optional<std::int32_t> zorder);

    // Setup's part common to the hosts: keeps the site and answers the application as
    // the host's own interface; another host's application raises kErrInvalidCall.
    template <typename App>
    ComPtr<App> KeepSetup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp)
    {
        auto app = zm::host::QueryAs<App>(objHostApp);
        if (!app)
            RaiseWrongHost();
        m_objZmStamp = objZmStamp;
        return app;
    }
    [[noreturn]] void RaiseWrongHost() const;

    // The missing-member automation error of this class.
    [[noreturn]] void NoSuchMember(const char16_t* member) const;
    // The object or, when the host answered none, the error a call on Nothing raises.
    template <typename T>
    ComPtr<T> Required(ComPtr<T> p, const char16_t* member) const
    {
        if (!p)
            RaiseNotSet(member);
        return p;
    }
    [[noreturn]] void RaiseNotSet(const char16_t* member) const;
    std::u16string Source(const char16_t* member) const { return m_className + u"." + member; }

    IZmStampOpeSite& Site(const char16_t* member) const;

    IZmStampOpeSite* m_objZmStamp = nullptr;

private:
    std::u16string m_className;
};
