/*
 * Moves fixed-width values, GUIDs, byte blocks and UTF-16 text between memory and an IStream in
 * little-endian order, whatever the host's byte order. Reads end in ReadBytes and writes in
 * WriteBytes, which transfer the full count or return an error; the typed calls add only the
 * conversion, floating types reusing the integer calls of their width. Position is the stream's
 * own seek pointer, so calls must follow the order of the stored fields, and a failed call can
 * leave that pointer part way through a value.
 */
#include "platform/ole/stream_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Built by shifts, so p needs no alignment: bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. T is
// unsigned at each call here; signed readers cast the result.
template <typename T>
T FromLittleEndian(const std::uint8_t* p)
{
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<T>(v | (static_cast<T>(p[i]) << (8 * i)));
    return v;
}

template <typename T>
void ToLittleEndian(T v, std::uint8_t* p)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

// Loops because a stream may hand over fewer bytes than asked without being at its end. On failure
// out may already hold the first part, which is why the typed readers fill a local buffer and
// assign v only on success.
HRESULT StreamReader::ReadBytes(void* out, std::size_t count)
{
    if (!m_stream)
        return E_POINTER;
    auto* p = static_cast<std::uint8_t*>(out);
    std::size_t done = 0;
    while (done < count) {
        // ULONG is 32 bits wide while count may be 64, so large requests go in pieces of at most 1
        // GiB.
        ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(count - done, 1u << 30));
        ULONG n = 0;
        HRESULT hr = m_stream->Read(p + done, chunk, &n);
        if (FAILED(hr))
            return hr;
        // Success with no bytes means the end was reached; without this test the loop would never
        // finish.
        if (n == 0)
            return STG_E_READFAULT;
        done += n;
    }
    return S_OK;
}

HRESULT StreamReader::ReadU8(std::uint8_t& v) { return ReadBytes(&v, 1); }

HRESULT StreamReader::ReadU16(std::uint16_t& v)
{
    std::uint8_t b[2];
    HRESULT hr = ReadBytes(b, 2);
    if (SUCCEEDED(hr))
        v = FromLittleEndian<std::uint16_t>(b);
    return hr;
}

HRESULT StreamReader::ReadI16(std::int16_t& v)
{
    std::uint16_t u = 0;
    HRESULT hr = ReadU16(u);
    // The cast keeps the bit pattern: 0xFFFF becomes -1.
    if (SUCCEEDED(hr))
        v = static_cast<std::int16_t>(u);
    return hr;
}

HRESULT StreamReader::ReadU32(std::uint32_t& v)
{
    std::uint8_t b[4];
    HRESULT hr = ReadBytes(b, 4);
    if (SUCCEEDED(hr))
        v = FromLittleEndian<std::uint32_t>(b);
    return hr;
}

HRESULT StreamReader::ReadI32(std::int32_t& v)
{
    std::uint32_t u = 0;
    HRESULT hr = ReadU32(u);
    if (SUCCEEDED(hr))
        v = static_cast<std::int32_t>(u);
    return hr;
}

HRESULT StreamReader::ReadI64(std::int64_t& v)
{
    std::uint8_t b[8];
    HRESULT hr = ReadBytes(b, 8);
    if (SUCCEEDED(hr))
        v = static_cast<std::int64_t>(FromLittleEndian<std::uint64_t>(b));
    return hr;
}

HRESULT StreamReader::ReadF32(float& v)
{
    std::uint32_t u = 0;
    HRESULT hr = ReadU32(u);
    if (SUCCEEDED(hr))
        v = std::bit_cast<float>(u);
    return hr;
}

HRESULT StreamReader::ReadF64(double& v)
{
    std::int64_t u = 0;
    HRESULT hr = ReadI64(u);
    if (SUCCEEDED(hr))
        v = std::bit_cast<double>(u);
    return hr;
}

HRESULT StreamReader::ReadGuid(GUID& v)
{
    std::uint8_t b[16];
    HRESULT hr = ReadBytes(b, 16);
    if (FAILED(hr))
        return hr;
    // The first three fields are stored as little-endian integers, the last eight bytes in plain
    // order, so only the former are converted.
    v.Data1 = FromLittleEndian<std::uint32_t>(b);
    v.Data2 = FromLittleEndian<std::uint16_t>(b + 4);
    v.Data3 = FromLittleEndian<std::uint16_t>(b + 6);
    std::memcpy(v.Data4.data(), b + 8, 8);
    return S_OK;
}

