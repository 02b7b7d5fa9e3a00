/*
 * Carries out the add-in's document operations through the word processor's object model. Setup
 * stores the typed application, and the members that touch the host start from it through App or
 * Doc, so Setup has to come first. The active document and the selection are fetched anew at each
 * call and never kept, so an operation applies to whatever is active at that moment. DoStamp works
 * at the selection, which SmartTagActionTargetSelect can move beforehand to steer it.
 */
#include "addin/hosts/CZmStampOpeWord.h"

#include "addin/hosts/IZmStampOpeSite.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "platform/com/com_error.h"

using namespace zm::host;

// The caller's member name is handed on to Required, so that the check is made in the name of the
// operation and not of this helper.
zm::host::word::IApplication& CZmStampOpeWord::App(const char16_t* member)
{
    return *Required(m_objWordApp, member);
}

ComPtr<zm::host::word::IDocument> CZmStampOpeWord::Doc(const char16_t* member)
{
    return Required(App(member).ActiveDocument(), member);
}

// Skips the check that Doc makes, so an empty pointer reaches the caller as the "none" answer.
ComPtr<IHostDocument> CZmStampOpeWord::DocumentObject() { return App(u"DocumentObject").ActiveDocument(); }

std::u16string CZmStampOpeWord::ActiveContentsName() { return Doc(u"ActiveContentsName")->Name(); }

void CZmStampOpeWord::Setup(const ComPtr<IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp)
{
    m_objWordApp = KeepSetup<word::IApplication>(objHostApp, objZmStamp);
}

void CZmStampOpeWord::SaveFile()
{
    try {
        Doc(u"SaveFile")->Save();
    } catch (const ComError&) {
        // The host saves the document at its own end as well; a failed save here
        // leaves the approval record in the open document.
    }
}

// Every protection type other than wdNoProtection counts, not only the comments-only type that
// Protect sets.
bool CZmStampOpeWord::IsProtected() { return Doc(u"IsProtected")->ProtectionType() != wdNoProtection; }

bool CZmStampOpeWord::Unprotect(const std::u16string& strPassword)
{
    // True means that this call took a protection off. False covers a document that was not
    // protected, a refused password and any other ComError, including one raised by IsProtected.
    try {
        if (!IsProtected())
            return false;
        Doc(u"Unprotect")->Unprotect(strPassword);
        return true;
    } catch (const ComError&) {
        // A wrong password is an answer, not an error.
        return false;
    }
}

void CZmStampOpeWord::Protect(const std::u16string& strPassword)
{
    // The false argument is NoReset, which matters only for form-field protection.
    try {
        Doc(u"Protect")->Protect(wdAllowOnlyComments, false, strPassword);
    } catch (const ComError&) {
        // One repeat of the same call. If it fails too, the caller gets no sign of it and has to
        // ask IsProtected.
        try {
            Doc(u"Protect")->Protect(wdAllowOnlyComments, false, strPassword);
        } catch (const ComError&) {
            // An already protected document stays protected as it was.
        }
    }
}

void CZmStampOpeWord::VersionUpProtect(const std::u16string& strPassword)
{
    // A single attempt whose ComError reaches the caller, unlike in Protect.
    Doc(u"VersionUpProtect")->Protect(wdAllowOnlyComments, false, strPassword);
}

bool CZmStampOpeWord::VersionUpUnprotect(const std::u16string& strPassword)
{
    // IsProtected is not asked first, so true means that the host accepted the call, not that the
    // document had been protected.
    try {
        Doc(u"VersionUpUnprotect")->Unprotect(strPassword);
        return true;
    } catch (const ComError&) {
        return false;
    }
}

void CZmStampOpeWord::VersionUpSave(const std::u16string& strComment)
{
    Required(Doc(u"VersionUpSave")->Versions(), u"VersionUpSave")->Save(strComment);
}

ComPtr<IShape> CZmStampOpeWord::DoStamp(const std::u16string& strImagePath, const std::u16string& strStampKey)
{
    constexpr const char16_t* kMember = u"DoStamp";
    auto& site = Site(kMember);
    auto selection = Required(App(kMember).Selection(), kMember);
    ComPtr<IShape> result;
    // Both branches pass false for linking and true for saving with the document: the picture is
    // embedded, and the document does not depend on strImagePath afterwards.
    if (site.StampInline()) {
        // Inline: the host puts it at the selection in its own size.
        result = Required(selection->InlineShapes(), kMember)->AddPicture(strImagePath, false, true);
    } else {
        // Taken before the insertion because the Select below moves the selection to the new
        // shape. The empty arguments leave left, top, width and height to the host.
        ComPtr<word::IRange> anchor = selection->Range();
        auto shape = Required(Doc(kMember)->Shapes(), kMember)
                         ->AddPicture(strImagePath, false, true, {}, {}, {}, {}, ComPtr<IDispatch>(anchor));
        // Selecting the shape and reading the selection back gives the ShapeRange that
        // TurnAndOrder gets and the caller receives. The stamp stays selected afterwards.
        Required(shape, kMember)->Select();
        result = Required(App(kMember).Selection(), kMember)->ShapeRange();
        Required(result, kMember);
        TurnAndOrder(result, site.StampRotation(), site.StampBehindText() ? msoSendBehindText : msoBringInFrontOfText);
    }
    // Both branches meet here, so inline and floating stamps carry their key in the same place.
    // Rotation and text order apply to floating stamps only.
    Required(result, kMember)->SetAlternativeText(strStampKey);
    return result;
}

bool CZmStampOpeWord::DoEraseStampImage(const std::u16string&) { return true; }

// These answers are fixed and need no Setup or open document.
bool CZmStampOpeWord::IsEnabledStampProtect() { return true; }
bool CZmStampOpeWord::IsEnabledStampVersionUp() { return true; }
bool CZmStampOpeWord::IsEnabledStampVersionUpProtect() { return true; }
bool CZmStampOpeWord::IsEnabledStampInline() { return true; }
bool CZmStampOpeWord::IsEnabledStampBehindText() { return true; }
bool CZmStampOpeWord::IsEnabledbSmartTagStampAction() { return true; }

void CZmStampOpeWord::SmartTagActionTargetSelect(const ComPtr<IHostObject>& objTarget, bool bClearTarget)
{
    constexpr const char16_t* kMember = u"SmartTagActionTargetSelect";
    // With bClearTarget the recognised text stays selected. Otherwise EndKey goes to the end of
    // the line, so words following the target on that line stay ahead of the stamp.
    Required(QueryAs<word::IRange>(objTarget), kMember)->Select();
    // Unless the recognised text is to be replaced, the stamp goes after it.
    if (!bClearTarget)
        Required(App(kMember).Selection(), kMember)->EndKey(wdLine, wdMove);
}

// Only the Shapes collection is passed. Inline stamps belong to InlineShapes and so add no id
// here.
std::vector<std::int32_t> CZmStampOpeWord::GetShapeIDs() { return ShapeIDsOf({Doc(u"GetShapeIDs")->Shapes()}); }

ComPtr<IShapeRange> CZmStampOpeWord::GetSelectOneObject()
{
    try {
        auto selection = App(u"GetSelectOneObject").Selection();
        return selection ? OneShapeWithID(selection->ShapeRange()) : ComPtr<IShapeRange>();
    } catch (const ComError&) {
        // No readable selection: nothing is selected.
        return {};
    }
}

std::u16string CZmStampOpeWord::HostApplicationName() { return u"Word"; }
bool CZmStampOpeWord::Visible() { return App(u"Visible").Visible(); }
