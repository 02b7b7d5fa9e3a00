// The word processor's host operation object on both host models: inline and
// floating stamps at the selection, protection and versions, ids and selection.
#include "addin/hosts/CZmStampOpeWord.h"
#include "host/object_model/host_errors.h"
#include "host/object_model/word/word_application.h"
#include "tests/addin/hosts/ope_fixture.h"

using namespace zm::host;
using namespace zmtest;

namespace {

// Exercises the word processor's operation object over report.docx on both host models, and its
// Setup check on a bare object. The fixture opens the document with an empty selection at its
// start, and stamps go in there as inline pictures or floating shapes, depending on m_site.
// Results are read back through the host's object model, and on the in-memory model also through
// m_state, which holds the call log and the shape list. m_state is null on the file model, so each
// use of it is guarded by Memory().
class WordOpe : public OpeOver<CZmStampOpeWord> {
protected:
    void SetUp() override { Open("report.docx", HostKind::Word); }

    ComPtr<word::IApplication> App() { return AppAs<word::IApplication>(); }
};

TEST_P(WordOpe, AnInlineStampSitsInTheTextWithoutRotationOrOrder)
{
    // Rotation and order are set as well, to show that an inline stamp ignores them.
    m_site.inline_ = true;
    m_site.rotation = 30;
    m_site.behindText = true;
    auto stamp = m_ope->DoStamp(Seal(), kKey);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->AlternativeText(), kKey);
    EXPECT_FLOAT_EQ(stamp->Width(), kSealWidth);
    // An inline picture has no id and is no floating shape.
    EXPECT_EQ(m_ope->GetShapeID(stamp), -1);
    EXPECT_EQ(App()->ActiveDocument()->Shapes()->Count(), 0);
    // The list of ids closes with a 0, so a document without floating shapes gives just {0}.
    EXPECT_EQ(m_ope->GetShapeIDs(), std::vector<std::int32_t>{0});
    if (Memory()) {
        // The log shows that the host was not even asked to turn or reorder the picture, which the
        // result alone could not prove.
        EXPECT_EQ(m_state->log->Count("InlineShape.SetRotation"), 0);
        EXPECT_EQ(m_state->log->Count("InlineShape.ZOrder"), 0);
    }
}

TEST_P(WordOpe, AFloatingStampIsOneSelectedShapeWithRotationAndOrder)
{
    struct Case {
        std::int16_t rotation;
        bool behind;
        float expectedRotation;
    };
    // The third case shows that a negative rotation is not applied: -20 leaves the stamp at 0,
    // while its place behind the text still takes effect.
    for (const Case& c : {Case{30, true, 30}, Case{0, false, 0}, Case{-20, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation);
        m_site.rotation = c.rotation;
        m_site.behindText = c.behind;
        auto stamp = m_ope->DoStamp(Seal(), kKey);
        ASSERT_TRUE(stamp);
        // A floating stamp comes back as an object that also answers as a shape range, here with
        // exactly one member.
        auto range = QueryAs<IShapeRange>(stamp);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->Count(), 1);
        EXPECT_EQ(stamp->AlternativeText(), kKey);
        EXPECT_FLOAT_EQ(stamp->Rotation(), c.expectedRotation);
        EXPECT_FLOAT_EQ(stamp->Width(), kSealWidth);
        EXPECT_FLOAT_EQ(stamp->Height(), kSealHeight);
        const std::int32_t id = m_ope->GetShapeID(stamp);
        // A real id is above 0, which keeps it apart from the -1 of an inline picture and the 0
        // that closes the id list.
        EXPECT_GT(id, 0);
        // The stamp is the selected object the stamp information reads.
        auto selected = m_ope->GetSelectOneObject();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->Id(), id);
        if (Memory()) {
            EXPECT_EQ(m_state->word->shapes->items.back()->behindText, c.behind);
        }
        // The document has no other floating shapes, so after this the next pass's stamp is again
        // the only one, and items.back() finds it whatever its drawing order.
        stamp->Delete();
    }
}

TEST_P(WordOpe, ShapeIdsAndTheSingleSelectedShape)
{
    EXPECT_EQ(m_ope->GetShapeIDs(), std::vector<std::int32_t>{0});
    EXPECT_FALSE(m_ope->GetSelectOneObject());
    auto a = m_ope->DoStamp(Seal(), kKey);
    auto b = m_ope->DoStamp(Seal(), kKey);
    const auto ids = m_ope->GetShapeIDs();
    // Two stamps and the closing 0.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(std::vector<std::int32_t>(ids.begin(), ids.end() - 1),
              (std::vector<std::int32_t>{App()->ActiveDocument()->Shapes()->Item(1)->Id(),
                                         App()->ActiveDocument()->Shapes()->Item(2)->Id()}));
    EXPECT_EQ(ids.back(), 0);
    // Two shapes selected: none.
    a->Select(true);
    // The argument tells whether the selection is replaced; false adds b to a, so two shapes are
    // selected.
    b->Select(false);
    EXPECT_FALSE(m_ope->GetSelectOneObject());
}

