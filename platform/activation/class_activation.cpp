/*
 * Turns a ProgID or CLSID into a live object by reading HKEY_CLASSES_ROOT, loading the module
 * named there and asking it for a class factory. The public calls resolve the name first, then go
 * through CreateNamed and GetClassObjectNamed, which carry the ProgID along only to word the error
 * text. Loaded modules sit in one process-wide table, whose lock covers loading, the call to
 * DllGetClassObject and unloading. The registry is read before that lock is taken, and
 * CreateInstance on the factory runs after it is released.
 */
#include "platform/activation/class_activation.h"

#include "platform/com/class_factory.h"
#include "platform/com/server_exports.h"
#include "platform/registry/registry_key.h"
#include "platform/registry/registry_node.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <unistd.h>

namespace {

// CurVer chains are short; a longer one is a loop.
constexpr int kMaxCurVerDepth = 8;

// A plain record that is copied freely: its destruction closes nothing. The handle belongs to the
// table entry and is closed by FreeUnusedLibraries.
struct LoadedModule {
    void* handle = nullptr;
    // Not null in a table entry, since LoadModule refuses a module without this export.
    DllGetClassObjectFn getClassObject = nullptr;
    // May be null; such a module is then kept loaded.
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

// The modules this process has loaded, by path; module-wide, as on Windows.
// Recursive: a module's DllGetClassObject (called under the lock, so that the
// module cannot be unloaded meanwhile) may itself create objects.
struct ModuleTable {
    std::recursive_mutex mutex;
    // The key is the path as the registry spells it, with links not resolved. Two spellings of one
    // file make two entries, each with its own dlopen reference, so each can be closed by itself.
    std::map<std::string, LoadedModule> modules;
};

// A local static is built on first use and only once even if threads race for it, so the table is
// ready for a caller that runs during static initialisation.
ModuleTable& Modules()
{
    static ModuleTable table;
    return table;
}

std::u16string Quoted(std::u16string_view s) { return u"\"" + std::u16string(s) + u"\""; }

// Wording for messages: class {CLSID} ("Impresk.ImpreskCtl.1"), or without the parenthesis when
// the caller started from a bare CLSID.
std::u16string ClassName(REFCLSID clsid, std::u16string_view progId)
{
    std::u16string s = u"class " + clsid.ToU16String();
    if (!progId.empty()) s += u" (" + Quoted(progId) + u")";
    return s;
}

// Reads the unnamed value of a key. When the key cannot be opened, text is left as it was; a value
// may also exist and be empty, so callers test both the result and the text.
ComResult ReadDefault(std::u16string_view subKey, std::u16string& text)
{
    RegistryKey key;
    if (ComResult r = RegistryKey::Open(HKEY_CLASSES_ROOT, subKey, KEY_READ, key); r.Failed()) return r;
    return key.QueryString(u"", text);
}

// The caller holds the table's lock.
ComResult LoadModule(const std::string& path, const std::u16string& className, LoadedModule& out)
{
    ModuleTable& table = Modules();
    // A module already in the table is used without looking at the disk again, so a file moved or
    // deleted after loading does not disturb further activations.
    if (auto it = table.modules.find(path); it != table.modules.end()) {
        out = it->second;
        return ComResult::Ok();
    }
    const std::u16string upath = zm::text::FromUtf8(path);
    // dlopen searches the library directories for a name without a slash and takes other relative
    // paths from the current directory. Requiring a leading slash keeps the choice of module
    // independent of both.
    if (path.empty() || path.front() != '/')
        return ComResult::Fail(CO_E_DLLNOTFOUND, u"The module " + Quoted(upath) + u" of the " + className +
                                                     u" is not an absolute path. Register the module again with zmregsvr.");
    // Tested apart from dlopen, which reports a missing file and a broken one alike as a null
    // handle; here they need different codes.
    if (access(path.c_str(), F_OK) != 0)
        return ComResult::Fail(CO_E_DLLNOTFOUND, u"The module " + upath + u" of the " + className +
                                                     u" does not exist. Reinstall it or register it again with zmregsvr.");
    // RTLD_LOCAL keeps each server's symbols to itself, which matters because all servers export
    // the same names. RTLD_LAZY puts off binding functions until they are first called.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        // dlerror gives the text of the latest failure and clears it, so it is read once, before
        // any other dl call, and may be null.
        const char* why = dlerror();
        return ComResult::Fail(CO_E_ERRORINDLL, u"The module " + upath + u" of the " + className +
                                                    u" cannot be loaded: " + zm::text::FromUtf8(why ? why : "") + u".");
    }
    LoadedModule m;
    m.handle = handle;
    m.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    m.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    // The module is closed and not entered in the table, so a later attempt loads it afresh.
    if (!m.getClassObject) {
        dlclose(handle);
        return ComResult::Fail(CO_E_ERRORINDLL, u"The module " + upath + u" of the " + className +
                                                    u" does not export DllGetClassObject; it is not a COM server.");
    }
    table.modules.emplace(path, m);
    out = m;
    return ComResult::Ok();
}

ComResult GetClassObjectNamed(REFCLSID clsid, std::u16string_view progId, REFIID riid, void** ppv)
{
    if (!ppv) return ComResult::Fail(E_POINTER, u"No place was given for the class object.");
    *ppv = nullptr;
    const std::u16string className = ClassName(clsid, progId);
    std::u16string modulePath;
    // A missing key, a missing value and an empty path all count as "not registered". Only a
    // registry that cannot be read keeps its own code, so that the user is not told to register a
    // class that may well be registered.
    if (ComResult r = ReadDefault(u"CLSID\\" + clsid.ToU16String() + u"\\InprocServer32", modulePath);
        r.Failed() || modulePath.empty()) {
        if (r.hr == REGDB_E_READREGDB) return r;
        return ComResult::Fail(REGDB_E_CLASSNOTREG,
                               u"The " + className + u" is not registered: HKEY_CLASSES_ROOT\\CLSID\\" +
                                   clsid.ToU16String() + u"\\InprocServer32 names no module. "
                                   u"Register its module with zmregsvr.");
    }
    // Held until the return, so FreeUnusedLibraries on another thread cannot close the module
    // between the table lookup and the call into it.
    std::lock_guard lock(Modules().mutex);
    LoadedModule module;
    if (ComResult r = LoadModule(zm::text::ToUtf8(modulePath), className, module); r.Failed()) return r;
    // The class object counts on its module from here on, so it may be used unlocked.
    HRESULT hr = module.getClassObject(clsid, riid, ppv);
    if (FAILED(hr)) {
        *ppv = nullptr;
        return ComResult::Fail(hr, u"The module " + modulePath + u" does not give the class object of the " +
                                       className + u".");
    }
    return ComResult::Ok();
}

// Gets the factory, creates one object through it and lets the factory go on return. *ppv is null
// after every failure, whatever the server left there.
ComResult CreateNamed(REFCLSID clsid, std::u16string_view progId, IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv) return ComResult::Fail(E_POINTER, u"No place was given for the new object.");
    *ppv = nullptr;
    ComPtr<IClassFactory> factory;
    if (ComResult r = GetClassObjectNamed(clsid, progId, IID_IClassFactory, factory.PutVoid()); r.Failed()) return r;
    HRESULT hr = factory->CreateInstance(outer, riid, ppv);
    if (FAILED(hr)) {
        *ppv = nullptr;
        // Only the wording depends on the code; the server's HRESULT is passed on unchanged.
        std::u16string what = hr == E_NOINTERFACE ? u" does not offer the interface " + riid.ToU16String()
                            : hr == CLASS_E_NOAGGREGATION ? std::u16string(u" cannot be aggregated")
                                                          : std::u16string(u" could not be created");
        return ComResult::Fail(hr, u"An object of the " + ClassName(clsid, progId) + what + u".");
    }
    return ComResult::Ok();
}

} // namespace

