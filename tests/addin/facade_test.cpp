// The settings facade: every property forwards to its target and marks the
// target's change flag, and only that one.
#include "tests/addin/zm_stamp_fixture.h"

#include "tests/support/error_of.h"

#include "host/object_model/host_errors.h"

#include <functional>

namespace {

// Runs one check over a table of facade properties: set a new value through the facade, then
// compare the facade's getter with the target object's own and look at both change flags. Target
// says which of the two objects, UserBook or StampBook, must receive the value and be marked. The
// macros build each row's three functions from the property name, so facade and target must share
// that name. Two further tests cover values beyond 16 bits and the list of stamp names.
enum class Target { User, Book };

// The functions take the stamp as an argument, since the table is built before any fixture exists.
struct FacadeCase {
    const char* name;
    Target target;
    std::function<void(CZmStamp&)> let;               // a value other than the present one
    std::function<std::u16string(CZmStamp&)> ofTarget;  // the target's value as text
    std::function<std::u16string(CZmStamp&)> ofFacade;  // the facade's get as text
};

const std::u16string kText = u"印影テキスト";

std::u16string Text(bool b) { return b ? u"True" : u"False"; }
// A 16-bit getter result promotes to int and so lands in this overload, not in the one for bool.
std::u16string Text(std::int32_t n) { return zm::text::FromUtf8(std::to_string(n)); }
std::u16string Text(const std::u16string& s) { return s; }

// The value is pasted into the lambda as an expression and evaluated only when the test runs, with
// z in scope. USER_BOOL(StampLog) thus calls z.StampLog(!z.UserBook().StampLog()), which differs
// from the present setting whatever that is.
#define CASE(Name, Target_, target, value)                                                     \
    FacadeCase{#Name, Target_, [](CZmStamp& z) { z.Name(value); },                           \
               [](CZmStamp& z) { return Text(z.target.Name()); }, [](CZmStamp& z) { return Text(z.Name()); }}
#define USER_BOOL(Name) CASE(Name, Target::User, UserBook(), !z.UserBook().Name())
#define USER_TEXT(Name) CASE(Name, Target::User, UserBook(), kText)
// The number has to differ from what the fixture's settings hold, or the test fails on its check
// that the value changed.
#define USER_INT(Name, value) CASE(Name, Target::User, UserBook(), value)
#define BOOK_BOOL(Name) CASE(Name, Target::Book, StampBook(), !z.StampBook().Name())
#define BOOK_TEXT(Name) CASE(Name, Target::Book, StampBook(), kText)
#define BOOK_INT(Name, value) CASE(Name, Target::Book, StampBook(), value)

// Test names are taken from the property names, so a property may appear in only one row.
const FacadeCase kCases[] = {
    USER_BOOL(StampProtectConfirm),
    USER_BOOL(StampVersionUpConfirm),
    USER_BOOL(StampVersionUpProtectConfirm),
    USER_BOOL(StampInline),
    USER_BOOL(StampBehindText),
    USER_INT(StampHorzPosition, 2),
    USER_INT(StampVertPosition, 0),
    USER_BOOL(StampLog),
    USER_TEXT(StampLogFolderPath),
    USER_TEXT(StampLogFilePrefix),
    USER_TEXT(StampLogFileDateFormat),
    USER_TEXT(StampLogFileExt),
    USER_BOOL(StampActionTargetClear),
    USER_BOOL(StampActionPropertyConfirm),
    BOOK_INT(StampWidth, 1234),
    BOOK_INT(StampHeight, 987),
    BOOK_INT(StampColor, 0x00123456),
    BOOK_BOOL(UserCertifyIcon),
    BOOK_TEXT(StampCaptionText),
    BOOK_TEXT(StampDateText),
    BOOK_TEXT(StampNameText),
    BOOK_BOOL(StampCaptionFontAutoSize),
    BOOK_BOOL(StampDateFontAutoSize),
    BOOK_BOOL(StampNameFontAutoSize),
    BOOK_INT(StampType, 5),
    BOOK_INT(FrameShape, 3),
    BOOK_INT(FrameWidth, 77),
    BOOK_BOOL(StampPicture),
    BOOK_TEXT(StampPictureFile),
    BOOK_BOOL(StampProtect),
    BOOK_TEXT(StampProtectPassword),
    BOOK_BOOL(StampProtectRowLock),
    BOOK_BOOL(StampVersionUp),
    BOOK_TEXT(StampVersionUpComment),
    BOOK_BOOL(StampVersionUpProtect),
    BOOK_TEXT(StampVersionUpProtectPassword),
    BOOK_BOOL(StampApproval),
    BOOK_TEXT(StampApprovalKey),
    BOOK_BOOL(StampApprovalProgram),
    BOOK_TEXT(StampApprovalProgramName),
    BOOK_TEXT(StampApprovalProgramParameter),
    BOOK_INT(StampApprovalProgramWindowStyle, 3),
    BOOK_INT(StampImageFormat, 2),
    BOOK_BOOL(AttachNote),
    BOOK_TEXT(AttachNoteGroupName),
    BOOK_TEXT(AttachNotePersonalName),
    BOOK_TEXT(AttachNoteMemo),
    BOOK_INT(AttachNoteColor, 0x00FF00),
    BOOK_INT(StampRotation, 45),
};

// ZmStampTest is already a fixture, so only the parameter interface is added; the plain tests
// below use the same base without parameters.
class Facade : public ZmStampTest, public ::testing::WithParamInterface<FacadeCase> {};

TEST_P(Facade, ForwardsAndMarksOnlyItsTargetChanged)
{
    const FacadeCase& c = GetParam();
    CZmStamp& z = *m_stamp;
    // Both flags are cleared first, otherwise one left set by the fixture's setup could hide a
    // missing mark or look like a wrong one.
    z.UserBook().Modify(false);
    z.StampBook().StampModify(false);

    const std::u16string before = c.ofTarget(z);

    c.let(z);

    // The new value is looked for in the target itself; comparing the facade with itself would
    // miss a setter that forwards nowhere.
    EXPECT_NE(c.ofTarget(z), before);
    EXPECT_EQ(c.ofFacade(z), c.ofTarget(z));
    // Both flags are compared, so marking the wrong object fails, and so does marking both.
    EXPECT_EQ(z.UserBook().Modify(), c.target == Target::User);
    EXPECT_EQ(z.StampBook().StampModify(), c.target == Target::Book);
}

INSTANTIATE_TEST_SUITE_P(Properties, Facade, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZmStampTest, EnumerationLetsRefuseValuesBeyondSixteenBitsAndKeepTheSetting)
{
    CZmStamp& z = *m_stamp;
    const std::int16_t before = z.StampHorzPosition();
    EXPECT_EQ(zmtest::ErrorOf([&] { z.StampHorzPosition(40000); }), zm::host::kErrOverflow);
    EXPECT_EQ(zmtest::ErrorOf([&] { z.StampVertPosition(-40000); }), zm::host::kErrOverflow);
    // 0x10000 cut to 16 bits would be 0, an ordinary-looking value, so the range has to be checked
    // before narrowing.
    EXPECT_EQ(zmtest::ErrorOf([&] { z.StampType(0x10000); }), zm::host::kErrOverflow);
    EXPECT_EQ(z.StampHorzPosition(), before);
    // The refusal must come before the flag is set, or unchanged settings would count as modified.
    EXPECT_FALSE(z.UserBook().Modify());
}

// The count and the index leave out the base stamp, so two new stamps give a count of 2 and
// indexes 0 and 1. The order is not that of creation: Alpha is made second but stands at index 0.
TEST_F(ZmStampTest, StampNamesListTheEntriesAfterTheBaseStamp)
{
    CZmStamp& z = *m_stamp;
    ASSERT_TRUE(z.StampBook().NewStamp(u"承認"));
    ASSERT_TRUE(z.StampBook().NewStamp(u"Alpha"));
    EXPECT_EQ(z.StampNamesCount(), 2);
    EXPECT_EQ(z.StampNames(0), u"Alpha");
    EXPECT_EQ(z.StampNames(1), u"承認");
    EXPECT_EQ(z.StampName(), z.StampBook().SelectStamp());
}

} // namespace
