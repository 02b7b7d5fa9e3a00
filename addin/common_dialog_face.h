// The shared form's common dialog (CommonDialog1) as its face hands it out:
// the properties set before a Show call and read after it, and the three
// Show calls, by name. Forms and their controls are no classes of the type
// library; the face's type information is its own. It keeps the form's
// owner alive.
#pragma once

#include "addin/dispatched_object.h"

#include "platform/ui/common_dialog.h"

// {B8DE28EF-8E9C-4E8E-BE3B-3C890AD5B8F4}
inline constexpr IID IID__CommonDialog =
    MakeGuid(0xB8DE28EF, 0x8E9C, 0x4E8E, {0xBE, 0x3B, 0x3C, 0x89, 0x0A, 0xD5, 0xB8, 0xF4});

class _CommonDialogFace : public IDispatch {
public:
    static constexpr IID iid = IID__CommonDialog;
    using base_type = IDispatch;

protected:
    ~_CommonDialogFace() = default;
};

class CommonDialogFace final : public DispatchedObject<CommonDialogFace, _CommonDialogFace> {
public:
    using FaceInterface = _CommonDialogFace;

    CommonDialogFace(ComModule* module, ComPtr<IUnknown> owner, zm::ui::CommonDialog& dialog)
        : DispatchedObject(module), m_owner(std::move(owner)), m_dialog(dialog)
    {
    }
    static const DispatchTable<CommonDialogFace>& DispatchMembers();
    static ComPtr<ITypeInfo> DispatchTypeInfo();

    zm::ui::CommonDialog& Dialog() { return m_dialog; }

private:
    ~CommonDialogFace() override = default;

    ComPtr<IUnknown> m_owner;
    zm::ui::CommonDialog& m_dialog;
};
