// ComResult: an HRESULT with the text that says what failed (naming the key, file,
// class or path) and what to do. Platform calls that can fail for reasons a user
// must see return it; the add-in side turns it into a ComError with ThrowIfFailed.
#pragma once

#include "platform/com/com_error.h"
#include "platform/com/hresult.h"

#include <string>
#include <utility>

struct ComResult {
    HRESULT hr = S_OK;
    std::u16string description;   // empty on success

    static ComResult Ok() { return {}; }
    static ComResult Fail(HRESULT hr, std::u16string description) { return {hr, std::move(description)}; }

    bool Succeeded() const { return SUCCEEDED(hr); }
    bool Failed() const { return FAILED(hr); }
    explicit operator bool() const { return Succeeded(); }

    // Raises the ComError that carries this result (needs zm_com).
    void ThrowIfFailed(const std::u16string& source = {}) const
    {
        if (Failed()) throw ComError(hr, description, source);
    }
};
