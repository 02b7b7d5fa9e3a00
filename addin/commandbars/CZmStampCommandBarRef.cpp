#include "addin/commandbars/CZmStampCommandBarRef.h"

#include "addin/commandbars/CZmStampCommandBarControlRef.h"
#include "host/commandbars/command_bar_button.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "platform/com/com_error.h"
#include "platform/text/utf.h"

using zm::host::ICommandBarButton;
using zm::host::ICommandBarControl;

namespace {

constexpr const char16_t* kAddControlSource = u"CZmStampCommandBarRef.AddControl";

std::u16string Decimal(long long n) { return zm::text::FromUtf8(std::to_string(n)); }

} // namespace

ComPtr<ICommandBarControl> CZmStampCommandBarRef::AddControl(const ComPtr<zm::host::ICOMAddIn>& objAddIn,
                                                             const std::u16string& strTag,
                                                             const std::u16string& strCaption, std::int32_t nType,
                                                             std::int32_t nStyle, std::int16_t nBitmapID,
                                                             std::int16_t nFaceID, bool bBeginGroup,
                                                             std::int32_t nWidth)
{
    if (!m_objCommandBar)
        throw ComError(kErrControlIsNothing, u"No command bar is held to add \"" + strTag + u"\" to.",
                       kAddControlSource);
    if (ComPtr<ICommandBarControl> found = m_objCommandBar->FindControl(strTag))
        return found;
    // A button's action names the add-in's entry; without one the click would lead nowhere,
    // so nothing is added rather than a dead control.
    if (!objAddIn && nType == zm::host::msoControlButton)
        throw ComError(kErrControlIsNothing,
                       u"The add-in's entry in the host's add-in list is missing, so \"" + strTag +
                           u"\" cannot be added. Register the add-in again and restart the host.",
                       kAddControlSource);

    ComPtr<ICommandBarControl> ctrAdd;
    try {
        ctrAdd = m_objCommandBar->Controls()->Add(nType);
    } catch (const ComError&) {
        // Reported below as the control that did not come back.
    }
    if (!ctrAdd)
        throw ComError(kErrControlIsNothing,
                       u"ctrAdd(Tag=" + strTag + u",Type=" + Decimal(nType) + u")" + u" is Nothing", kAddControlSource);

    try {
        ctrAdd->SetBeginGroup(bBeginGroup);
        ctrAdd->SetCaption(strCaption);
        ctrAdd->SetTag(strTag);
        if (ctrAdd->Type() == zm::host::msoControlButton) {
            auto button = zm::host::QueryAs<ICommandBarButton>(ctrAdd);
            if (!button)
                throw ComError::MissingMember(u"Style", kAddControlSource);
            button->SetStyle(nStyle);
            button->SetOnAction(u"!<" + objAddIn->ProgId() + u">");
        }
        if (nWidth != 0)
            ctrAdd->SetWidth(nWidth);
    } catch (const ComError&) {
        // A half-made control would never be found again by its tag, and every start
        // would add one more: take it off the bar before the failure goes on.
        try {
            ctrAdd->Delete();
        } catch (const ComError&) {
            // It cannot go: tagged, the next start at least finds it instead of adding another.
            try {
                ctrAdd->SetTag(strTag);
            } catch (const ComError&) {
                // Nothing more can be done with this control.
            }
        }
        throw;
    }

    try {
        CZmStampCommandBarControlRef objControlRef;
        objControlRef.CmmandBarControl(ctrAdd);
        objControlRef.SetControlFace(nBitmapID, nFaceID);
    } catch (const ComError&) {
        // The face is best effort: the control works without it.
    }
    return ctrAdd;
}
