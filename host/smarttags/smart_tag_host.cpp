/*
 * Takes a document's text through recognition to a verb's execution. Recognizers and actions must
 * first be put in the two lists, by LoadRegistered or the Add methods. Recognize gives a
 * recognizer a RecognizerSite, which checks a reported range and stores it as a SmartTag; Verbs
 * matches that tag to actions by type name, and Invoke runs the chosen verb. A SmartTagVerb refers
 * to its action by index, so it stays usable only with the host that returned it.
 */
#include "host/smarttags/smart_tag_host.h"

#include "host/object_model/host_object_impl.h"
#include "platform/activation/class_activation.h"
#include "platform/com/com_error.h"
#include "platform/registry/registry_key.h"
#include "platform/text/utf.h"

#include <cstdio>
#include <map>

namespace zm::host {

namespace {

// The cast to unsigned makes a failure code print as eight hex digits: E_FAIL becomes 0x80004005.
// That is ten characters and a terminator, within the buffer of 16.
std::u16string Hex(HRESULT hr)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    return zm::text::FromUtf8(code);
}

// Entries stay in the order of their first Write and are never removed, so an index keeps naming
// the same key for the life of the bag.
class PropertyBag final : public HostObject<ISmartTagProperties> {
public:
    HRESULT Read(const std::u16string& key, std::u16string* value) override
    {
        if (!value) return E_POINTER;
        *value = {};
        // Write keeps keys unique, so at most one entry matches and the loop needs no early exit.
        for (auto& [k, v] : m_items)
            if (k == key) *value = v;
        // A missing key is also S_OK, so a caller cannot tell it from a key stored with an empty
        // value.
        return S_OK;
    }
    HRESULT Write(const std::u16string& key, const std::u16string& value) override
    {
        // An existing key is replaced in place: after writing a, b and a again, the count is 2 and
        // a is still at index 1.
        for (auto& [k, v] : m_items)
            if (k == key) {
                v = value;
                return S_OK;
            }
        m_items.emplace_back(key, value);
        return S_OK;
    }
    HRESULT get_Count(std::int32_t* count) override
    {
        if (!count) return E_POINTER;
        *count = static_cast<std::int32_t>(m_items.size());
        return S_OK;
    }
    HRESULT get_KeyFromIndex(std::int32_t index, std::u16string* key) override { return At(index, key, true); }
    HRESULT get_ValueFromIndex(std::int32_t index, std::u16string* value) override { return At(index, value, false); }

private:
    HRESULT At(std::int32_t index, std::u16string* out, bool key)
    {
        if (!out) return E_POINTER;
        // With two entries, 1 and 2 are accepted, while 0 and 3 give E_INVALIDARG and leave the
        // output untouched.
        if (index < 1 || index > static_cast<std::int32_t>(m_items.size())) return E_INVALIDARG;
        auto& item = m_items[static_cast<std::size_t>(index - 1)];
        *out = key ? item.first : item.second;
        return S_OK;
    }
    std::vector<std::pair<std::u16string, std::u16string>> m_items;
};

// The site of one recognizer's pass over one piece of text.
class RecognizerSite final : public HostObject<ISmartTagRecognizerSite> {
public:
    RecognizerSite(std::size_t piece, const std::u16string& text, std::vector<SmartTag>& tags)
        : m_piece(piece), m_text(text), m_tags(tags) {}
    // The end is computed in 64 bits so that a large start plus length cannot wrap. In a piece of
    // 10 units, start 8 with length 3 gives 7 + 3 = 10 and passes; length 4 gives 11 and is
    // refused with nothing stored.
    HRESULT CommitSmartTag(const std::u16string& smartTagName, std::int32_t start, std::int32_t length,
                           ISmartTagProperties* properties) override
    {
        // A recognizer is outside code: a tag must lie inside the text it was given.
        if (smartTagName.empty() || start < 1 || length < 1 ||
            static_cast<std::int64_t>(start) - 1 + length > static_cast<std::int64_t>(m_text.size()))
            return E_INVALIDARG;
        SmartTag tag;
        tag.piece = m_piece;
        tag.start = start;
        tag.length = length;
        tag.typeName = smartTagName;
        // The 1-based start becomes a 0-based offset, so start 8 copies from offset 7. Being a
        // copy, the text outlives the piece.
        tag.text = m_text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
        // A recognizer may pass no properties; the tag then gets an empty bag, so Invoke has one
        // to hand on in either case.
        tag.properties = properties ? ComPtr<ISmartTagProperties>(properties)
                                    : ComPtr<ISmartTagProperties>::Attach(new PropertyBag());
        m_tags.push_back(std::move(tag));
        return S_OK;
    }
    HRESULT GetNewPropertyBag(ISmartTagProperties** bag) override
    {
        if (!bag) return E_POINTER;
        *bag = new PropertyBag();
        return S_OK;
    }

private:
    std::size_t m_piece;
    // References into the running Recognize call: the site is usable only while that call's pieces
    // and tag list exist.
    const std::u16string& m_text;
    std::vector<SmartTag>& m_tags;
};

template <typename I>
void CreateRegistered(const std::u16string& key, std::vector<ComPtr<I>>& into,
                      const std::function<void(const std::u16string&)>& report)
{
    RegistryKey k;
    // A user without this key has nothing registered, so this ends quietly and reports nothing.
    if (RegistryKey::Open(HKEY_CURRENT_USER, key, KEY_READ, k).Failed())
        return;
    std::vector<std::u16string> names;
    if (k.EnumKeys(names).Failed())
        return;
    // The subkey's name alone identifies the class; values inside the subkey are not read.
    for (auto& name : names) {
        ComPtr<I> object;
        ComResult r = ClassActivation::CreateInstance(name, nullptr, I::iid, object.PutVoid());
        if (r.Failed()) {
            // The check matters because calling an empty std::function throws, and a host may be
            // built without a reporter.
            if (report)
                report(u"The smart-tag class \"" + name + u"\" could not be created (" + Hex(r.hr) + u"): " + r.description);
            continue;
        }
        into.push_back(std::move(object));
    }
}

} // namespace

