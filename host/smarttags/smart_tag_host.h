// SmartTagHost: the host's side of smart tags. It creates the recognizers and actions
// registered for the current user under
// HKEY_CURRENT_USER\Software\Microsoft\Office\Common\Smart Tag\Recognizers and
// ...\Actions (one key per ProgID or "{CLSID}"), passes a document's text to every
// recognizer, keeps the tags they commit, and offers and runs the verbs that the
// actions give for a tag's type.
#pragma once

#include "host/smarttags/smart_tag_action.h"
#include "host/smarttags/smart_tag_recognizer.h"
#include "host/smarttags/smart_tag_text_source.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zm::host {

// A smart tag a recognizer committed on a piece of the document's text.
struct SmartTag {
    std::size_t piece = 0;
    std::int32_t start = 0;    // 1-based, UTF-16 code units of the piece
    std::int32_t length = 0;
    std::u16string typeName;   // "namespace#type"
    std::u16string text;       // the tagged text
    ComPtr<ISmartTagProperties> properties;
};

// A verb an action offers for a tag.
struct SmartTagVerb {
    std::size_t action = 0;    // index among the host's actions
    std::int32_t verbId = 0;
    std::u16string caption;
    std::u16string name;       // language-independent
};

class SmartTagHost {
public:
    using Reporter = std::function<void(const std::u16string&)>;
    explicit SmartTagHost(Reporter report = {}) : m_report(std::move(report)) {}

    static const std::u16string& RecognizersKey();
    static const std::u16string& ActionsKey();

    // Makes the user's Recognizers and Actions keys when they are missing, as the
    // host's installation does; add-ins register their smart tags only where they
    // find them. Returns "" or why the keys could not be made.
    static std::u16string EnsureRegistryKeys();
    // Creates every registered recognizer and action; a missing key means none, a
    // class that cannot be created is reported and passed over.
    void LoadRegistered();
    void AddRecognizer(ComPtr<ISmartTagRecognizer> recognizer) { m_recognizers.push_back(std::move(recognizer)); }
    void AddAction(ComPtr<ISmartTagAction> action) { m_actions.push_back(std::move(action)); }
    std::size_t RecognizerCount() const { return m_recognizers.size(); }
    std::size_t ActionCount() const { return m_actions.size(); }

    // Passes every piece of the text to every recognizer, in order, and returns the
    // tags committed, in the order committed. A recognizer that fails on a piece is
    // reported; the tags it committed before stay.
    std::vector<SmartTag> Recognize(ISmartTagTextSource& source, std::int32_t localeId = 1041);
    // The verbs of every action that serves the tag's type, action by action.
    std::vector<SmartTagVerb> Verbs(const SmartTag& tag, const std::u16string& applicationName,
                                    std::int32_t localeId = 1041);
    // Runs the verb on the tag's text; the action's failure is returned.
    HRESULT Invoke(const SmartTag& tag, const SmartTagVerb& verb, ISmartTagTextSource& source,
                   const std::u16string& applicationName);

private:
    void Report(const std::u16string& text) const { if (m_report) m_report(text); }
    Reporter m_report;
    std::vector<ComPtr<ISmartTagRecognizer>> m_recognizers;
    std::vector<ComPtr<ISmartTagAction>> m_actions;
};

} // namespace zm::host
