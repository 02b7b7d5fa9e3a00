// The COM face of the user settings (CZmStampBookUser): the creatable class
// "Ardelix.CZmStampBookUser", made with settings of its own at their
// defaults, and the face of an add-in object's settings that its UserBook
// getter hands out (keeping the add-in object alive). Reached by name.
#pragma once

#include "addin/dispatched_object.h"

#include "stampbook/CZmStampBookUser.h"

#include <memory>

// {D26914D8-8B0B-4CBC-8C7F-759A9E9D9278}
inline constexpr CLSID CLSID_CZmStampBookUser =
    MakeGuid(0xD26914D8, 0x8B0B, 0x4CBC, {0x8C, 0x7F, 0x75, 0x9A, 0x9E, 0x9D, 0x92, 0x78});
inline constexpr char16_t kZmStampBookUserProgId[] = u"Ardelix.CZmStampBookUser";
// {24787367-BA12-41ED-8DDB-2C8E6FFE2F64}
inline constexpr IID IID__CZmStampBookUser =
    MakeGuid(0x24787367, 0xBA12, 0x41ED, {0x8D, 0xDB, 0x2C, 0x8E, 0x6F, 0xFE, 0x2F, 0x64});

class _CZmStampBookUser : public IDispatch {
public:
    static constexpr IID iid = IID__CZmStampBookUser;
    using base_type = IDispatch;

protected:
    ~_CZmStampBookUser() = default;
};

class StampBookUserFace final : public DispatchedObject<StampBookUserFace, _CZmStampBookUser> {
public:
    // The creatable class.
    StampBookUserFace(ComModule* module, IUnknown* outer);
    // The settings of an owner (the add-in object).
    StampBookUserFace(ComModule* module, ComPtr<IUnknown> owner, CZmStampBookUser& settings);
    static const DispatchTable<StampBookUserFace>& DispatchMembers();

    CZmStampBookUser& Settings() { return m_settings; }
    // A face of the settings' picture list, keeping this face alive.
    ComPtr<IDispatch> StampPictureFilesFace();

private:
    ~StampBookUserFace() override;

    std::unique_ptr<CZmStampBookUser> m_own;
    ComPtr<IUnknown> m_owner;
    CZmStampBookUser& m_settings;
};
