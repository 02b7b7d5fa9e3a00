/*
 * Drives a variant enumerator through scripted calls and compares result codes, fetched counts and
 * buffer slots with what each step expects. Every script runs on the items 1, 2 and 3, and a stack
 * of enumerators lets it move to a clone and back, which shows whether their positions are
 * separate. The remaining tests deal with null pointers, an empty list, and the owner that has to
 * stay alive while an enumerator or a clone exists.
 */
#include "platform/com/variant_enumerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One call on the enumerator being driven. Clone switches to the clone; Back
// returns to the enumerator before it, which must have kept its own position.
struct Step {
    enum Op { Next, Skip, Reset, Clone, Back } op;
    // How many items Next or Skip is asked for; the other operations ignore it.
    ULONG celt = 0;
    // Checked for Next and Skip only. Reset and Clone have to give S_OK whatever stands here.
    HRESULT hr = S_OK;
    // Its length is also the count that Next has to report.
    std::vector<std::int32_t> got{};   // what Next handed out
};

struct EnumCase {
    const char* name;
    std::vector<Step> steps;
};

using S = Step;

// In CloneKeepsPosition the original hands out 1 and is cloned; the clone goes on with 2 and 3 and
// runs out. Back on the original, the next item is 2, so the clone's calls did not move it.
const EnumCase kCases[] = {
    {"AllAtOnce", {{S::Next, 3, S_OK, {1, 2, 3}}, {S::Next, 1, S_FALSE, {}}}},
    {"MoreThanLeft", {{S::Next, 2, S_OK, {1, 2}}, {S::Next, 5, S_FALSE, {3}}, {S::Next, 5, S_FALSE, {}}}},
    {"ZeroAsked", {{S::Next, 0, S_OK, {}}, {S::Next, 1, S_OK, {1}}, {S::Skip, 0, S_OK}, {S::Next, 1, S_OK, {2}}}},
    {"SkipWithin", {{S::Skip, 2, S_OK}, {S::Next, 2, S_FALSE, {3}}}},
    {"SkipToTheEnd", {{S::Skip, 3, S_OK}, {S::Next, 1, S_FALSE, {}}}},
    {"SkipPastTheEnd", {{S::Skip, 1, S_OK}, {S::Skip, 5, S_FALSE}, {S::Next, 1, S_FALSE, {}}, {S::Skip, 1, S_FALSE}}},
    {"ResetStartsAgain",
     {{S::Next, 2, S_OK, {1, 2}}, {S::Reset}, {S::Next, 3, S_OK, {1, 2, 3}}, {S::Skip, 9, S_FALSE}, {S::Reset},
      {S::Next, 1, S_OK, {1}}}},
    {"CloneKeepsPosition",
     {{S::Next, 1, S_OK, {1}}, {S::Clone}, {S::Next, 5, S_FALSE, {2, 3}}, {S::Back}, {S::Next, 1, S_OK, {2}}}},
    {"CloneIsIndependent",
     {{S::Clone}, {S::Skip, 3, S_OK}, {S::Back}, {S::Next, 3, S_OK, {1, 2, 3}}, {S::Clone}, {S::Reset},
      {S::Next, 1, S_OK, {1}}}},
};

class VariantEnumeratorCases : public ::testing::TestWithParam<EnumCase> {};

TEST_P(VariantEnumeratorCases, HandsOutInOrder)
{
    // The last entry is the enumerator in use. A script may use Back only after a matching Clone,
    // since popping the first entry would leave nothing to drive.
    std::vector<ComPtr<IEnumVARIANT>> driven{MakeVariantEnumerator({Variant(1), Variant(2), Variant(3)})};
    const Variant untouched(u"untouched");
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        IEnumVARIANT* e = driven.back().Get();
        switch (step.op) {
        case Step::Next: {
            // Two slots more than asked for, so a write past celt lands in memory that the second
            // loop checks.
            std::vector<Variant> buffer(step.celt + 2, untouched);
            // Three items can never give 99, so a count that was not written shows up.
            ULONG fetched = 99;
            EXPECT_EQ(e->Next(step.celt, buffer.data(), &fetched), step.hr);
            ASSERT_EQ(fetched, step.got.size());
            for (std::size_t k = 0; k < step.got.size(); ++k) EXPECT_EQ(buffer[k], Variant(step.got[k]));
            // Nothing past what was fetched is written, least of all past celt.
            for (std::size_t k = step.got.size(); k < buffer.size(); ++k) EXPECT_EQ(buffer[k], untouched);
            break;
        }
        case Step::Skip: EXPECT_EQ(e->Skip(step.celt), step.hr); break;
        case Step::Reset: EXPECT_EQ(e->Reset(), S_OK); break;
        case Step::Clone: {
            ComPtr<IEnumVARIANT> clone;
            ASSERT_EQ(e->Clone(clone.Put()), S_OK);
            ASSERT_TRUE(clone);
            driven.push_back(clone);
            break;
        }
        case Step::Back: driven.pop_back(); break;
        }
    }
}

// The case names become part of the test names, so gtest needs them unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Steps, VariantEnumeratorCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VariantEnumerator, EmptySnapshotAndPointers)
{
    ComPtr<IEnumVARIANT> e = MakeVariantEnumerator({});
    Variant v = Variant(u"untouched");
    ULONG fetched = 99;
    EXPECT_EQ(e->Next(1, &v, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(v, Variant(u"untouched"));
    EXPECT_EQ(e->Skip(1), S_FALSE);

    // One item may be asked for without a count; more need somewhere to say how many came.
    e = MakeVariantEnumerator({Variant(u"a"), Variant(u"b")});
    EXPECT_EQ(e->Next(1, &v, nullptr), S_OK);
    EXPECT_EQ(v, Variant(u"a"));
    Variant two[2];
    EXPECT_EQ(e->Next(2, two, nullptr), E_POINTER);
    EXPECT_EQ(e->Next(1, nullptr, &fetched), E_POINTER);
    EXPECT_EQ(e->Clone(nullptr), E_POINTER);
    // Still gives the second item: the refused calls above did not move the position.
    EXPECT_EQ(e->Next(1, &v, &fetched), S_OK);
    EXPECT_EQ(v, Variant(u"b"));
}

// Stands in for the list whose items an enumerator hands out.
class Owner : public ComObject<IUnknown> {
public:
    explicit Owner(bool* gone) : m_gone(gone) {}

private:
    // Private, so the object cannot be put on the stack or deleted directly; it goes away through
    // Release.
    ~Owner() override { *m_gone = true; }
    bool* m_gone;
};

TEST(VariantEnumerator, KeepsItsOwnerAliveThroughClones)
{
    bool gone = false;
    ComPtr<IUnknown> owner = ComPtr<IUnknown>::Attach(new Owner(&gone));
    ComPtr<IEnumVARIANT> e = MakeVariantEnumerator({Variant(1)}, owner);
    // From here the enumerator alone keeps the owner alive.
    owner = nullptr;
    ComPtr<IEnumVARIANT> clone;
    ASSERT_EQ(e->Clone(clone.Put()), S_OK);
    // With the original gone, the owner can survive only through the clone.
    e = nullptr;
    EXPECT_FALSE(gone);
    clone = nullptr;
    EXPECT_TRUE(gone);
}

} // namespace
