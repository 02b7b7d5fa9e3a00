/*
 * Answers type queries from one immutable description tree. CreateTypeLib moves the description
 * into a TypeLib; TypeLib::GetTypeInfo then creates a small TypeInfo that stores only a library
 * reference and a position, and looks its data up in the shared description on each call. Each
 * TypeInfo keeps its library alive, while the library keeps no pointer back, so there is no
 * reference cycle. References between types are positions in the same library, resolved by going
 * back through TypeLib.
 */
#include "platform/com/type_info.h"

#include "platform/com/com_object.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"

#include <memory>

namespace {

// Declared ahead because TypeInfo holds a pointer to it; the TypeInfo bodies that use its members
// come after the full definition.
class TypeLib;

// A view of one type in the library. Two calls for the same type give two separate objects, so
// callers cannot compare ITypeInfo pointers to tell whether the types are the same.
class TypeInfo : public ComObject<ITypeInfo> {
public:
    TypeInfo(ComPtr<TypeLib> lib, unsigned index);

    HRESULT GetTypeAttr(TypeAttr* attr) override;
    HRESULT GetFuncDesc(unsigned index, FuncDesc* desc) override;
    HRESULT GetVarDesc(unsigned index, VarDesc* desc) override;
    HRESULT GetNames(DISPID memid, std::vector<BSTR>* names) override;
    HRESULT GetRefTypeOfImplType(unsigned index, HREFTYPE* ref) override;
    HRESULT GetImplTypeFlags(unsigned index, int* flags) override;
    HRESULT GetIDsOfNames(const std::vector<std::u16string>& names, std::vector<DISPID>* ids) override;
    HRESULT GetDocumentation(DISPID memid, BSTR* name, BSTR* docString) override;
    HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) override;
    HRESULT GetContainingTypeLib(ITypeLib** lib, unsigned* index) override;

private:
    const TypeDescription& Type() const;
    // The result points into the library's description, so it stays valid only while the library
    // is alive.
    const TypeMemberDescription* Member(DISPID memid) const;

    // A counted reference: the description read by Type() belongs to this library and must outlive
    // the view.
    ComPtr<TypeLib> m_lib;
    // Checked against the type count by TypeLib::GetTypeInfo before construction; Type() indexes
    // with it unchecked.
    unsigned m_index;
};

class TypeLib : public ComObject<ITypeLib> {
public:
    explicit TypeLib(TypeLibraryDescription description) : m_description(std::move(description)) {}

    unsigned GetTypeInfoCount() override { return unsigned(m_description.types.size()); }
    HRESULT GetTypeInfo(unsigned index, ITypeInfo** info) override
    {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (index >= m_description.types.size()) return TYPE_E_ELEMENTNOTFOUND;
        // Attach takes over a reference without adding one, so the AddRef here supplies the one
        // that the new TypeInfo will own. Without it, destroying the TypeInfo would release a
        // reference that belongs to someone else.
        AddRef();
        *info = new TypeInfo(ComPtr<TypeLib>::Attach(this), index);
        return S_OK;
    }
    HRESULT GetTypeInfoType(unsigned index, TYPEKIND* kind) override
    {
        if (!kind) return E_POINTER;
        if (index >= m_description.types.size()) return TYPE_E_ELEMENTNOTFOUND;
        *kind = m_description.types[index].kind;
        return S_OK;
    }
    HRESULT GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** info) override
    {
        if (!info) return E_POINTER;
        *info = nullptr;
        // The GUID becomes a position first, so both lookups share the creation code in
        // GetTypeInfo.
        const int index = IndexOf(guid);
        return index < 0 ? TYPE_E_ELEMENTNOTFOUND : GetTypeInfo(unsigned(index), info);
    }
    HRESULT GetLibAttr(LibAttr* attr) override
    {
        if (!attr) return E_POINTER;
        *attr = LibAttr{m_description.guid, m_description.lcid, m_description.majorVersion,
                        m_description.minorVersion};
        return S_OK;
    }
    HRESULT GetDocumentation(int index, BSTR* name, BSTR* docString) override
    {
        // -1 has to pass here because it selects the library itself; the casts to size_t below are
        // reached only for an index of 0 or more.
        if (index < -1 || index >= int(m_description.types.size())) return TYPE_E_ELEMENTNOTFOUND;
        const std::u16string& n = index < 0 ? m_description.name : m_description.types[std::size_t(index)].name;
        const std::u16string& h = index < 0 ? m_description.help : m_description.types[std::size_t(index)].help;
        if (name) *name = n;
        if (docString) *docString = h;
        return S_OK;
    }

    const TypeLibraryDescription& Description() const { return m_description; }
    // Linear search; if two types share a GUID the first one wins. Returns -1 when there is no
    // match, which callers must test before converting to unsigned.
    int IndexOf(const GUID& guid) const
    {
        for (std::size_t i = 0; i < m_description.types.size(); ++i)
            if (m_description.types[i].guid == guid) return int(i);
        return -1;
    }

