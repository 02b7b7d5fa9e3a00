// Bounds-checked reading and writing of little-endian values on an IStream, for loaders that
// treat every byte as untrusted: a short read is an error (STG_E_READFAULT), never a partial
// value, and a length is checked against what remains before anything is allocated.
#pragma once

#include "platform/ole/stream.h"

#include <cstddef>
#include <cstdint>
#include <string>

class StreamReader {
public:
    explicit StreamReader(IStream* stream) : m_stream(stream) {}

    HRESULT ReadBytes(void* out, std::size_t count);
    HRESULT ReadU8(std::uint8_t& v);
    HRESULT ReadU16(std::uint16_t& v);
    HRESULT ReadI16(std::int16_t& v);
    HRESULT ReadU32(std::uint32_t& v);
    HRESULT ReadI32(std::int32_t& v);
    HRESULT ReadI64(std::int64_t& v);
    HRESULT ReadF32(float& v);
    HRESULT ReadF64(double& v);
    HRESULT ReadGuid(GUID& v);
    // count bytes into bytes, refused (STG_E_READFAULT) when fewer than count remain or count
    // exceeds limit.
    HRESULT ReadVector(ByteArray& bytes, std::uint64_t count, std::uint64_t limit);
    // UTF-16 text of count code units.
    HRESULT ReadU16String(std::u16string& s, std::uint64_t count, std::uint64_t limit);
    // Bytes from the seek pointer to the end; E_FAIL when the stream cannot tell.
    HRESULT Remaining(std::uint64_t& count);

private:
    IStream* m_stream;
};

class StreamWriter {
public:
    explicit StreamWriter(IStream* stream) : m_stream(stream) {}

    // A short write is an error (STG_E_WRITEFAULT).
    HRESULT WriteBytes(const void* data, std::size_t count);
    HRESULT WriteU8(std::uint8_t v) { return WriteBytes(&v, 1); }
    HRESULT WriteU16(std::uint16_t v);
    HRESULT WriteI16(std::int16_t v) { return WriteU16(static_cast<std::uint16_t>(v)); }
    HRESULT WriteU32(std::uint32_t v);
    HRESULT WriteI32(std::int32_t v) { return WriteU32(static_cast<std::uint32_t>(v)); }
    HRESULT WriteI64(std::int64_t v);
    HRESULT WriteF32(float v);
    HRESULT WriteF64(double v);
    HRESULT WriteGuid(const GUID& v);
    HRESULT WriteU16String(const std::u16string& s);   // the code units, no count, no NUL

private:
    IStream* m_stream;
};
