// A property value in a stream as persisted property maps write it: a 16-bit variant type,
// then the value (2, 4 or 8 bytes for numbers; a byte count and NUL-terminated UTF-16 for a
// string; the standard stream form for an object). The reader treats every byte as untrusted.
#pragma once

#include "platform/com/variant.h"
#include "platform/ole/stream.h"

// Stream types that Variant itself does not hold; they read back as the Variant types below.
constexpr std::uint16_t kStreamTypeI1 = 16;     // reads as VT_I2
constexpr std::uint16_t kStreamTypeUI2 = 18;    // reads as VT_I4
constexpr std::uint16_t kStreamTypeUI4 = 19;    // reads as VT_I4 with the same 32 bits (OLE colours)
constexpr std::uint16_t kStreamTypeInt = 22;    // reads as VT_I4
constexpr std::uint16_t kStreamTypeUInt = 23;   // reads as VT_I4 with the same 32 bits

// Writes value under its own type; a type without a stream form (Empty, Null, byte arrays) is
// written as its text (VT_BSTR). Objects are saved through their IPersistStream (E_NOINTERFACE
// when they have none); no object writes the null class identifier.
HRESULT WriteVariantToStream(IStream* stream, const Variant& value);
// Writes value as the given stream type (one of the table's, kStreamType* included), after
// converting it: a colour held as VT_I4 is written as kStreamTypeUI4 this way.
HRESULT WriteVariantToStream(IStream* stream, const Variant& value, std::uint16_t streamType);
// An absent string: VT_BSTR with the count 0 (it reads back as the empty string).
HRESULT WriteAbsentStringToStream(IStream* stream);

// Reads one value. A type outside the table is DISP_E_BADVARTYPE; a string whose count is odd,
// longer than the stream or without its NUL, STG_E_DOCFILECORRUPT or STG_E_READFAULT; an
// object of an unknown class REGDB_E_CLASSNOTREG. value is set only on success; objects read
// as VT_DISPATCH (null for the null class identifier).
HRESULT ReadVariantFromStream(IStream* stream, Variant& value);