private:
    // Not modified after construction. TypeInfo hands out references and pointers into its vectors
    // internally, and changing them would leave those dangling.
    TypeLibraryDescription m_description;
};

TypeInfo::TypeInfo(ComPtr<TypeLib> lib, unsigned index) : m_lib(std::move(lib)), m_index(index) {}

const TypeDescription& TypeInfo::Type() const { return m_lib->Description().types[m_index]; }

// The first entry with the DISPID wins, so when a property's get and put entries share one, names
// and help come from whichever was described first.
const TypeMemberDescription* TypeInfo::Member(DISPID memid) const
{
    for (const TypeMemberDescription& m : Type().members)
        if (m.dispid == memid) return &m;
    return nullptr;
}

// The version and locale come from the library, since a type has none of its own. The counts are
// narrowed to 16 bits.
HRESULT TypeInfo::GetTypeAttr(TypeAttr* attr)
{
    if (!attr) return E_POINTER;
    const TypeDescription& t = Type();
    const TypeLibraryDescription& lib = m_lib->Description();
    *attr = TypeAttr{t.guid,
                     lib.lcid,
                     t.kind,
                     std::uint16_t(t.members.size()),
                     std::uint16_t(t.constants.size()),
                     std::uint16_t(t.interfaces.size()),
                     lib.majorVersion,
                     lib.minorVersion};
    return S_OK;
}

// Here index is the position in the member table, not a DISPID; the DISPID comes back in the
// result and is what GetNames and GetDocumentation expect.
HRESULT TypeInfo::GetFuncDesc(unsigned index, FuncDesc* desc)
{
    if (!desc) return E_POINTER;
    *desc = FuncDesc{};
    if (index >= Type().members.size()) return TYPE_E_ELEMENTNOTFOUND;
    const TypeMemberDescription& m = Type().members[index];
    *desc = FuncDesc{m.dispid, m.kind, std::int16_t(m.params.size()), m.result};
    return S_OK;
}

HRESULT TypeInfo::GetVarDesc(unsigned index, VarDesc* desc)
{
    if (!desc) return E_POINTER;
    *desc = VarDesc{};
    // A constant has no DISPID of its own, so its position is reported as one; GetNames accepts
    // the same number back.
    if (index >= Type().constants.size()) return TYPE_E_ELEMENTNOTFOUND;
    *desc = VarDesc{DISPID(index), Variant(Type().constants[index].value)};
    return S_OK;
}

