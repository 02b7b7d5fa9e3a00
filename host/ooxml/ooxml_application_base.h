// What the three applications over a package share: the members of IHostApplication and
// the document members of IHostDocument.
#pragma once

#include "host/object_model/host_document.h"
#include "host/object_model/host_object_impl.h"
#include "host/ooxml/ooxml_host.h"

namespace zm::host::ooxml {

// Answers the application members that do not depend on the document kind out of the shared host
// state. Its fields are read at each call, so a change made there shows at once; what differs per
// kind is left to the derived application.
template <typename Interface>
class OoxmlApplicationBase : public HostObject<Interface> {
public:
    explicit OoxmlApplicationBase(HostPtr host) : m_host(std::move(host)) {}

    std::u16string TypeName() override { return u"Application"; }
    std::u16string Name() override
    {
        switch (m_host->kind) {
        case HostKind::Word: return u"Microsoft Word";
        case HostKind::Excel: return u"Microsoft Excel";
        case HostKind::PowerPoint: return u"Microsoft PowerPoint";
        }
        return {};
    }
    std::u16string Version() override { return u"11.0"; }
    bool Visible() override { return m_host->visible; }
    ComPtr<ICommandBars> CommandBars() override { return m_host->commandBars; }
    ComPtr<ICOMAddIns> COMAddIns() override { return m_host->comAddIns; }
    HostKind Kind() override { return m_host->kind; }

protected:
    HostPtr m_host;
};

template <typename Interface, typename... Extra>
class OoxmlDocumentBase : public HostObject<Interface, Extra...> {
public:
    explicit OoxmlDocumentBase(HostPtr host) : m_host(std::move(host)) {}

    std::u16string Name() override { return zm::text::FromUtf8(m_host->package->Path().filename().string()); }
    // The folder alone, without the file name. A relative path is first completed from the current
    // directory: docs/a.xlsx opened in /home/u gives /home/u/docs.
    std::u16string Path() override
    {
        return zm::text::FromUtf8(std::filesystem::absolute(m_host->package->Path()).parent_path().string());
    }
    // Either source is enough: the opening request or the package itself.
    bool ReadOnly() override { return m_host->readOnly || m_host->package->ReadOnly(); }
    void Save() override
    {
        // Checked ahead of the package's save, so a refused save runs none of the save steps. The
        // steps are held by plain pointer and must outlive the document.
        if (ReadOnly())
            Raise(kErrObjectDefined, u"The document \"" + Name() + u"\" is read-only; save it under another name.");
        Guard([&] { m_host->package->Save(*m_host->steps); });
    }
    ComPtr<IDocumentProperties> BuiltinDocumentProperties() override { return MakeProperties(m_host, true); }
    ComPtr<IDocumentProperties> CustomDocumentProperties() override { return MakeProperties(m_host, false); }

protected:
    HostPtr m_host;
};

} // namespace zm::host::ooxml
