// How the add-in answers a host's call: a failure raised inside becomes the
// call's HRESULT, so nothing the add-in raises crosses into the host.
#pragma once

#include "platform/com/com_error.h"

#include <exception>
#include <new>

template <typename Body>
HRESULT AsResult(Body body)
{
    try {
        body();
        return S_OK;
    } catch (const ComError& e) {
        return FAILED(e.Number()) ? e.Number() : E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_UNEXPECTED;
    }
}