HRESULT TypeInfo::GetNames(DISPID memid, std::vector<BSTR>* names)
{
    if (!names) return E_POINTER;
    names->clear();
    // Members are tried before constants, so a DISPID found in both gives the member's names.
    if (const TypeMemberDescription* m = Member(memid)) {
        names->push_back(m->name);
        names->insert(names->end(), m->params.begin(), m->params.end());
        return S_OK;
    }
    // An enumeration's constants are named by their position.
    if (memid >= 0 && std::size_t(memid) < Type().constants.size()) {
        names->push_back(Type().constants[std::size_t(memid)].name);
        return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetRefTypeOfImplType(unsigned index, HREFTYPE* ref)
{
    if (!ref) return E_POINTER;
    *ref = 0;
    if (index >= Type().interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
    // The handle is the interface's position in this library, which GetRefTypeInfo passes straight
    // to GetTypeInfo. An interface that is listed by the class but not described in the library
    // cannot be referenced and gives TYPE_E_ELEMENTNOTFOUND.
    const int target = m_lib->IndexOf(Type().interfaces[index].iid);
    if (target < 0) return TYPE_E_ELEMENTNOTFOUND;
    *ref = HREFTYPE(target);
    return S_OK;
}

HRESULT TypeInfo::GetImplTypeFlags(unsigned index, int* flags)
{
    if (!flags) return E_POINTER;
    *flags = 0;
    if (index >= Type().interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
    *flags = Type().interfaces[index].flags;
    return S_OK;
}

// names[0] is the member and the rest are its parameters, whose ids are their positions. For a
// member Move(x, y), the names {"move", "Y", "z"} give its DISPID, 1 and DISPID_UNKNOWN, and the
// call returns DISP_E_UNKNOWNNAME.
HRESULT TypeInfo::GetIDsOfNames(const std::vector<std::u16string>& names, std::vector<DISPID>* ids)
{
    if (!ids) return E_POINTER;
    // Filled in advance so that every slot holds DISPID_UNKNOWN if no member matches.
    ids->assign(names.size(), DISPID_UNKNOWN);
    if (names.empty()) return S_OK;
    for (const TypeMemberDescription& m : Type().members) {
        if (!zm::text::EqualsIgnoreCase(m.name, names[0])) continue;
        (*ids)[0] = m.dispid;
        bool all = true;
        for (std::size_t i = 1; i < names.size(); ++i) {
            (*ids)[i] = DISPID_UNKNOWN;
            for (std::size_t p = 0; p < m.params.size(); ++p)
                if (zm::text::EqualsIgnoreCase(m.params[p], names[i])) (*ids)[i] = DISPID(p);
            all = all && (*ids)[i] != DISPID_UNKNOWN;
        }
        // The first member with the name decides; later members of the same name are not tried
        // even if their parameters would fit. The ids that were found stay in place on failure.
        return all ? S_OK : DISP_E_UNKNOWNNAME;
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT TypeInfo::GetDocumentation(DISPID memid, BSTR* name, BSTR* docString)
{
    // Cleared first so that an unknown DISPID leaves empty strings, not the caller's old text.
    if (name) *name = BSTR();
    if (docString) *docString = BSTR();
    if (memid == MEMBERID_NIL) {
        if (name) *name = Type().name;
        if (docString) *docString = Type().help;
        return S_OK;
    }
    const TypeMemberDescription* m = Member(memid);
    if (!m) return TYPE_E_ELEMENTNOTFOUND;
    if (name) *name = m->name;
    if (docString) *docString = m->help;
    return S_OK;
}

HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info)
{
    return m_lib->GetTypeInfo(unsigned(ref), info);
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** lib, unsigned* index)
{
    if (index) *index = m_index;
    if (!lib) return S_OK;
    // The caller receives its own reference and must release it; m_lib keeps the one it has.
    m_lib->AddRef();
    *lib = m_lib.Get();
    return S_OK;
}

} // namespace

ComPtr<ITypeLib> CreateTypeLib(TypeLibraryDescription description)
{
    return ComPtr<ITypeLib>::Attach(new TypeLib(std::move(description)));
}

// The HRESULT is dropped: a null library and an unknown GUID both come back as a null pointer.
ComPtr<ITypeInfo> TypeInfoOfGuid(ITypeLib* lib, const GUID& guid)
{
    ComPtr<ITypeInfo> info;
    if (lib) lib->GetTypeInfoOfGuid(guid, info.Put());
    return info;
}
