// The four functions an in-process server module exports (extern "C"), which
// class activation and zmregsvr find with dlsym.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

#define ZM_SERVER_EXPORT extern "C" __attribute__((visibility("default")))

ZM_SERVER_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** ppv);
ZM_SERVER_EXPORT HRESULT DllCanUnloadNow();
ZM_SERVER_EXPORT HRESULT DllRegisterServer();
ZM_SERVER_EXPORT HRESULT DllUnregisterServer();

using DllGetClassObjectFn = HRESULT (*)(const CLSID&, const IID&, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
