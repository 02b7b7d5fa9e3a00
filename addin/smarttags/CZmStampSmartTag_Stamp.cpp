/*
 * Ties the stamps of the manager's name list to 1-based verbs and recognition terms, and carries
 * out the verb the user picks. Verb 1 is the base stamp and verb v from 2 on is names[v - 2]; term
 * t stands for the same stamp as verb t + 1. Recognition, captions and invocation share
 * StampOfVerb, so their indexes agree as long as the name list does not change in between.
 * ActionInvokeVerb resolves the label first, asks the user if the settings want that, and only
 * then selects the stamp and the target.
 */
#include "addin/smarttags/CZmStampSmartTag_Stamp.h"

#include "addin/hosts/IZmStampOpe.h"
#include "addin/smarttags/CZmStampSmartTag.h"
#include "addin/smarttags/modZmStampSmartTag.h"
#include "dialogs/dlgConfirmStampActionProperty.h"

#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"

#include <algorithm>
#include <string>

namespace {

constexpr char16_t kSmartTagName[] = u"STAMP";
constexpr char16_t kSmartTagCaption[] = u"Perlinde";
constexpr char16_t kBaseStamp[] = u"*";
constexpr char16_t kBaseStampCaption[] = u"*（基本スタンプ）";
constexpr char16_t kVerbNamePrefix[] = u"Stamp";
constexpr char16_t kSource[] = u"CZmStampSmartTag_Stamp";
// "Object variable not set" (91).
constexpr HRESULT kErrObjectNotSet = zm::host::AutomationError(91);

// Unloads the dialog and lets it go of the add-in object however the showing ended.
struct DialogRelease {
    dlgConfirmStampActionProperty& dlg;
    ~DialogRelease()
    {
        // A destructor is noexcept by default, so an exception leaving Unload here would end the
        // process.
        try {
            dlg.Unload();
        } catch (...) {
            // The showing's own failure is the one that matters; the form is released below all the same.
        }
        dlg.RemoveForm();
    }
};

} // namespace

// Only a plain pointer is kept, so a manager passed in must outlive this object.
CZmStampSmartTag_Stamp::CZmStampSmartTag_Stamp(ComModule* module, IUnknown* outer, CZmStampSmartTag* objManager)
    : AddinObject(module, outer), m_objManager(objManager)
{
}

// Defaulted here, where the dialog's type is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
CZmStampSmartTag_Stamp::~CZmStampSmartTag_Stamp() = default;

CZmStampSmartTag& CZmStampSmartTag_Stamp::Manager()
{
    // SharedSmartTag returns a temporary pointer, but the thread's own pointer keeps the manager
    // alive, so the reference stays valid after this line.
    return m_objManager ? *m_objManager : *SharedSmartTag();
}

std::u16string CZmStampSmartTag_Stamp::SmartTagName() { return kSmartTagName; }
std::u16string CZmStampSmartTag_Stamp::SmartTagCaption() { return kSmartTagCaption; }

std::int32_t CZmStampSmartTag_Stamp::RecognizeTermCount()
{
    // A name without a verb is not offered: the user could not stamp it.
    const auto n = static_cast<std::int32_t>(Manager().ZmStampNames().size());
    // One less than the verb limit because the base stamp takes a verb but has no term: three
    // names give three terms and four verbs.
    return std::min(n, CZmStampSmartTag::kMaxVerbsPerType - 1);
}

std::u16string CZmStampSmartTag_Stamp::RecognizeTermText(std::int32_t nTermIndex)
{
    // Term 1 is verb 2, the first name. The term is case-folded, while the verb's caption keeps
    // the label as stored.
    return zm::text::FoldCase(StampOfVerb(nTermIndex + 1));
}

std::int32_t CZmStampSmartTag_Stamp::ActionVerbCount()
{
    // Verb indexes from 100 on would make identifiers of the next type.
    const auto n = static_cast<std::int32_t>(Manager().ZmStampNames().size());
    // The extra one is the base stamp, so an empty name list still gives one verb.
    return std::min(n + 1, CZmStampSmartTag::kMaxVerbsPerType);
}

std::u16string CZmStampSmartTag_Stamp::ActionVerbCaption(std::int32_t nVerbIndex, const std::u16string&)
{
    return nVerbIndex == 1 ? std::u16string(kBaseStampCaption) : StampOfVerb(nVerbIndex);
}

std::u16string CZmStampSmartTag_Stamp::ActionVerbName(std::int32_t nVerbIndex)
{
    std::u16string name = kVerbNamePrefix;
    for (char c : std::to_string(nVerbIndex))
        name += static_cast<char16_t>(c);
    return name;
}

std::u16string CZmStampSmartTag_Stamp::StampOfVerb(std::int32_t nVerbIndex)
{
    if (nVerbIndex == 1)
        return kBaseStamp;
    const auto& names = Manager().ZmStampNames();
    // The lower bound is tested first, so a negative index never reaches the unsigned cast. With
    // three names, verbs 2 to 4 pass and verb 4 reads names[2]; verb 5 throws.
    if (nVerbIndex < 2 || static_cast<std::size_t>(nVerbIndex - 1) > names.size())
        throw ComError(zm::host::kErrSubscriptOutOfRange,
                       u"The smart tag names no stamp of the stamp book; let the document be recognised again.",
                       kSource);
    return names[static_cast<std::size_t>(nVerbIndex - 2)];
}

dlgConfirmStampActionProperty& CZmStampSmartTag_Stamp::ConfirmDialog()
{
    if (!m_dlgConfirm)
        m_dlgConfirm = std::make_unique<dlgConfirmStampActionProperty>();
    return *m_dlgConfirm;
}

void CZmStampSmartTag_Stamp::ActionInvokeVerb(std::int32_t nVerbIndex, const std::u16string& strApplicationName,
                                              IDispatch* objTarget)
{
    // Resolved before anything else, so an index that no longer fits the list throws before a
    // dialog appears.
    const std::u16string strStamp = StampOfVerb(nVerbIndex);
    const ComPtr<CZmStamp> objZmStamp = Manager().ZmStamp(strApplicationName);
    if (!objZmStamp)
        return;
    bool bClearTarget = objZmStamp->UserBook().StampActionTargetClear();
    if (objZmStamp->StampActionPropertyConfirm()) {
        dlgConfirmStampActionProperty& dlg = ConfirmDialog();
        bool bOK = false;
        {
            dlg.BuildForm(objZmStamp.Get());
            DialogRelease release{dlg};
            dlg.m_objStampActionTargetClearCheck()->Bool(bClearTarget);
            dlg.Show(zm::forms::vbModal);
            // The modal Show has returned, so the answer is final. It is read inside this block
            // because release removes the form at the block's end.
            bOK = dlg.m_bOK();
            if (bOK)
                bClearTarget = dlg.m_objStampActionTargetClearCheck()->Bool();
        }
        if (!bOK)
            return;
    }
    IZmStampOpe* objOpe = objZmStamp->HostOpe();
    if (!objOpe)
        throw ComError(kErrObjectNotSet, u"The add-in is not connected to its host; load it again.",
                       kSource);
    const auto target = zm::host::QueryAs<zm::host::IHostObject>(objTarget);
    objZmStamp->SelectStamp(strStamp);
    // The condition below calls Stamp() as its first operand on purpose: the stamping must run
    // even when bClearTarget is false.
    objOpe->SmartTagActionTargetSelect(target, bClearTarget);
    // The recognised text goes only where a picture took its place.
    if (objZmStamp->Stamp() && objZmStamp->StampPlaced() && bClearTarget)
        objOpe->StampActionTargetAfterClear(target);
}
