// The presentation program's host operation object on both host models: stamps in
// the slide's top left corner, in front of or behind the other shapes.
#include "addin/hosts/CZmStampOpePowerPoint.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/powerpoint/powerpoint_application.h"
#include "tests/addin/hosts/ope_fixture.h"

using namespace zm::host;
using namespace zmtest;

namespace {

// Runs the presentation host's operation object over slides.pptx, once on the in-memory model and
// once on the file model. SetUp opens the document before each test, and the checks compare what
// the object answers with what the host's own object model shows for the same slides. Placement is
// steered through m_site, whose fields are set before the call to DoStamp.
class PowerPointOpe : public OpeOver<CZmStampOpePowerPoint> {
protected:
    void SetUp() override { Open("slides.pptx", HostKind::PowerPoint); }

    ComPtr<IShapes> SlideShapes()
    {
        return AppAs<powerpoint::IApplication>()->ActiveWindow()->Selection()->SlideRange()->Shapes();
    }
};

TEST_P(PowerPointOpe, StampsGoToTheTopLeftCornerInTheirOwnSize)
{
    struct Case {
        bool behind;
        std::int16_t rotation;
        float expectedRotation;
    };
    for (const Case& c : {Case{false, 15, 15}, Case{true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "behind " << c.behind);
        // Another shape first, so that the drawing order shows.
        SlideShapes()->AddPicture(Seal(), false, true, 100, 100, 10, 10);
        m_site.behindText = c.behind;
        m_site.rotation = c.rotation;
        auto stamp = m_ope->DoStamp(Seal(), kKey);
        ASSERT_TRUE(stamp);
        EXPECT_FLOAT_EQ(stamp->Left(), 0);
        EXPECT_FLOAT_EQ(stamp->Top(), 0);
        EXPECT_FLOAT_EQ(stamp->Width(), kSealWidth);
        EXPECT_FLOAT_EQ(stamp->Height(), kSealHeight);
        EXPECT_FLOAT_EQ(stamp->Rotation(), c.expectedRotation);
        EXPECT_EQ(stamp->AlternativeText(), kKey);
        auto shapes = SlideShapes();
        const std::int32_t id = m_ope->GetShapeID(stamp);
        // Shapes are numbered from 1 at the back to Count() at the front. With n shapes on the
        // slide before the extra picture, a stamp in front is item n + 2 and one behind is item 1.
        EXPECT_EQ(shapes->Item(c.behind ? 1 : shapes->Count())->Id(), id);
        EXPECT_EQ(m_ope->GetSelectOneObject()->Id(), id);
        // Only the stamp goes; the extra picture stays, so the second pass starts with one shape
        // more.
        stamp->Delete();
    }
}

TEST_P(PowerPointOpe, ShapeIdsOfEverySlideInOrder)
{
    auto presentation = AppAs<powerpoint::IApplication>()->ActivePresentation();
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 1; i <= presentation->Slides()->Count(); ++i) {
        auto shapes = presentation->Slides()->Item(i)->Shapes();
        for (std::int32_t j = 1; j <= shapes->Count(); ++j)
            expected.push_back(shapes->Item(j)->Id());
    }
    m_ope->DoStamp(Seal(), kKey);
    // The site's default is in front of the other shapes, so the new stamp is the last item of its
    // slide.
    expected.push_back(SlideShapes()->Item(SlideShapes()->Count())->Id());
    expected.push_back(0);
    auto ids = m_ope->GetShapeIDs();
    // Sorting stops short of the final 0, so the comparison covers which ids are present and that
    // 0 closes the list, whatever order the ids came in.
    std::sort(expected.begin(), expected.end() - 1);
    std::sort(ids.begin(), ids.end() - 1);
    EXPECT_EQ(ids, expected);
}

TEST_P(PowerPointOpe, ConstantAnswersAndNames)
{
    EXPECT_EQ(m_ope->ActiveContentsName(), u"slides.pptx");
    EXPECT_EQ(m_ope->ActiveDocumentName(), u"slides.pptx");
    EXPECT_EQ(m_ope->ActiveSheetName(), u"");
    EXPECT_EQ(m_ope->ActiveLocation(), u".");
    EXPECT_EQ(m_ope->ActiveRow(), 0);
    EXPECT_FALSE(m_ope->IsProtected());
    // Protect ends without an error but changes nothing: IsProtected still answers false and both
    // unprotect calls answer false too.
    m_ope->Protect(u"pw");
    EXPECT_FALSE(m_ope->IsProtected());
    EXPECT_FALSE(m_ope->Unprotect(u"pw"));
    EXPECT_FALSE(m_ope->VersionUpUnprotect(u"pw"));
    EXPECT_EQ(m_ope->LockRow(), 0);
    EXPECT_FALSE(m_ope->UnlockRow(1));
    EXPECT_TRUE(m_ope->IsReady());
    EXPECT_TRUE(m_ope->Visible());
    EXPECT_FALSE(m_ope->ReadOnly());
    EXPECT_TRUE(m_ope->DoEraseStampImage(kKey));
    EXPECT_FALSE(m_ope->GetSelectOneObject());
    // These members raise an error for this host, where the ones above give a fixed answer.
    EXPECT_EQ(ErrorOf([&] { m_ope->DoEraseStampShape(kKey); }), kErrObjectDoesNotSupportMember);
    EXPECT_EQ(ErrorOf([&] { m_ope->DoStampNew(Seal(), kKey); }), kErrObjectDoesNotSupportMember);
}

INSTANTIATE_TEST_SUITE_P(Models, PowerPointOpe, ::testing::Values(Model::Memory, Model::Ooxml), ModelName);

} // namespace
