// A host operation object for add-in object tests: it answers from its
// fields and records what it was asked, so a test sees which host members
// the add-in object calls and in which order.
#pragma once

#include "addin/hosts/IZmStampOpe.h"
#include "tests/addin/commandbars/fake_com_add_in.h"

#include "host/object_model/com_add_in.h"
#include "host/object_model/host_object_impl.h"

#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <string>
#include <vector>

// Replaces a real host operation object with no host behind it. Recording members append an entry
// to one shared list through Rec and then give back a field or a fixed answer. The fields are set
// from outside and no member here changes them, so Protect, for example, leaves isProtected as it
// was. Other members answer without leaving an entry, and some raise the missing-member error
// through Missing, also without an entry.
class FakeOpe final : public IZmStampOpe {
public:
    // Grows in call order and is not emptied by any member here, so a test interested in one step
    // must clear it or remember its size beforehand.
    std::vector<std::string> calls;
    bool visible = true;
    // Answers for the capability members. Reading protectRowLock leaves no entry in calls, while
    // reading the other three does.
    bool protect = true, protectRowLock = false, versionUp = true, versionUpProtect = true;
    bool isProtected = false;
    std::int16_t activeRow = 0;
    // Null until a test sets it, and so is selected; DocumentObject and GetSelectOneObject then
    // answer with an empty pointer.
    ComPtr<zm::host::IHostDocument> document;
    ComPtr<zm::host::IShapeRange> selected;
    std::int32_t shapeId = -1;
    std::vector<std::int32_t> shapeIds;
    // Serves both ActiveContentsName and ActiveDocumentName, but only the first of them is
    // recorded.
    std::u16string contentsName = u"Report.docx";

    // The comma operator runs Rec first and then yields the field, so the entry is made before the
    // answer is given. The other recording members that return a value use the same form.
    ComPtr<zm::host::IHostDocument> DocumentObject() override { return Rec("DocumentObject"), document; }
    // Missing throws, so no text is ever returned. Its return type is there only to let the call
    // stand in a return statement.
    std::u16string DocumentPath() override { return Missing(u"DocumentPath"); }
    std::u16string DocumentName() override { return Missing(u"DocumentName"); }
    // Missing returns text, which does not convert to this pointer type, so the call stands alone
    // and the return after it is never reached.
    ComPtr<zm::host::IDocumentProperties> BuiltinDocumentProperties() override { Missing(u"Builtin"); return {}; }
    ComPtr<zm::host::IDocumentProperties> CustomDocumentProperties() override { Missing(u"Custom"); return {}; }
    std::u16string ActiveContentsName() override { return Rec("ActiveContentsName"), contentsName; }
    std::u16string ActiveSheetName() override { return {}; }
    std::u16string ActiveDocumentName() override { return contentsName; }
    std::u16string ActiveLocation() override { return u"."; }
    std::int16_t ActiveRow() override { return Rec("ActiveRow"), activeRow; }
    void Setup(const ComPtr<zm::host::IHostApplication>&, IZmStampOpeSite*) override { Rec("Setup"); }
    void Wrapup() override { Rec("Wrapup"); }
    // The name becomes part of the entry: for "A" the list receives "StampSelected A", so a test
    // can check the argument as well as the order.
    void StampSelected(const std::u16string& name) override { Rec("StampSelected " + Utf8(name)); }
    void Stamped() override { Rec("Stamped"); }
    void SaveFile() override { Rec("SaveFile"); }
    bool IsProtected() override { return Rec("IsProtected"), isProtected; }
    // Reports failure whatever isProtected holds, so code under test takes its path for a sheet or
    // document that could not be opened.
    bool Unprotect(const std::u16string&) override { return Rec("Unprotect"), false; }
    void Protect(const std::u16string&) override { Rec("Protect"); }
    bool UnlockRow(std::int16_t) override { return Rec("UnlockRow"), false; }
    std::int16_t LockRow() override { return Rec("LockRow"), 0; }
    void VersionUpProtect(const std::u16string&) override { Rec("VersionUpProtect"); }
    bool VersionUpUnprotect(const std::u16string&) override { return Rec("VersionUpUnprotect"), false; }
    void VersionUpSave(const std::u16string&) override { Rec("VersionUpSave"); }
    // Records the call but yields no shape, so callers meet the case where nothing was placed.
    ComPtr<zm::host::IShape> DoStamp(const std::u16string&, const std::u16string&) override { return Rec("DoStamp"), nullptr; }
    ComPtr<zm::host::IShape> DoStampNew(const std::u16string&, const std::u16string&) override { Missing(u"DoStampNew"); return {}; }
    ComPtr<zm::host::IShape> DoStampOld(const std::u16string&, const std::u16string&) override { Missing(u"DoStampOld"); return {}; }
    // The key is kept in the entry and the answer is success, though nothing is erased.
    bool DoEraseStampShape(const std::u16string& key) override { return Rec("DoEraseStampShape " + Utf8(key)), true; }
    bool DoEraseStampImage(const std::u16string&) override { return true; }
    bool IsEnabledStampProtect() override { return Rec("IsEnabledStampProtect"), protect; }
    bool IsEnabledStampProtectRowLock() override { return protectRowLock; }
    bool IsEnabledStampVersionUp() override { return Rec("IsEnabledStampVersionUp"), versionUp; }
    bool IsEnabledStampVersionUpProtect() override { return Rec("IsEnabledStampVersionUpProtect"), versionUpProtect; }
    bool IsEnabledStampInline() override { return true; }
    bool IsEnabledStampBehindText() override { return true; }
    bool IsEnabledStampPosition() override { return false; }
    bool IsEnabledbSmartTagStampAction() override { return true; }
    // The target itself is ignored; only whether it was to be cleared can be seen afterwards, from
    // the last word of the entry.
    void SmartTagActionTargetSelect(const ComPtr<zm::host::IHostObject>&, bool bClearTarget) override
    {
        Rec(bClearTarget ? "SmartTagActionTargetSelect clear" : "SmartTagActionTargetSelect keep");
    }
    void StampActionTargetAfterClear(const ComPtr<zm::host::IHostObject>&) override { Rec("StampActionTargetAfterClear"); }
    std::vector<std::int32_t> GetShapeIDs() override { return Rec("GetShapeIDs"), shapeIds; }
    ComPtr<zm::host::IShapeRange> GetSelectOneObject() override { return Rec("GetSelectOneObject"), selected; }
    std::int32_t GetShapeID(const ComPtr<zm::host::IShape>&) override { return Rec("GetShapeID"), shapeId; }
    bool IsReady() override { return true; }
    bool ReadOnly() override { return false; }
    std::u16string HostApplicationName() override { return u"Word"; }
    bool Visible() override { return Rec("Visible"), visible; }

private:
    void Rec(std::string call) { calls.push_back(std::move(call)); }
    static std::string Utf8(const std::u16string& s) { return zm::text::ToUtf8(s); }
    // Throws on every call, naming FakeOpe as the source, so a stray call is easy to trace to this
    // class.
    static std::u16string Missing(const std::u16string& member)
    {
        throw ComError::MissingMember(member, u"FakeOpe");
    }
};