// Walks the CurVer chain and keeps the last CLSID text found. If "Impresk.ImpreskCtl" has a CLSID
// and its CurVer names "Impresk.ImpreskCtl.1", the CLSID under the latter wins; if that key has
// none, the first one stands. clsid is CLSID_NULL after any failure.
ComResult ClassActivation::CLSIDFromProgID(std::u16string_view progId, CLSID& clsid)
{
    clsid = CLSID_NULL;
    auto notRegistered = [&](const std::u16string& why) {
        return ComResult::Fail(CO_E_CLASSSTRING, u"The class " + Quoted(progId) + u" is not registered (" + why +
                                                     u"). Register its module with zmregsvr.");
    };
    // A backslash would make the name a path to some deeper key instead of a key directly under
    // HKEY_CLASSES_ROOT.
    if (progId.empty() || progId.find(u'\\') != std::u16string_view::npos)
        return notRegistered(u"not a valid ProgID");

    // Follow CurVer to the current version; the CLSID of the name asked for stays
    // the answer should the chain end at a name without one.
    std::u16string current(progId);
    // The name whose key supplied text, kept for the message about a malformed CLSID; current may
    // have moved on past it.
    std::u16string chosenFrom;
    std::u16string text;
    std::vector<std::u16string> seen;
    for (;;) {
        seen.push_back(RegistryNode::Fold(current));
        std::u16string own;
        ComResult r = ReadDefault(current + u"\\CLSID", own);
        // An unreadable registry ends the search at once; going on could settle for the CLSID of
        // an older name.
        if (r.hr == REGDB_E_READREGDB) return r;
        if (r.Succeeded() && !own.empty()) {
            text = own;
            chosenFrom = current;
        }
        std::u16string next;
        // The normal end of the chain: no CurVer, an empty one, or one that is not a plain key
        // name.
        if (ReadDefault(current + u"\\CurVer", next).Failed() || next.empty() ||
            next.find(u'\\') != std::u16string::npos)
            break;
        // With A -> B -> A, seen holds A and B when A comes up again. Without a repeat, eight
        // names may be visited; the call fails if the eighth names a ninth.
        if (std::find(seen.begin(), seen.end(), RegistryNode::Fold(next)) != seen.end() ||
            static_cast<int>(seen.size()) >= kMaxCurVerDepth)
            return notRegistered(u"its CurVer entries form a loop");
        current = next;
    }
    if (text.empty()) return notRegistered(u"no HKEY_CLASSES_ROOT\\" + current + u"\\CLSID");
    auto parsed = GUID::Parse(text);
    if (!parsed) return notRegistered(u"HKEY_CLASSES_ROOT\\" + chosenFrom + u"\\CLSID holds " + Quoted(text));
    clsid = *parsed;
    return ComResult::Ok();
}

