/*
 * Sets up the hidden form in two stages: the constructors obtain the seal control and apply its
 * stored settings, and BuildForm later makes the stamp engine, which RemoveForm releases. A
 * ComError in either stage is shown and not passed on, so users of the form must be ready for a
 * missing control or engine.
 */
#include "stampbook/frmSharedComponents.h"

#include "stampbook/CZmStampError.h"

#include "platform/activex/form_control_site.h"
#include "platform/activex/ole_object.h"
#include "platform/activation/class_activation.h"
#include "platform/com/com_error.h"

namespace {

constexpr char16_t kInitializeLocation[] = u"frmSharedComponents.Form_Initialize";
constexpr char16_t kBuildLocation[] = u"frmSharedComponents.BuildForm";
constexpr char16_t kSource[] = u"frmSharedComponents";

// The control's stored state on the form: its extent in HIMETRIC, its sizes in the form's twips.
constexpr std::int32_t kStoredExtent = 2143;
// The stored extent in twips: 2143 * 1440 / 2540 = 1214.9, rounded to 1215.
constexpr float kStoredStampSize = 1215;
constexpr float kStoredFrameWidth = 28;
constexpr char16_t kStoredStampDate[] = u"06/22/01";
// CY counts in ten-thousandths, so 15000 stands for 1.5.
constexpr CY kStoredWatermarkSize{15000};   // 1.5 points

} // namespace

frmSharedComponents::frmSharedComponents(EngineFactory makeEngine) : m_makeEngine(std::move(makeEngine))
{
    try {
        // If this fails, the pointer stays empty; if LoadStoredState fails, the control is kept
        // with the settings made up to then.
        m_objImpreskCtl1 = CreateObject<IImpreskCtl>(kImpreskCtlProgId);
        LoadStoredState();
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kInitializeLocation);
    }
}

frmSharedComponents::frmSharedComponents(ComPtr<IImpreskCtl> objImpreskCtl, EngineFactory makeEngine)
    : m_makeEngine(std::move(makeEngine)), m_objImpreskCtl1(std::move(objImpreskCtl))
{
    try {
        LoadStoredState();
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kInitializeLocation);
    }
}

frmSharedComponents::~frmSharedComponents() = default;

void frmSharedComponents::LoadStoredState()
{
    if (!m_objImpreskCtl1)
        return;
    IImpreskCtl& ctl = *m_objImpreskCtl1;
    // Placed on the form, the control measures its sizes in the form's twips.
    if (const ComPtr<IOleObject> object = m_objImpreskCtl1.As<IOleObject>()) {
        // The site has to be in place before the sizes are put below, as they are given in twips.
        // A control without IOleObject skips this block and still receives the same numbers.
        m_objSite = FormControlSite::Create();
        ThrowIfFailed(object->SetClientSite(m_objSite.Get()), kSource);
        const SIZEL extent{kStoredExtent, kStoredExtent};
        ThrowIfFailed(object->SetExtent(DVASPECT_CONTENT, &extent), kSource);
    }
    ThrowIfFailed(ctl.put_FrameWidth(kStoredFrameWidth), kSource);
    ThrowIfFailed(ctl.put_StampWidth(kStoredStampSize), kSource);
    ThrowIfFailed(ctl.put_StampHeight(kStoredStampSize), kSource);
    ThrowIfFailed(ctl.put_StampDate(kStoredStampDate), kSource);
    ComPtr<IFontDisp> watermark;
    ThrowIfFailed(ctl.get_WatermarkFont(watermark.Put()), kSource);
    // The size is set through IFont; a font that does not offer it keeps its own size.
    if (const ComPtr<IFont> font = watermark.As<IFont>())
        ThrowIfFailed(font->put_Size(kStoredWatermarkSize), kSource);
}

void frmSharedComponents::BuildForm(IZmStampEngineSite* objZmStamp)
{
    try {
        // Held as a plain pointer: the form does not own the add-in object or keep it alive.
        m_objZmStamp = objZmStamp;
        // An empty factory means the standard engine. An earlier engine is destroyed only once the
        // new one exists, so an error while making it keeps the old one, whereas an error in Setup
        // leaves the new one in place.
        m_objStampEngine = m_makeEngine ? m_makeEngine() : std::make_unique<CZmStampEngine>();
        m_objStampEngine->Setup(objZmStamp);
    } catch (const ComError& e) {
        CZmStampError().ExceptionalMessage(e, kBuildLocation);
    }
}

// Harmless without an engine and when repeated. The seal control and the add-in pointer are kept,
// so BuildForm can follow again.
void frmSharedComponents::RemoveForm()
{
    // Releasing cannot fail in a way the caller could act on.
    m_objStampEngine.reset();
}
