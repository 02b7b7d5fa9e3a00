// The presentation program over a .pptx: application, window, selection, presentation
// and slides.
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "host/ooxml/ooxml_application_base.h"
#include "platform/com/com_error.h"

namespace zm::host::ooxml {

namespace {

// Exposes an open presentation as a tree of small automation objects over one shared host. A
// caller goes from the application to the window or the presentation, on to the selection or the
// slides, and ends at a shape collection or shape range built by the shapes code. The objects are
// made anew for each property read and hold no document data; a slide object keeps just the number
// it was made with. The slide count, the current slide and the selection are read from the host at
// the time of the call.
class Slide final : public HostObject<powerpoint::ISlide> {
public:
    Slide(HostPtr host, int index) : m_host(std::move(host)), m_index(index) {}
    std::u16string TypeName() override { return u"Slide"; }
    std::int32_t SlideIndex() override { return m_index; }
    ComPtr<IShapes> Shapes() override { return MakeShapes(m_host, {PictureShape::Where::Slide, m_index}); }

private:
    HostPtr m_host;
    int m_index;
};

class SlideRange final : public HostObject<powerpoint::ISlideRange> {
public:
    explicit SlideRange(HostPtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"SlideRange"; }
    std::int32_t Count() override { return 1; }
    ComPtr<IShapes> Shapes() override
    {
        // The current slide is asked for at each call, so a held range follows the presentation,
        // while the collection returned stays with the slide it was made for.
        return MakeShapes(m_host, {PictureShape::Where::Slide, m_host->slides->CurrentSlide()});
    }

private:
    HostPtr m_host;
};

class Selection final : public HostObject<powerpoint::ISelection> {
public:
    explicit Selection(HostPtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"Selection"; }
    // The word `class` is needed because the member function of the same name hides the type here.
    ComPtr<powerpoint::ISlideRange> SlideRange() override { return MakeHostObject<class SlideRange>(m_host); }
    ComPtr<IShapeRange> ShapeRange() override
    {
        // Shapes deleted since they were selected are dropped first, so a selection with none left
        // raises instead of giving an empty range.
        std::vector<ShapeRef> shapes = SelectedShapes(*m_host);
        if (shapes.empty())
            Raise(kErrNothingSelected, u"Nothing appropriate is currently selected.");
        return MakeShapeRange(m_host, m_host->selection.place, std::move(shapes), u"ShapeRange");
    }

private:
    HostPtr m_host;
};

class DocumentWindow final : public HostObject<powerpoint::IDocumentWindow> {
public:
    explicit DocumentWindow(HostPtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"DocumentWindow"; }
    ComPtr<powerpoint::ISelection> Selection() override { return MakeHostObject<class Selection>(m_host); }

private:
    HostPtr m_host;
};

class Slides final : public HostObject<powerpoint::ISlides> {
public:
    explicit Slides(HostPtr host) : m_host(std::move(host)) {}
    std::u16string TypeName() override { return u"Slides"; }
    std::int32_t Count() override { return m_host->slides->SlideCount(); }
    ComPtr<powerpoint::ISlide> Item(std::int32_t index) override
    {
        // Slides count from 1: with three slides, 1 to 3 pass and 0 or 4 raise.
        if (index < 1 || index > Count())
            Raise(kErrInvalidCall, u"The presentation has no slide " + zm::text::FromUtf8(std::to_string(index)) + u".");
        return MakeHostObject<Slide>(m_host, index);
    }

private:
    HostPtr m_host;
};

class Presentation final : public OoxmlDocumentBase<powerpoint::IPresentation> {
public:
    using OoxmlDocumentBase::OoxmlDocumentBase;
    std::u16string TypeName() override { return u"Presentation"; }
    ComPtr<powerpoint::ISlides> Slides() override { return MakeHostObject<class Slides>(m_host); }
};

class Application final : public OoxmlApplicationBase<powerpoint::IApplication> {
public:
    using OoxmlApplicationBase::OoxmlApplicationBase;
    ComPtr<powerpoint::IDocumentWindow> ActiveWindow() override { return MakeHostObject<DocumentWindow>(m_host); }
    ComPtr<powerpoint::IPresentation> ActivePresentation() override { return MakeHostObject<Presentation>(m_host); }
};

} // namespace

ComPtr<IHostApplication> MakePowerPointApplication(HostPtr host)
{
    return MakeHostObject<Application>(std::move(host));
}

} // namespace zm::host::ooxml