TEST_P(WordOpe, ProtectionRoundTrips)
{
    EXPECT_FALSE(m_ope->IsProtected());
    EXPECT_FALSE(m_ope->Unprotect(u"pw"));   // not protected: the host is not asked
    if (Memory()) {
        EXPECT_EQ(m_state->log->Count("Document.Unprotect"), 0);
    }
    m_ope->Protect(u"pw");
    EXPECT_TRUE(m_ope->IsProtected());
    // Protecting again, with any password, ends without an error.
    EXPECT_EQ(ErrorOf([&] { m_ope->Protect(u""); }), S_OK);
    EXPECT_EQ(ErrorOf([&] { m_ope->Protect(u"other"); }), S_OK);
    EXPECT_FALSE(m_ope->Unprotect(u"wrong"));
    EXPECT_TRUE(m_ope->IsProtected());
    // The first password still opens the document, so the Protect calls with an empty and another
    // password did not replace it.
    EXPECT_TRUE(m_ope->Unprotect(u"pw"));
    EXPECT_FALSE(m_ope->IsProtected());

    // The version members: protect raises when it fails, unprotect answers.
    m_ope->VersionUpProtect(u"v");
    // Unlike Protect, which passes quietly over a document already protected, this member lets the
    // host's error through.
    EXPECT_EQ(ErrorOf([&] { m_ope->VersionUpProtect(u"v"); }), kErrDocumentProtected);
    EXPECT_FALSE(m_ope->VersionUpUnprotect(u"bad"));
    EXPECT_TRUE(m_ope->VersionUpUnprotect(u"v"));
    EXPECT_FALSE(m_ope->VersionUpUnprotect(u"v"));   // not protected any more
}

TEST_P(WordOpe, VersionsNamesAndConstants)
{
    // The count is compared with its earlier value, so the test does not depend on how many
    // versions the document starts with.
    const std::int32_t before = App()->ActiveDocument()->Versions()->Count();
    m_ope->VersionUpSave(u"承認前");
    EXPECT_EQ(App()->ActiveDocument()->Versions()->Count(), before + 1);
    EXPECT_EQ(m_ope->ActiveContentsName(), u"report.docx");
    EXPECT_EQ(m_ope->ActiveDocumentName(), u"report.docx");
    EXPECT_EQ(m_ope->DocumentName(), u"report.docx");
    EXPECT_EQ(m_ope->ActiveSheetName(), u"");
    EXPECT_EQ(m_ope->ActiveLocation(), u".");
    EXPECT_EQ(m_ope->ActiveRow(), 0);
    EXPECT_EQ(m_ope->LockRow(), 0);
    EXPECT_FALSE(m_ope->UnlockRow(3));
    EXPECT_TRUE(m_ope->DoEraseStampImage(kKey));
    EXPECT_TRUE(m_ope->IsReady());
    EXPECT_FALSE(m_ope->ReadOnly());
    EXPECT_TRUE(m_ope->Visible());
    EXPECT_EQ(m_ope->DocumentObject()->Name(), u"report.docx");
    // The plus sign turns each lambda into a plain function pointer. Without it the three would
    // have different types and the braced list could not be looped over.
    for (auto call : {+[](IZmStampOpe& o) { o.DoStampNew(Seal(), kKey); },
                      +[](IZmStampOpe& o) { o.DoStampOld(Seal(), kKey); },
                      +[](IZmStampOpe& o) { o.DoEraseStampShape(kKey); }})
        EXPECT_EQ(ErrorOf([&] { call(*m_ope); }), kErrObjectDoesNotSupportMember);
}

TEST_P(WordOpe, SmartTagTargetSelectedAndTheCursorAfterIt)
{
    auto range = App()->Selection()->Range();
    // The flag chooses between selecting the target (true) and leaving only a cursor behind it
    // (false).
    m_ope->SmartTagActionTargetSelect(ComPtr<IHostObject>(range), true);
    EXPECT_EQ(App()->Selection()->Range()->Start(), range->Start());
    m_ope->SmartTagActionTargetSelect(ComPtr<IHostObject>(range), false);
    auto after = App()->Selection()->Range();
    // Equal ends mean an empty selection, that is a cursor, and it may not lie before the end of
    // the target.
    EXPECT_EQ(after->Start(), after->End());
    EXPECT_GE(after->Start(), range->End());
}

INSTANTIATE_TEST_SUITE_P(Models, WordOpe, ::testing::Values(Model::Memory, Model::Ooxml), ModelName);

// A plain test without the fixture, because the fixture's Open would already have called Setup.
TEST(WordOpeSetup, RefusesAnotherHostsApplicationAndRaisesBeforeSetup)
{
    CZmStampOpeWord ope;
    // Error 91 is Visual Basic's "object variable not set", raised here because no application has
    // been given yet.
    EXPECT_EQ(ErrorOf([&] { ope.DocumentName(); }), AutomationError(91));
    auto state = std::make_shared<memory::HostState>();
    state->kind = HostKind::Excel;
    // The Excel state gets a workbook of its own, so the application handed to Setup differs from
    // an accepted one in its host kind.
    state->workbook = memory::MakeWorkbookData({u"Sheet1"});
    FakeOpeSite site;
    EXPECT_EQ(ErrorOf([&] { ope.Setup(memory::MakeMemoryApplication(state), &site); }), kErrInvalidCall);
}

} // namespace
