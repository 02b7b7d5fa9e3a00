// The interface of the test server module's one class, shared by the module and its tests.
#pragma once

#include "platform/com/unknown.h"

// {3F2A9C61-5E47-4D0B-8A13-6C9E2B7D0F45}
constexpr CLSID CLSID_TestCounter =
    MakeGuid(0x3F2A9C61, 0x5E47, 0x4D0B, {0x8A, 0x13, 0x6C, 0x9E, 0x2B, 0x7D, 0x0F, 0x45});
// {3F2A9C62-5E47-4D0B-8A13-6C9E2B7D0F45}
constexpr IID IID_ITestCounter =
    MakeGuid(0x3F2A9C62, 0x5E47, 0x4D0B, {0x8A, 0x13, 0x6C, 0x9E, 0x2B, 0x7D, 0x0F, 0x45});

constexpr const char16_t* kTestProgId = u"ZmTest.Counter";
constexpr const char16_t* kTestProgIdVersion = u"ZmTest.Counter.1";
// Set in the environment, DllRegisterServer fails at its last step.
constexpr const char* kFailRegistrationVariable = "ZMTEST_FAIL_REGISTRATION";

class ITestCounter : public IUnknown {
public:
    static constexpr IID iid = IID_ITestCounter;
    virtual int Next() = 0;
    // The module's lock count as DllCanUnloadNow sees it.
    virtual long ModuleLocks() = 0;

protected:
    ~ITestCounter() = default;
};
