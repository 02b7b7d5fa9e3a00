// Type information: what a type library tells containers and object browsers of a server's
// types (interfaces with their members, enumerations, classes with their interfaces). This
// stand-in is built from a description in code, the member tables the servers already have,
// rather than from a compiled library file; a server hands its library out through the
// DllGetTypeLib export (the stand-in for the library resource) and LoadRegTypeLib finds it
// through the registry. Descriptions are copied in, so a library outlives the module it
// came from.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <vector>

// {00020401-0000-0000-C000-000000000046}
constexpr IID IID_ITypeInfo = MakeGuid(0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
// {00020402-0000-0000-C000-000000000046}
constexpr IID IID_ITypeLib = MakeGuid(0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

enum TYPEKIND : std::int32_t { TKIND_ENUM = 0, TKIND_INTERFACE = 3, TKIND_DISPATCH = 4, TKIND_COCLASS = 5 };
enum INVOKEKIND : std::int32_t {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
};
constexpr int IMPLTYPEFLAG_FDEFAULT = 0x1;
constexpr int IMPLTYPEFLAG_FSOURCE = 0x2;
constexpr DISPID MEMBERID_NIL = -1;
using HREFTYPE = std::uint32_t;

constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHresult(0x8002802B);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MakeHresult(0x8002801D);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = MakeHresult(0x80029C4A);

// The description a library is built from.
struct TypeMemberDescription {
    TypeMemberDescription() = default;
    TypeMemberDescription(DISPID d, std::u16string n, INVOKEKIND k, std::vector<std::u16string> p = {})
        : dispid(d), name(std::move(n)), kind(k), params(std::move(p))
    {
    }
    DISPID dispid = 0;
    std::u16string name;
    INVOKEKIND kind = INVOKE_FUNC;
    std::vector<std::u16string> params;   // parameter names, in order
    VARTYPE result = VT_EMPTY;            // a property's type, a method's result
    std::u16string help;
};
struct TypeConstantDescription {
    std::u16string name;
    std::int32_t value = 0;
};
struct ImplementedTypeDescription {
    GUID iid;
    int flags = 0;   // IMPLTYPEFLAG_*
};
struct TypeDescription {
    TypeDescription() = default;
    TypeDescription(const GUID& g, TYPEKIND k, std::u16string n, std::u16string h)
        : guid(g), kind(k), name(std::move(n)), help(std::move(h))
    {
    }
    GUID guid;
    TYPEKIND kind = TKIND_DISPATCH;
    std::u16string name;
    std::u16string help;
    std::vector<TypeMemberDescription> members;          // interfaces
    std::vector<TypeConstantDescription> constants;      // enumerations
    std::vector<ImplementedTypeDescription> interfaces;  // classes (their types are in the library)
};
struct TypeLibraryDescription {
    GUID guid;
    std::u16string name;
    std::u16string help;
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 0;
    LCID lcid = 0;
    std::vector<TypeDescription> types;
};

// What the getters copy out (the system's versions hand out structures to release; copies
// need no release here).
struct TypeAttr {
    GUID guid;
    LCID lcid = 0;
    TYPEKIND typekind = TKIND_DISPATCH;
    std::uint16_t cFuncs = 0, cVars = 0, cImplTypes = 0;
    std::uint16_t wMajorVerNum = 0, wMinorVerNum = 0;
};
struct FuncDesc {
    DISPID memid = 0;
    INVOKEKIND invkind = INVOKE_FUNC;
    std::int16_t cParams = 0;
    VARTYPE resultType = VT_EMPTY;
};
struct VarDesc {
    DISPID memid = 0;   // the constant's position, from 0
    Variant value;      // VT_I4
};
struct LibAttr {
    GUID guid;
    LCID lcid = 0;
    std::uint16_t wMajorVerNum = 0, wMinorVerNum = 0;
};

class ITypeLib;

// Positions out of range and DISPIDs the type does not have answer TYPE_E_ELEMENTNOTFOUND;
// every out-parameter is set on every path.
class ITypeInfo : public IUnknown {
public:
    static constexpr IID iid = IID_ITypeInfo;
    virtual HRESULT GetTypeAttr(TypeAttr* attr) = 0;                                          // 3
    virtual HRESULT GetFuncDesc(unsigned index, FuncDesc* desc) = 0;                          // 5
    virtual HRESULT GetVarDesc(unsigned index, VarDesc* desc) = 0;                            // 6
    // The member's name, then its parameters' names.
    virtual HRESULT GetNames(DISPID memid, std::vector<BSTR>* names) = 0;                     // 7
    virtual HRESULT GetRefTypeOfImplType(unsigned index, HREFTYPE* ref) = 0;                  // 8
    virtual HRESULT GetImplTypeFlags(unsigned index, int* flags) = 0;                         // 9
    // Member names without regard to letter case; DISP_E_UNKNOWNNAME for the others.
    virtual HRESULT GetIDsOfNames(const std::vector<std::u16string>& names, std::vector<DISPID>* ids) = 0; // 10
    // MEMBERID_NIL: the type's own name and help string.
    virtual HRESULT GetDocumentation(DISPID memid, BSTR* name, BSTR* docString) = 0;          // 12
    virtual HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) = 0;                        // 14
    virtual HRESULT GetContainingTypeLib(ITypeLib** lib, unsigned* index) = 0;                // 18

protected:
    ~ITypeInfo() = default;
};

class ITypeLib : public IUnknown {
public:
    static constexpr IID iid = IID_ITypeLib;
    virtual unsigned GetTypeInfoCount() = 0;                                                  // 3
    virtual HRESULT GetTypeInfo(unsigned index, ITypeInfo** info) = 0;                        // 4
    virtual HRESULT GetTypeInfoType(unsigned index, TYPEKIND* kind) = 0;                      // 5
    virtual HRESULT GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** info) = 0;                    // 6
    virtual HRESULT GetLibAttr(LibAttr* attr) = 0;                                            // 7
    // index -1: the library's own name and help string.
    virtual HRESULT GetDocumentation(int index, BSTR* name, BSTR* docString) = 0;             // 9

protected:
    ~ITypeLib() = default;
};

// A library of the described types.
ComPtr<ITypeLib> CreateTypeLib(TypeLibraryDescription description);

// The type information of one type of a library, by its identifier; null when it has none.
ComPtr<ITypeInfo> TypeInfoOfGuid(ITypeLib* lib, const GUID& guid);

// The export a server module offers its library through.
using DllGetTypeLibFn = HRESULT (*)(ITypeLib** lib);
