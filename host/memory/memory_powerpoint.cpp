// The in-memory presentation program: application, presentation, slides, the
// window's selection over PresentationData.
#include "host/memory/memory_application.h"
#include "host/memory/memory_application_base.h"
#include "host/memory/memory_properties.h"
#include "host/memory/memory_shapes.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "platform/com/com_error.h"

namespace zm::host::memory {

namespace {

using PresPtr = std::shared_ptr<PresentationData>;

// Errors raised through this helper name PowerPoint as their source, whichever object of the
// presentation they come from.
[[noreturn]] void Raise(HRESULT hr, const std::u16string& what) { throw ComError(hr, what, u"PowerPoint"); }

// Finds the slide that the window and its selection act on. currentSlide counts from 1 and the
// vector from 0: with three slides, 3 yields slides[2], while 0 and 4 raise kErrNothingSelected. A
// presentation without slides raises as well, because its default currentSlide of 1 exceeds the
// size 0.
std::shared_ptr<SlideData> CurrentSlide(const PresentationData& p)
{
    if (p.currentSlide < 1 || p.currentSlide > static_cast<std::int32_t>(p.slides.size()))
        Raise(kErrNothingSelected, u"The presentation has no current slide.");
    return p.slides[static_cast<std::size_t>(p.currentSlide - 1)];
}

// A slide is held by its position, not by its data. The position is looked up again when the
// shapes are asked for, so a change to the slide vector changes which slide this object shows.
class MemorySlide final : public HostObject<powerpoint::ISlide> {
public:
    MemorySlide(HostStatePtr host, PresPtr pres, std::int32_t index)
        : m_host(std::move(host)), m_pres(std::move(pres)), m_index(index) {}
    std::u16string TypeName() override { return u"Slide"; }
    std::int32_t SlideIndex() override { m_host->log->Enter("Slide.SlideIndex"); return m_index; }
    ComPtr<IShapes> Shapes() override
    {
        m_host->log->Enter("Slide.Shapes");
        // MemorySlides::Item checked the position when it built this object; at() tests it again
        // because the vector is read at call time.
        return MakeMemoryShapes(m_host, m_pres->slides.at(static_cast<std::size_t>(m_index - 1))->shapes);
    }

private:
    HostStatePtr m_host;
    PresPtr m_pres;
    std::int32_t m_index;
};

class MemorySlides final : public HostObject<powerpoint::ISlides> {
public:
    MemorySlides(HostStatePtr host, PresPtr pres) : m_host(std::move(host)), m_pres(std::move(pres)) {}
    std::u16string TypeName() override { return u"Slides"; }
    std::int32_t Count() override
    {
        m_host->log->Enter("Slides.Count");
        return static_cast<std::int32_t>(m_pres->slides.size());
    }
    ComPtr<powerpoint::ISlide> Item(std::int32_t index) override
    {
        m_host->log->Enter("Slides.Item");
        // Positions count from 1: with two slides, 1 and 2 pass while 0 and 3 raise. The size is
        // cast to a signed type so that a negative index compares as negative.
        if (index < 1 || index > static_cast<std::int32_t>(m_pres->slides.size()))
            Raise(kErrInvalidCall, u"The presentation has no slide at that position.");
        return MakeHostObject<MemorySlide>(m_host, m_pres, index);
    }

private:
    HostStatePtr m_host;
    PresPtr m_pres;
};

// Stands for the current slide alone. The slide is resolved when Shapes is called, so a range
// obtained earlier follows a later change of currentSlide.
class MemorySlideRange final : public HostObject<powerpoint::ISlideRange> {
public:
    MemorySlideRange(HostStatePtr host, PresPtr pres) : m_host(std::move(host)), m_pres(std::move(pres)) {}
    std::u16string TypeName() override { return u"SlideRange"; }
    // Constant, because a range is built only after MemorySelection has found a current slide; the
    // count does not test for one again.
    std::int32_t Count() override { m_host->log->Enter("SlideRange.Count"); return 1; }
    ComPtr<IShapes> Shapes() override
    {
        m_host->log->Enter("SlideRange.Shapes");
        return MakeMemoryShapes(m_host, CurrentSlide(*m_pres)->shapes);
    }

private:
    HostStatePtr m_host;
    PresPtr m_pres;
};

// Keeps no selection of its own: the selected slide comes from currentSlide, and the selected
// shapes from the id list of that slide. A Selection object held by a caller therefore shows the
// state at the time of each call.
class MemorySelection final : public HostObject<powerpoint::ISelection> {
public:
    MemorySelection(HostStatePtr host, PresPtr pres) : m_host(std::move(host)), m_pres(std::move(pres)) {}
    std::u16string TypeName() override { return u"Selection"; }
    ComPtr<powerpoint::ISlideRange> SlideRange() override
    {
        m_host->log->Enter("Selection.SlideRange");
        // Called only for its check. Without it a presentation with no current slide would hand
        // out a range here and fail later, in SlideRange.Shapes.
        CurrentSlide(*m_pres);
        return MakeHostObject<MemorySlideRange>(m_host, m_pres);
    }
    ComPtr<IShapeRange> ShapeRange() override
    {
        m_host->log->Enter("Selection.ShapeRange");
        auto slide = CurrentSlide(*m_pres);
        // The shapes come in drawing order, back to front, not in the order they were selected:
        // ids {3, 1} over shapes 1, 2, 3 give 1, then 3. Ids without a shape in the list drop out.
        auto shapes = ShapesWithIds(*slide->shapes, slide->shapes->selected);
        // Having nothing selected is an error here, not an empty range, so callers have to expect
        // the exception.
        if (shapes.empty())
            Raise(kErrNothingSelected, u"Nothing appropriate is currently selected.");
        return MakeMemoryShapeRange(m_host, slide->shapes, std::move(shapes));
    }

private:
    HostStatePtr m_host;
    PresPtr m_pres;
};

class MemoryDocumentWindow final : public HostObject<powerpoint::IDocumentWindow> {
public:
    MemoryDocumentWindow(HostStatePtr host, PresPtr pres) : m_host(std::move(host)), m_pres(std::move(pres)) {}
    std::u16string TypeName() override { return u"DocumentWindow"; }
    ComPtr<powerpoint::ISelection> Selection() override
    {
        m_host->log->Enter("DocumentWindow.Selection");
        // The current slide is not checked at this step; a presentation without slides still
        // yields a Selection, whose members then raise.
        return MakeHostObject<MemorySelection>(m_host, m_pres);
    }

private:
    HostStatePtr m_host;
    PresPtr m_pres;
};

class MemoryPresentation final : public HostObject<powerpoint::IPresentation> {
public:
    MemoryPresentation(HostStatePtr host, PresPtr pres) : m_host(std::move(host)), m_pres(std::move(pres)) {}
    std::u16string TypeName() override { return u"Presentation"; }
    std::u16string Name() override { Enter("Name"); return m_pres->name; }
    std::u16string Path() override { Enter("Path"); return m_pres->path; }
    bool ReadOnly() override { Enter("ReadOnly"); return m_pres->readOnly; }
    void Save() override
    {
        Enter("Save");
        // The read-only test comes first, so a presentation that is read-only and also has no path
        // reports being read-only. saveCount rises only after both tests pass; saving writes no
        // file.
        if (m_pres->readOnly)
            Raise(kErrObjectDefined, u"The presentation \"" + m_pres->name + u"\" is read-only; save it under another name.");
        if (m_pres->path.empty())
            Raise(kErrObjectDefined, u"The presentation \"" + m_pres->name + u"\" has never been saved; it has no file to save to.");
        ++m_pres->saveCount;
    }
    ComPtr<IDocumentProperties> BuiltinDocumentProperties() override
    {
        Enter("BuiltinDocumentProperties");
        // The store is a raw pointer to a member of the presentation data. Passing m_pres along as
        // owner keeps that data alive for as long as the property view exists, even after this
        // object is released.
        return MakeMemoryProperties(m_host, m_pres, &m_pres->builtin);
    }
    ComPtr<IDocumentProperties> CustomDocumentProperties() override
    {
        Enter("CustomDocumentProperties");
        return MakeMemoryProperties(m_host, m_pres, &m_pres->custom);
    }
    ComPtr<powerpoint::ISlides> Slides() override
    {
        Enter("Slides");
        return MakeHostObject<MemorySlides>(m_host, m_pres);
    }

private:
    void Enter(const char* member) { m_host->log->Enter(std::string("Presentation.") + member); }
    HostStatePtr m_host;
    PresPtr m_pres;
};

class MemoryPowerPointApplication final : public MemoryApplicationBase<powerpoint::IApplication> {
public:
    using MemoryApplicationBase::MemoryApplicationBase;
    ComPtr<powerpoint::IDocumentWindow> ActiveWindow() override
    {
        Enter("ActiveWindow");
        // No open presentation gives a null pointer instead of an error, so the caller must test
        // the result. The window keeps the presentation it was made for, even if the host state
        // later points to another one.
        if (!m_state->presentation) return {};
        return MakeHostObject<MemoryDocumentWindow>(m_state, m_state->presentation);
    }
    ComPtr<powerpoint::IPresentation> ActivePresentation() override
    {
        Enter("ActivePresentation");
        if (!m_state->presentation) return {};
        // The view shares the data with the host state and copies nothing, so an edit through one
        // view shows in the others.
        return MakeHostObject<MemoryPresentation>(m_state, m_state->presentation);
    }
};

} // namespace

ComPtr<IHostApplication> MakeMemoryPowerPointApplication(HostStatePtr state)
{
    return MakeHostObject<MemoryPowerPointApplication>(std::move(state));
}

// Builds test data with that many empty slides; zero or a negative count gives none. Each slide
// owns a separate shape list without an id counter, which AddMemoryPicture creates on the first
// insertion, so picture ids start at 1 on each slide. The path stays empty, so Save raises until a
// test sets one.
std::shared_ptr<PresentationData> MakePresentationData(int slides)
{
    auto p = std::make_shared<PresentationData>();
    p->name = u"Presentation1";
    for (int i = 0; i < slides; ++i)
        p->slides.push_back(std::make_shared<SlideData>());
    return p;
}

} // namespace zm::host::memory
