// The host operation object as the add-in object's HostOpe getter hands it
// out: its member set by name. The operation classes are private, so the
// face's type information stays out of the add-in's type library. The face
// holds the add-in object and reaches the operation object through it at
// each call: after a disconnection a call fails instead of reaching an
// operation object that is gone.
#pragma once

#include "addin/dispatched_object.h"

class CZmStamp;
class IZmStampOpe;

// {A13FD774-06A5-4478-AA46-FFC379F510F5}
inline constexpr IID IID__CZmStampOpe =
    MakeGuid(0xA13FD774, 0x06A5, 0x4478, {0xAA, 0x46, 0xFF, 0xC3, 0x79, 0xF5, 0x10, 0xF5});

class _CZmStampOpe : public IDispatch {
public:
    static constexpr IID iid = IID__CZmStampOpe;
    using base_type = IDispatch;

protected:
    ~_CZmStampOpe() = default;
};

class StampOpeFace final : public DispatchedObject<StampOpeFace, _CZmStampOpe> {
public:
    using FaceInterface = _CZmStampOpe;

    static ComPtr<IDispatch> Make(ComPtr<CZmStamp> objZmStamp);
    static const DispatchTable<StampOpeFace>& DispatchMembers();
    static ComPtr<ITypeInfo> DispatchTypeInfo();

    // Raises when the add-in object has no operation object now.
    IZmStampOpe& Ope();

private:
    explicit StampOpeFace(ComPtr<CZmStamp> objZmStamp);
    ~StampOpeFace() override;

    ComPtr<CZmStamp> m_objZmStamp;
};
