// The classes of the test add-in module, shared by the module and the tests.
#pragma once

#include "platform/com/guid.h"

// {5A0E7D61-2B44-4C8F-9E1A-7C3B2D9F4E01}
constexpr CLSID CLSID_ZmTestHostAddIn = MakeGuid(0x5A0E7D61, 0x2B44, 0x4C8F,
                                                 {0x9E, 0x1A, 0x7C, 0x3B, 0x2D, 0x9F, 0x4E, 0x01});
// {5A0E7D61-2B44-4C8F-9E1A-7C3B2D9F4E02}
constexpr CLSID CLSID_ZmTestRecognizer = MakeGuid(0x5A0E7D61, 0x2B44, 0x4C8F,
                                                  {0x9E, 0x1A, 0x7C, 0x3B, 0x2D, 0x9F, 0x4E, 0x02});
// {5A0E7D61-2B44-4C8F-9E1A-7C3B2D9F4E03}
constexpr CLSID CLSID_ZmTestAction = MakeGuid(0x5A0E7D61, 0x2B44, 0x4C8F,
                                              {0x9E, 0x1A, 0x7C, 0x3B, 0x2D, 0x9F, 0x4E, 0x03});

constexpr const char16_t* kTestAddInProgId = u"ZmTest.HostAddIn";
constexpr const char16_t* kTestRecognizerProgId = u"ZmTest.Recognizer";
constexpr const char16_t* kTestActionProgId = u"ZmTest.Action";
// The smart-tag type the test recognizer commits.
constexpr const char16_t* kTestSmartTagType = u"zmtest/host#TERM";
// The module appends what happens to it, one line each, to the file this names.
constexpr const char* kTestAddInLogVariable = "ZMTEST_ADDIN_LOG";
// When set, OnConnection fails with E_FAIL.
constexpr const char* kTestAddInFailVariable = "ZMTEST_ADDIN_FAIL_CONNECT";