// The first character decides. Text that starts with a brace is parsed as a GUID and not retried
// as a ProgID; anything else, empty text included, goes to CLSIDFromProgID.
ComResult ClassActivation::CLSIDFromString(std::u16string_view text, CLSID& clsid)
{
    if (!text.empty() && text.front() == u'{') {
        auto parsed = GUID::Parse(text);
        clsid = parsed.value_or(CLSID_NULL);
        if (!parsed) return ComResult::Fail(CO_E_CLASSSTRING, Quoted(text) + u" is not a valid class identifier.");
        return ComResult::Ok();
    }
    return CLSIDFromProgID(text, clsid);
}

ComResult ClassActivation::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return GetClassObjectNamed(clsid, {}, riid, ppv);
}

ComResult ClassActivation::CreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv)
{
    return CreateNamed(clsid, {}, outer, riid, ppv);
}

ComResult ClassActivation::CreateInstance(std::u16string_view progIdOrClsid, IUnknown* outer, REFIID riid, void** ppv)
{
    // Cleared here because a name that does not resolve returns before CreateNamed would do it.
    if (ppv) *ppv = nullptr;
    CLSID clsid;
    if (ComResult r = CLSIDFromString(progIdOrClsid, clsid); r.Failed()) return r;
    // Same brace test as in CLSIDFromString. A ProgID is passed on as the caller wrote it, so
    // messages show that name and not the one CurVer led to.
    bool isProgId = progIdOrClsid.empty() || progIdOrClsid.front() != u'{';
    return CreateNamed(clsid, isProgId ? progIdOrClsid : std::u16string_view{}, outer, riid, ppv);
}

void ClassActivation::FreeUnusedLibraries()
{
    ModuleTable& table = Modules();
    std::lock_guard lock(table.mutex);
    for (auto it = table.modules.begin(); it != table.modules.end();) {
        // Asked and closed under one hold of the lock, so no class object can be fetched through
        // GetClassObjectNamed between the answer and dlclose.
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            dlclose(it->second.handle);
            // erase gives the next entry, so the iterator is advanced only in the other branch.
            it = table.modules.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t ClassActivation::LoadedModuleCount()
{
    ModuleTable& table = Modules();
    std::lock_guard lock(table.mutex);
    return table.modules.size();
}
