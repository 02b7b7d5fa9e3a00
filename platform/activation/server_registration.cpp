/*
 * Queues the registry changes for a server's classes in m_tx and writes them in Commit. AddClass
 * and RemoveClass touch only the transaction, so nothing reaches the registry until then. An
 * unknown module path is remembered in m_noModule and makes Commit refuse the whole batch.
 */
#include "platform/activation/server_registration.h"

#include "platform/com/error_info.h"

std::u16string ServerRegistration::AddClass(const Class& cls)
{
    const std::u16string clsid = cls.clsid.ToU16String();
    const std::u16string key = u"CLSID\\" + clsid;
    // Only noted here, since this method returns a key and no result; Commit reports it.
    if (m_modulePath.empty()) m_noModule = true;

    // Queued before the values below, so the class starts from an empty key and nothing survives
    // from an earlier registration. Further keys under the returned path must be queued after this
    // call for the same reason.
    m_tx.DeleteTree(HKEY_CLASSES_ROOT, key);
    m_tx.SetString(HKEY_CLASSES_ROOT, key, u"", cls.description);
    m_tx.SetString(HKEY_CLASSES_ROOT, key + u"\\InprocServer32", u"", m_modulePath);
    m_tx.SetString(HKEY_CLASSES_ROOT, key + u"\\InprocServer32", u"ThreadingModel", cls.threadingModel);
    if (!cls.progId.empty()) {
        m_tx.SetString(HKEY_CLASSES_ROOT, key + u"\\ProgID", u"", cls.progId);
        m_tx.SetString(HKEY_CLASSES_ROOT, cls.progId, u"", cls.description);
        m_tx.SetString(HKEY_CLASSES_ROOT, cls.progId + u"\\CLSID", u"", clsid);
    }
    if (!cls.versionIndependentProgId.empty()) {
        m_tx.SetString(HKEY_CLASSES_ROOT, key + u"\\VersionIndependentProgID", u"", cls.versionIndependentProgId);
        m_tx.SetString(HKEY_CLASSES_ROOT, cls.versionIndependentProgId, u"", cls.description);
        m_tx.SetString(HKEY_CLASSES_ROOT, cls.versionIndependentProgId + u"\\CLSID", u"", clsid);
        // CurVer needs a versioned name to point to; without one, the CLSID written above is
        // enough to resolve the name.
        if (!cls.progId.empty())
            m_tx.SetString(HKEY_CLASSES_ROOT, cls.versionIndependentProgId + u"\\CurVer", u"", cls.progId);
    }
    return key;
}

// Needs no module path, so unregistering works even when the path is unknown. Empty names are
// skipped so that no deletion is queued with an empty subkey.
void ServerRegistration::RemoveClass(const Class& cls)
{
    m_tx.DeleteTree(HKEY_CLASSES_ROOT, u"CLSID\\" + cls.clsid.ToU16String());
    if (!cls.progId.empty()) m_tx.DeleteTree(HKEY_CLASSES_ROOT, cls.progId);
    if (!cls.versionIndependentProgId.empty()) m_tx.DeleteTree(HKEY_CLASSES_ROOT, cls.versionIndependentProgId);
}

HRESULT ServerRegistration::Commit()
{
    // A class whose module path is unknown could never be created: write nothing.
    if (m_noModule)
        return ErrorInfo::Set(ComResult::Fail(SELFREG_E_CLASS,
                                              u"The module cannot tell its own path, so its classes are not registered."))
            .hr;
    ComResult r = m_tx.Commit();
    // The caller gets only the HRESULT; the description is left in ErrorInfo.
    if (r.Failed()) ErrorInfo::Set(r);
    return r.hr;
}
