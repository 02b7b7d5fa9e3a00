// HRESULT and the result codes the system speaks, with the same values as on Windows,
// because files, logs and error boxes show them.
#pragma once

#include <cstdint>

using HRESULT = std::int32_t;

// Only the sign counts: S_FALSE (1) succeeds, while E_FAIL (0x80004005, or -2147467259 as a signed
// number) fails.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Keeps the bit pattern and lets the top bit become the sign, which FAILED tests. The unsigned
// parameter allows codes to be written in the hexadecimal form that users see.
constexpr HRESULT MakeHresult(std::uint32_t value) { return static_cast<HRESULT>(value); }

constexpr HRESULT S_OK = 0;
// A success that carries a "no" or "fewer": a property sink refuses a change with it, and an
// enumerator's Next reports that it ran short. SUCCEEDED is true for it, so a caller that needs
// the difference must compare with the value.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002);
constexpr HRESULT E_POINTER = MakeHresult(0x80004003);
constexpr HRESULT E_ABORT = MakeHresult(0x80004004);
constexpr HRESULT E_FAIL = MakeHresult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFF);
// 0x8007 marks a Win32 error number in the low 16 bits: 5 here, then 0x0E (14) and 0x57 (87).
constexpr HRESULT E_ACCESSDENIED = MakeHresult(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057);
// The codes that start with 0x8004 share their range with AddinError: AddinError(0x111) has the
// same value as CLASS_E_CLASSNOTAVAILABLE. Such a number is only clear together with the call that
// returned it.
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHresult(0x80040111);
constexpr HRESULT REGDB_E_READREGDB = MakeHresult(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHresult(0x80040151);
constexpr HRESULT REGDB_E_KEYMISSING = MakeHresult(0x80040152);
constexpr HRESULT REGDB_E_INVALIDVALUE = MakeHresult(0x80040153);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154);
constexpr HRESULT CO_E_CLASSSTRING = MakeHresult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHresult(0x8004015F);
constexpr HRESULT CO_E_ERRORINDLL = MakeHresult(0x800401F9);
// The two SELFREG codes equal CONNECT_E_ADVISELIMIT and CONNECT_E_NOCONNECTION in value, so they
// cannot be case labels in the same switch.
constexpr HRESULT SELFREG_E_CLASS = MakeHresult(0x80040201);
constexpr HRESULT SELFREG_E_TYPELIB = MakeHresult(0x80040200);
constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHresult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHresult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHresult(0x80040202);
constexpr HRESULT CONNECT_E_OVERRIDDEN = MakeHresult(0x80040203);
constexpr HRESULT OLE_E_NOCONNECTION = MakeHresult(0x80040004);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHresult(0x80040003);
constexpr HRESULT OLE_E_BLANK = MakeHresult(0x80040007);
constexpr HRESULT DV_E_FORMATETC = MakeHresult(0x80040064);
constexpr HRESULT DV_E_TYMED = MakeHresult(0x80040069);
constexpr HRESULT DV_E_DVASPECT = MakeHresult(0x8004006B);
constexpr HRESULT CTL_E_INVALIDPICTURE = MakeHresult(0x800A01E1);
constexpr HRESULT STG_E_FILENOTFOUND = MakeHresult(0x80030002);
// Ends in 5 like E_ACCESSDENIED but is a different value, so a test for one does not catch the
// other.
constexpr HRESULT STG_E_ACCESSDENIED = MakeHresult(0x80030005);
constexpr HRESULT STG_E_INVALIDPOINTER = MakeHresult(0x80030009);
constexpr HRESULT STG_E_READFAULT = MakeHresult(0x8003001E);
constexpr HRESULT STG_E_WRITEFAULT = MakeHresult(0x8003001D);
constexpr HRESULT STG_E_MEDIUMFULL = MakeHresult(0x80030070);
constexpr HRESULT STG_E_INVALIDHEADER = MakeHresult(0x800300FB);
constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHresult(0x80030109);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHresult(0x80020001);
// Invoke's answer to an unknown DISPID; DISP_E_UNKNOWNNAME is the answer of GetIDsOfNames to an
// unknown name.
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHresult(0x80020006);
constexpr HRESULT DISP_E_BADVARTYPE = MakeHresult(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = MakeHresult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = MakeHresult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = MakeHresult(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHresult(0x8002000E);

// The add-in raises its own errors in the interface range: 0x80040000 + n.
constexpr HRESULT AddinError(std::uint32_t n) { return MakeHresult(0x80040000u + n); }

// Automation error numbers (the Err.Number of a raised COM error) for common failures.
constexpr HRESULT kErrObjectDoesNotSupportMember = MakeHresult(0x800A01B6); // 438
// The decimal error number sits in the low 16 bits under 0x800A, so 0x5B below is 91.
constexpr HRESULT kErrOverflow = MakeHresult(0x800A0006);                   // 6
constexpr HRESULT kErrTypeMismatch = MakeHresult(0x800A000D);               // 13
constexpr HRESULT kErrObjectVariableNotSet = MakeHresult(0x800A005B);       // 91: a reference holds nothing