const std::u16string& SmartTagHost::RecognizersKey()
{
    // A function static, so the returned reference and the pointer EnsureRegistryKeys takes to it
    // stay valid.
    static const std::u16string k = u"Software\\Microsoft\\Office\\Common\\Smart Tag\\Recognizers";
    return k;
}

const std::u16string& SmartTagHost::ActionsKey()
{
    static const std::u16string k = u"Software\\Microsoft\\Office\\Common\\Smart Tag\\Actions";
    return k;
}

std::u16string SmartTagHost::EnsureRegistryKeys()
{
    for (const auto* key : {&RecognizersKey(), &ActionsKey()}) {
        RegistryKey k;
        if (RegistryKey::Open(HKEY_CURRENT_USER, *key, KEY_READ, k).Succeeded())
            continue;
        ComResult r = RegistryKey::Create(HKEY_CURRENT_USER, *key, KEY_READ | KEY_WRITE, k);
        // Stops at the first failure: if the Recognizers key cannot be made, the Actions key is
        // not tried.
        if (r.Failed())
            return u"The smart-tag keys could not be made: " + r.description;
    }
    return {};
}

// Adds to the lists without clearing them, so a second call would create and append the registered
// classes again.
void SmartTagHost::LoadRegistered()
{
    CreateRegistered(RecognizersKey(), m_recognizers, m_report);
    CreateRegistered(ActionsKey(), m_actions, m_report);
}

std::vector<SmartTag> SmartTagHost::Recognize(ISmartTagTextSource& source, std::int32_t localeId)
{
    std::vector<SmartTag> tags;
    auto pieces = source.SmartTagTexts();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (auto& recognizer : m_recognizers) {
            // The site carries the piece's index, since a recognizer reports positions relative to
            // its piece and does not know which one it was given.
            auto site = ComPtr<RecognizerSite>::Attach(new RecognizerSite(i, pieces[i].text, tags));
            HRESULT hr;
            try {
                // An exception derived from std::exception is turned into a failure code and
                // reported like a returned one, and the loop goes on with the next recognizer.
                hr = recognizer->Recognize(pieces[i].text, pieces[i].dataType, localeId, site.Get());
            } catch (const ComError& e) {
                hr = e.Number();
            } catch (const std::exception&) {
                hr = E_FAIL;
            }
            if (FAILED(hr)) {
                std::u16string progId;
                recognizer->get_ProgId(&progId);
                Report(u"The smart-tag recognizer \"" + progId + u"\" failed (" + Hex(hr) + u").");
            }
        }
    }
    return tags;
}

std::vector<SmartTagVerb> SmartTagHost::Verbs(const SmartTag& tag, const std::u16string& applicationName,
                                              std::int32_t localeId)
{
    std::vector<SmartTagVerb> verbs;
    for (std::size_t a = 0; a < m_actions.size(); ++a) {
        auto& action = m_actions[a];
        std::int32_t types = 0;
        if (FAILED(action->get_SmartTagCount(&types)))
            continue;
        bool serves = false;
        // The count comes from the action, so the loop is capped at 999 types; it also ends at the
        // first name equal to the tag's type.
        for (std::int32_t t = 1; t <= types && t < 1000 && !serves; ++t) {
            std::u16string name;
            serves = SUCCEEDED(action->get_SmartTagName(t, &name)) && name == tag.typeName;
        }
        if (!serves)
            continue;
        std::int32_t count = 0;
        if (FAILED(action->get_VerbCount(tag.typeName, &count)))
            continue;
        for (std::int32_t v = 1; v <= count && v < 1000; ++v) {
            SmartTagVerb verb;
            verb.action = a;
            // A verb without an id could not be invoked, so it is left out and the rest are still
            // listed.
            if (FAILED(action->get_VerbID(tag.typeName, v, &verb.verbId)))
                continue;
            // These two results are not checked: the verb is offered even when its caption or name
            // could not be had, because Invoke needs just the id and the action's index.
            action->get_VerbCaptionFromID(verb.verbId, applicationName, localeId, &verb.caption);
            action->get_VerbNameFromID(verb.verbId, &verb.name);
            verbs.push_back(std::move(verb));
        }
    }
    return verbs;
}

HRESULT SmartTagHost::Invoke(const SmartTag& tag, const SmartTagVerb& verb, ISmartTagTextSource& source,
                             const std::u16string& applicationName)
{
    // Catches an index that does not fit this host's list, such as 2 when two actions are loaded.
    if (verb.action >= m_actions.size())
        return E_INVALIDARG;
    // Finding the target is inside the try as well, so a ComError from the text source comes back
    // as its code, just as one from the action does.
    try {
        ComPtr<IDispatch> target = source.SmartTagTarget(tag.piece, tag.start, tag.length);
        // The text passed is the copy made at recognition, not read again from the source, while
        // the target is looked up now from the piece and range.
        return m_actions[verb.action]->InvokeVerb(verb.verbId, applicationName, target.Get(), tag.properties.Get(),
                                                  tag.text, u"");
    } catch (const ComError& e) {
        return e.Number();
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

} // namespace zm::host
