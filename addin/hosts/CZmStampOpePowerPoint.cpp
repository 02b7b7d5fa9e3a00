/*
 * Places stamps as pictures on the current slide and reports shape ids and the single selected
 * shape. Setup has to run first, since it stores the application that App hands out and the site
 * that DoStamp reads rotation and drawing order from. DoStamp and GetShapeIDs walk down from App
 * one object at a time, and a null on the way raises an error under the calling member's name.
 */
#include "addin/hosts/CZmStampOpePowerPoint.h"

#include "addin/hosts/IZmStampOpeSite.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/host_object_impl.h"
#include "host/object_model/office_constants.h"
#include "platform/com/com_error.h"

using namespace zm::host;

// The reference stays valid after the temporary pointer is gone because m_objPowerPointApp still
// holds the object.
zm::host::powerpoint::IApplication& CZmStampOpePowerPoint::App(const char16_t* member)
{
    return *Required(m_objPowerPointApp, member);
}

ComPtr<zm::host::powerpoint::IPresentation> CZmStampOpePowerPoint::Presentation(const char16_t* member)
{
    return Required(App(member).ActivePresentation(), member);
}

// Unlike Presentation, this passes a null active presentation on to the caller.
ComPtr<IHostDocument> CZmStampOpePowerPoint::DocumentObject()
{
    return App(u"DocumentObject").ActivePresentation();
}

std::u16string CZmStampOpePowerPoint::ActiveContentsName() { return Presentation(u"ActiveContentsName")->Name(); }

void CZmStampOpePowerPoint::Setup(const ComPtr<IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp)
{
    // KeepSetup raises before anything is assigned, so another host's application leaves the
    // earlier application and site in place.
    m_objPowerPointApp = KeepSetup<powerpoint::IApplication>(objHostApp, objZmStamp);
}

ComPtr<IShape> CZmStampOpePowerPoint::DoStamp(const std::u16string& strImagePath, const std::u16string& strStampKey)
{
    constexpr const char16_t* kMember = u"DoStamp";
    // Site, window and slide are fetched before AddPicture, so a failure in one of them leaves no
    // picture behind.
    auto& site = Site(kMember);
    auto window = Required(App(kMember).ActiveWindow(), kMember);
    auto slide = Required(Required(window->Selection(), kMember)->SlideRange(), kMember);
    // Top left corner of the current slide, in the picture's own size.
    ComPtr<IShape> picture =
        Required(slide->Shapes(), kMember)->AddPicture(strImagePath, false, true, 0.0f, 0.0f, -1.0f, -1.0f);
    Required(picture, kMember);
    ComPtr<IShape> result;
    try {
        picture->Select();
        result = Required(window->Selection(), kMember)->ShapeRange();
    } catch (const ComError&) {
        // Without a readable selection the stamp is the picture itself.
    }
    // Covers both a caught error and a null ShapeRange, so result can be dereferenced below.
    if (!result)
        result = picture;
    TurnAndOrder(result, site.StampRotation(), site.StampBehindText() ? msoSendToBack : msoBringToFront);
    result->SetAlternativeText(strStampKey);
    return result;
}

bool CZmStampOpePowerPoint::DoEraseStampImage(const std::u16string&) { return true; }

bool CZmStampOpePowerPoint::IsEnabledStampBehindText() { return true; }

std::vector<std::int32_t> CZmStampOpePowerPoint::GetShapeIDs()
{
    constexpr const char16_t* kMember = u"GetShapeIDs";
    auto slides = Required(Presentation(kMember)->Slides(), kMember);
    std::vector<ComPtr<IShapes>> shapes;
    const std::int32_t n = slides->Count();
    // Slides count from 1. Slides holding ids 2, 3 and 2 give 2, 3, 2, 0.
    for (std::int32_t i = 1; i <= n; ++i)
        shapes.push_back(Required(slides->Item(i), kMember)->Shapes());
    return ShapeIDsOf(shapes);
}

ComPtr<IShapeRange> CZmStampOpePowerPoint::GetSelectOneObject()
{
    try {
        auto window = App(u"GetSelectOneObject").ActiveWindow();
        auto selection = window ? window->Selection() : ComPtr<powerpoint::ISelection>();
        return selection ? OneShapeWithID(selection->ShapeRange()) : ComPtr<IShapeRange>();
    } catch (const ComError&) {
        // No shape selected (the host raises for that): nothing is selected.
        return {};
    }
}

std::u16string CZmStampOpePowerPoint::HostApplicationName() { return u"PowerPoint"; }
bool CZmStampOpePowerPoint::Visible() { return true; }
