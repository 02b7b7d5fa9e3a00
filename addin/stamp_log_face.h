// The COM face of the stamp log (CZmStampLog): the creatable class
// "Ardelix.CZmStampLog" with a log of its own, and the face of an add-in
// object's log that its Log getter hands out. Append takes the add-in
// object whose stamp it records. Reached by name.
#pragma once

#include "addin/dispatched_object.h"

#include "stampbook/CZmStampLog.h"

#include <memory>

// {FA72BC91-118F-4A32-B561-93EDB19B9129}
inline constexpr CLSID CLSID_CZmStampLog =
    MakeGuid(0xFA72BC91, 0x118F, 0x4A32, {0xB5, 0x61, 0x93, 0xED, 0xB1, 0x9B, 0x91, 0x29});
inline constexpr char16_t kZmStampLogProgId[] = u"Ardelix.CZmStampLog";
// {86CFCB29-A2E7-4EB4-8271-88CBB4A3706A}
inline constexpr IID IID__CZmStampLog =
    MakeGuid(0x86CFCB29, 0xA2E7, 0x4EB4, {0x82, 0x71, 0x88, 0xCB, 0xB4, 0xA3, 0x70, 0x6A});

class _CZmStampLog : public IDispatch {
public:
    static constexpr IID iid = IID__CZmStampLog;
    using base_type = IDispatch;

protected:
    ~_CZmStampLog() = default;
};

class StampLogFace final : public DispatchedObject<StampLogFace, _CZmStampLog> {
public:
    StampLogFace(ComModule* module, IUnknown* outer);
    StampLogFace(ComModule* module, ComPtr<IUnknown> owner, CZmStampLog& log);
    static const DispatchTable<StampLogFace>& DispatchMembers();

    CZmStampLog& Log() { return m_log; }

private:
    ~StampLogFace() override;

    std::unique_ptr<CZmStampLog> m_own;
    ComPtr<IUnknown> m_owner;
    CZmStampLog& m_log;
};
