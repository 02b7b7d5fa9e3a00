// The add-in's hidden holder of shared pieces: the seal control through
// which the add-in lists fonts and looks up the user's domain and full name,
// the common dialog of the font, colour and file dialogs, and the stamp
// engine that draws the stamp dialog's preview. Never shown.
#pragma once

#include "stampbook/CZmStampEngine.h"
#include "stampbook/IZmStampEngineSite.h"

#include "control/IImpreskCtl.h"
#include "platform/activex/form_control_site.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/common_dialog.h"

#include <functional>
#include <memory>
#include <string>

class frmSharedComponents {
public:
    using EngineFactory = std::function<std::unique_ptr<CZmStampEngine>()>;

    static constexpr char16_t kCaption[] = u"共通コンポーネント";

    // Creates ImpreskCtl1 by class with the form's stored settings; a failure
    // is shown in the error box and the form has no seal control.
    explicit frmSharedComponents(EngineFactory makeEngine = {});
    // With the given seal control (none: as after a failed creation).
    frmSharedComponents(ComPtr<IImpreskCtl> objImpreskCtl, EngineFactory makeEngine);
    ~frmSharedComponents();
    frmSharedComponents(const frmSharedComponents&) = delete;
    frmSharedComponents& operator=(const frmSharedComponents&) = delete;

    // Keeps the add-in object; a new stamp engine set up with it. Failures
    // are shown in the error box; the engine may then be missing.
    void BuildForm(IZmStampEngineSite* objZmStamp);
    // Releases the stamp engine.
    void RemoveForm();
    // None before BuildForm and after RemoveForm.
    CZmStampEngine* StampEngine() const { return m_objStampEngine.get(); }

    const ComPtr<IImpreskCtl>& ImpreskCtl1() const { return m_objImpreskCtl1; }
    zm::ui::CommonDialog& CommonDialog1() { return m_objCommonDialog1; }

private:
    void LoadStoredState();

    EngineFactory m_makeEngine;
    IZmStampEngineSite* m_objZmStamp = nullptr;
    ComPtr<FormControlSite> m_objSite;   // the form's place for its seal control
    ComPtr<IImpreskCtl> m_objImpreskCtl1;
    zm::ui::CommonDialog m_objCommonDialog1;
    std::unique_ptr<CZmStampEngine> m_objStampEngine;
};
