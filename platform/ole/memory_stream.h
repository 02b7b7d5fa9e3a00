// The memory stream behind CreateMemoryStream, file streams and storage elements: a seek
// pointer over a byte buffer that clones and a storage may share.
#pragma once

#include "platform/ole/stream.h"

#include <functional>
#include <memory>

struct StreamBuffer {
    ByteArray bytes;
};

// readOnly streams refuse writes (STG_E_ACCESSDENIED). onLastRelease runs when the stream
// object goes away (a storage uses it to know its element is no longer open).
ComPtr<IStream> CreateStreamOnBuffer(std::shared_ptr<StreamBuffer> buffer, bool readOnly,
                                     std::function<void()> onLastRelease = {});