HRESULT StreamReader::Remaining(std::uint64_t& count)
{
    if (!m_stream)
        return E_POINTER;
    std::uint64_t position = 0;
    // Moving by 0 from the current place reports the position without changing it.
    HRESULT hr = m_stream->Seek(0, STREAM_SEEK_CUR, &position);
    if (FAILED(hr))
        return E_FAIL;
    STATSTG stat;
    hr = m_stream->Stat(&stat, 0);
    if (FAILED(hr))
        return E_FAIL;
    // Seek allows a position past the end, where the unsigned subtraction would wrap: size 10 at
    // position 12 gives 0.
    count = stat.cbSize > position ? stat.cbSize - position : 0;
    return S_OK;
}

HRESULT StreamReader::ReadVector(ByteArray& bytes, std::uint64_t count, std::uint64_t limit)
{
    if (count > limit)
        return STG_E_READFAULT;
    // Never allocate for a length the stream cannot hold.
    std::uint64_t remaining = 0;
    if (SUCCEEDED(Remaining(remaining)) && count > remaining)
        return STG_E_READFAULT;
    ByteArray out;
    // When Remaining fails, count is checked only against limit, so at most 1 MiB is reserved up
    // front and the array then grows with bytes that really arrived.
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, 1u << 20)));
    std::uint8_t chunk[16 * 1024];
    std::uint64_t left = count;
    while (left) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof chunk));
        HRESULT hr = ReadBytes(chunk, n);
        if (FAILED(hr))
            return hr;
        out.insert(out.end(), chunk, chunk + n);
        left -= n;
    }
    // The caller's array is replaced only after the whole block was read.
    bytes = std::move(out);
    return S_OK;
}

// count and limit are in code units, doubled here to bytes, so limit must stay below 2^63.
// Surrogates are not checked for pairing.
HRESULT StreamReader::ReadU16String(std::u16string& s, std::uint64_t count, std::uint64_t limit)
{
    if (count > limit)
        return STG_E_READFAULT;
    ByteArray bytes;
    HRESULT hr = ReadVector(bytes, count * 2, limit * 2);
    if (FAILED(hr))
        return hr;
    std::u16string out(static_cast<std::size_t>(count), u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    s = std::move(out);
    return S_OK;
}

// The counterpart of ReadBytes. Pieces written before a failure stay in the stream.
HRESULT StreamWriter::WriteBytes(const void* data, std::size_t count)
{
    if (!m_stream)
        return E_POINTER;
    auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < count) {
        ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(count - done, 1u << 30));
        ULONG n = 0;
        HRESULT hr = m_stream->Write(p + done, chunk, &n);
        if (FAILED(hr))
            return hr;
        if (n == 0)
            return STG_E_WRITEFAULT;
        done += n;
    }
    return S_OK;
}

HRESULT StreamWriter::WriteU16(std::uint16_t v)
{
    std::uint8_t b[2];
    ToLittleEndian(v, b);
    return WriteBytes(b, 2);
}

HRESULT StreamWriter::WriteU32(std::uint32_t v)
{
    std::uint8_t b[4];
    ToLittleEndian(v, b);
    return WriteBytes(b, 4);
}

HRESULT StreamWriter::WriteI64(std::int64_t v)
{
    std::uint8_t b[8];
    ToLittleEndian(static_cast<std::uint64_t>(v), b);
    return WriteBytes(b, 8);
}

HRESULT StreamWriter::WriteF32(float v) { return WriteU32(std::bit_cast<std::uint32_t>(v)); }
HRESULT StreamWriter::WriteF64(double v) { return WriteI64(std::bit_cast<std::int64_t>(v)); }

HRESULT StreamWriter::WriteGuid(const GUID& v)
{
    std::uint8_t b[16];
    ToLittleEndian(v.Data1, b);
    ToLittleEndian(v.Data2, b + 4);
    ToLittleEndian(v.Data3, b + 6);
    std::memcpy(b + 8, v.Data4.data(), 8);
    return WriteBytes(b, 16);
}

// A reader needs the count for ReadU16String, so the caller has to store it separately.
HRESULT StreamWriter::WriteU16String(const std::u16string& s)
{
    ByteArray b(s.size() * 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        b[2 * i] = static_cast<std::uint8_t>(s[i] & 0xFF);
        b[2 * i + 1] = static_cast<std::uint8_t>(s[i] >> 8);
    }
    return WriteBytes(b.data(), b.size());
}
