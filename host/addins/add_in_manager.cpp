/*
 * Keeps one shared list of add-in entries and moves each entry between disconnected and connected.
 * Entries come from the registry or from AddEntry, so the list must be filled before
 * ConnectAtStartup or Connect can find anything. Connecting creates the COM instance if needed and
 * hands the add-in a view of its own entry; disconnecting releases the instance but leaves the
 * entry listed. The views read the same entries, so they show changes at once. Failed results are
 * turned into text for the reporter instead of stopping the host.
 */
#include "host/addins/add_in_manager.h"

#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "platform/activation/class_activation.h"
#include "platform/com/com_error.h"
#include "platform/com/error_info.h"
#include "platform/registry/registry_key.h"
#include "platform/text/utf.h"
#include "platform/text/case_fold.h"

#include <algorithm>
#include <cstdio>

namespace zm::host {

namespace {

// The noreturn mark lets Item by ProgID end in this call without a return statement.
[[noreturn]] void Raise(HRESULT hr, const std::u16string& what) { throw ComError(hr, what, u"COMAddIns"); }

std::u16string Hex(HRESULT hr)
{
    // Ten characters and the terminator fit: E_FAIL becomes "0x80004005". HRESULT is signed, hence
    // the cast for %X.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    return zm::text::FromUtf8(code);
}

// Shares the entry instead of copying it, so an Object set through one view is read through
// another. The reference to the manager keeps it alive as long as an add-in holds the view.
class ComAddInView final : public HostObject<ICOMAddIn> {
public:
    ComAddInView(std::shared_ptr<AddInManager> owner, std::shared_ptr<AddInEntry> entry)
        : m_owner(std::move(owner)), m_entry(std::move(entry)) {}
    std::u16string TypeName() override { return u"COMAddIn"; }
    std::u16string ProgId() override { return m_entry->progId; }
    std::u16string Description() override { return m_entry->description; }
    bool Connect() override { return m_entry->connected; }
    ComPtr<IDispatch> Object() override { return m_entry->object; }
    void SetObject(ComPtr<IDispatch> object) override { m_entry->object = std::move(object); }

private:
    std::shared_ptr<AddInManager> m_owner;
    std::shared_ptr<AddInEntry> m_entry;
};

class ComAddInsView final : public HostObject<ICOMAddIns> {
public:
    explicit ComAddInsView(std::shared_ptr<AddInManager> owner) : m_owner(std::move(owner)) {}
    std::u16string TypeName() override { return u"COMAddIns"; }
    std::int32_t Count() override { return static_cast<std::int32_t>(m_owner->Entries().size()); }
    ComPtr<ICOMAddIn> Item(std::int32_t index) override
    {
        auto& entries = m_owner->Entries();
        // Positions are 1-based: with three entries, 3 reads element 2, while 0 and 4 raise. The
        // test comes before the cast, which would turn a negative index into a huge one.
        if (index < 1 || index > static_cast<std::int32_t>(entries.size()))
            Raise(kErrInvalidCall, u"There is no COM add-in at that position.");
        return MakeHostObject<ComAddInView>(m_owner, entries[static_cast<std::size_t>(index - 1)]);
    }
    ComPtr<ICOMAddIn> Item(const std::u16string& progId) override
    {
        for (auto& e : m_owner->Entries())
            if (zm::text::EqualsIgnoreCase(e->progId, progId))
                return MakeHostObject<ComAddInView>(m_owner, e);
        Raise(kErrInvalidCall, u"No COM add-in \"" + progId + u"\" is registered for this host.");
    }

private:
    std::shared_ptr<AddInManager> m_owner;
};

} // namespace

// The constructor is private, so make_shared cannot reach it. The manager must be owned by a
// shared_ptr because its methods call shared_from_this.
std::shared_ptr<AddInManager> AddInManager::Create(HostKind kind, Reporter report)
{
    return std::shared_ptr<AddInManager>(new AddInManager(kind, std::move(report)));
}

std::u16string AddInManager::AddinsKey(HostKind kind)
{
    return u"Software\\Microsoft\\Office\\" + HostKeyName(kind) + u"\\Addins";
}

std::u16string AddInManager::ReadRegistry()
{
    RegistryKey key;
    ComResult r = RegistryKey::Open(HKEY_CURRENT_USER, AddinsKey(m_kind), KEY_READ, key);
    if (r.hr == REGDB_E_KEYMISSING)
        return {};
    if (r.Failed())
        return r.description;
    std::vector<std::u16string> names;
    if (r = key.EnumKeys(names); r.Failed())
        return r.description;
    for (auto& name : names) {
        // An entry already listed wins over the registry, so a second read adds new add-ins
        // without disturbing the state of connected ones.
        if (Find(name))
            continue;
        RegistryKey sub;
        // A key that cannot be opened is skipped without failing the whole read.
        if (RegistryKey::Open(HKEY_CURRENT_USER, AddinsKey(m_kind) + u"\\" + name, KEY_READ, sub).Failed())
            continue;
        auto entry = std::make_shared<AddInEntry>();
        entry->progId = name;
        // Values that are missing or of another type leave their defaults.
        sub.QueryString(u"FriendlyName", entry->friendlyName);
        sub.QueryString(u"Description", entry->description);
        sub.QueryDword(u"LoadBehavior", entry->loadBehavior);
        m_entries.push_back(std::move(entry));
    }
    return {};
}

// Does not look for duplicates; with two entries of one ProgID, Find returns the first.
void AddInManager::AddEntry(AddInEntry entry)
{
    m_entries.push_back(std::make_shared<AddInEntry>(std::move(entry)));
}

ComPtr<ICOMAddIns> AddInManager::COMAddIns()
{
    return MakeHostObject<ComAddInsView>(shared_from_this());
}

std::shared_ptr<AddInEntry> AddInManager::Find(const std::u16string& progId) const
{
    for (auto& e : m_entries)
        if (zm::text::EqualsIgnoreCase(e->progId, progId))
            return e;
    return {};
}

bool AddInManager::Check(HRESULT hr, const AddInEntry& entry, const char16_t* call) const
{
    if (SUCCEEDED(hr))
        return true;
    // The description is fetched on failure only. Without one, the text ends after the code, as
    // in: failed in OnConnection (0x80004005).
    ComResult info = ErrorInfo::Take();
    std::u16string why = info.description.empty() ? u"" : u": " + info.description;
    Report(u"The add-in \"" + entry.progId + u"\" failed in " + call + u" (" + Hex(hr) + u")" + why + u".");
    return false;
}

bool AddInManager::ConnectEntry(AddInEntry& entry, const ComPtr<IHostApplication>& application, ext_ConnectMode mode)
{
    if (entry.connected)
        return true;
    // An instance supplied through AddEntry is used as it is, without class activation.
    if (!entry.instance) {
        ComResult r = ClassActivation::CreateInstance(entry.progId, nullptr, IDTExtensibility2::iid, entry.instance.PutVoid());
        if (r.Failed()) {
            Report(u"The add-in \"" + entry.progId + u"\" could not be created (" + Hex(r.hr) + u"): " + r.description);
            return false;
        }
    }
    // The view needs shared ownership, which the reference parameter cannot give, so the entry
    // must already be in m_entries.
    auto shared = Find(entry.progId);
    ComPtr<ICOMAddIn> inst = MakeHostObject<ComAddInView>(shared_from_this(), shared);
    CustomArgs custom;
    HRESULT hr;
    // An exception becomes an HRESULT, so a throwing add-in takes the same path as one that
    // returns a failure.
    try {
        hr = entry.instance->OnConnection(application.Get(), mode, inst.Get(), custom);
    } catch (const ComError& e) {
        hr = e.Number();
    } catch (const std::exception&) {
        hr = E_FAIL;
    }
    if (!Check(hr, entry, u"OnConnection")) {
        // Dropping the instance makes the next attempt create a new one.
        entry.instance = nullptr;
        return false;
    }
    entry.connected = true;
    entry.loadBehavior |= kLoadConnected;
    return true;
}

// Uses two passes, so no add-in hears OnStartupComplete before the others have had their
// OnConnection. A failure in the second pass is reported but still counted in the result.
int AddInManager::ConnectAtStartup(const ComPtr<IHostApplication>& application)
{
    std::vector<std::shared_ptr<AddInEntry>> connected;
    for (auto& e : m_entries)
        if ((e->loadBehavior & kLoadAtStartup) && ConnectEntry(*e, application, ext_cm_Startup))
            connected.push_back(e);
    for (auto& e : connected) {
        CustomArgs custom;
        Check(e->instance->OnStartupComplete(custom), *e, u"OnStartupComplete");
    }
    return static_cast<int>(connected.size());
}

bool AddInManager::Connect(const std::u16string& progId, const ComPtr<IHostApplication>& application, ext_ConnectMode mode)
{
    auto e = Find(progId);
    if (!e) {
        Report(u"No add-in \"" + progId + u"\" is registered for " + HostKeyName(m_kind) + u".");
        return false;
    }
    if (e->connected)
        return true;
    if (!ConnectEntry(*e, application, mode))
        return false;
    // The others learn that the set of connected add-ins changed.
    for (auto& other : m_entries)
        if (other != e && other->connected) {
            // Fresh arguments for each call, so nothing one add-in stores in them reaches the
            // next.
            CustomArgs custom;
            Check(other->instance->OnAddInsUpdate(custom), *other, u"OnAddInsUpdate");
        }
    return true;
}

void AddInManager::Disconnect(AddInEntry& entry, ext_DisconnectMode mode)
{
    if (!entry.connected)
        return;
    CustomArgs custom;
    HRESULT hr;
    try {
        hr = entry.instance->OnDisconnection(mode, custom);
    } catch (const ComError& e) {
        hr = e.Number();
    } catch (const std::exception&) {
        hr = E_FAIL;
    }
    Check(hr, entry, u"OnDisconnection");
    // The host lets go of the add-in whatever it answered.
    entry.connected = false;
    // Clears the connected bit in memory and keeps the start-up bit: 3 becomes 2.
    entry.loadBehavior &= ~kLoadConnected;
    entry.object = nullptr;
    entry.instance = nullptr;
}

void AddInManager::Shutdown()
{
    // All connected add-ins hear of the shutdown before the first one is disconnected.
    for (auto& e : m_entries)
        if (e->connected) {
            CustomArgs custom;
            Check(e->instance->OnBeginShutdown(custom), *e, u"OnBeginShutdown");
        }
    for (auto& e : m_entries)
        Disconnect(*e, ext_dm_HostShutdown);
}

bool AddInManager::Unload(const std::u16string& progId)
{
    auto e = Find(progId);
    if (!e || !e->connected)
        return false;
    // Runs before the loop, so the unloaded add-in is no longer connected and gets no
    // OnAddInsUpdate.
    Disconnect(*e, ext_dm_UserClosed);
    for (auto& other : m_entries)
        if (other->connected) {
            CustomArgs custom;
            Check(other->instance->OnAddInsUpdate(custom), *other, u"OnAddInsUpdate");
        }
    // Other bits survive: 3 becomes 0, 11 becomes 8.
    e->loadBehavior &= ~(kLoadConnected | kLoadAtStartup);
    RegistryKey key;
    ComResult r = RegistryKey::Open(HKEY_CURRENT_USER, AddinsKey(m_kind) + u"\\" + e->progId, KEY_READ | KEY_WRITE, key);
    if (r.Succeeded())
        r = key.SetValue(u"LoadBehavior", RegValue::Dword(e->loadBehavior));
    // A missing key is normal for an entry that came from AddEntry. Any other failure is reported,
    // yet the result stays true because the add-in is already disconnected.
    if (r.Failed() && r.hr != REGDB_E_KEYMISSING)
        Report(u"The add-in \"" + e->progId + u"\" was unloaded, but its load behaviour could not be written: " + r.description);
    return true;
}

} // namespace zm::host
