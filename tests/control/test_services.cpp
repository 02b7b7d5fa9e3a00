// The services the add-in calls by DISPID: the font list, the account's domain and full name,
// and the About box.
#include "control_fixture.h"

#include "control/impresk_resource_images.h"

#include "platform/gdi/font_engine.h"
#include "platform/system/account.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/scripted_message_box.h"
#include "platform/ui/forms/scripted_user.h"
#include "control/ImpreskAboutDlg.h"

#include <set>

namespace {

// Checks the control's service methods and the images built into the module. PrepareFonts makes
// the font list and gives its length, and FetchFonts then reads one row by index, so the first
// call has to come before the second. The account and the form display are replaced through scoped
// ports, while the font list is compared with what the font engine itself enumerates. The image
// test reads raw bytes and checks sizes and pixels at fixed offsets.
struct FontRow {
    std::u16string face;
    std::int16_t charSet;
    friend bool operator==(const FontRow&, const FontRow&) = default;
};

std::vector<FontRow> FetchAll(ImpreskCtl& ctl, std::int16_t count)
{
    std::vector<FontRow> rows;
    for (std::int16_t i = 0; i < count; ++i) {
        FontRow row;
        // EXPECT is needed here: a fatal ASSERT works only in a function that returns void.
        EXPECT_EQ(ctl.FetchFonts(i, &row.charSet, &row.face), S_OK);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ControlTest, FontListHoldsEachFaceOnceWithItsFirstCharacterSet)
{
    std::int16_t count = 0;
    ASSERT_EQ(ctl->PrepareFonts(&count), S_OK);
    ASSERT_GT(count, 0);
    const std::vector<FontRow> rows = FetchAll(*ctl, count);

    // What the enumeration reports, a face again at once in another character set dropped.
    std::vector<FontRow> expected;
    for (const auto& e : zm::gdi::FontEngine::Instance().EnumerateFamilies(zm::gdi::kDefaultCharset)) {
        // Names that start with @ are the variants of a font for vertical writing, and the list
        // leaves them out.
        if (!e.faceName.empty() && e.faceName[0] == u'@') continue;
        // Only the row just before is compared, so this drops repeats that follow one another: a
        // face reported with set 128 and then 0 keeps 128. The set of faces below proves that none
        // returns later.
        if (!expected.empty() && expected.back().face == e.faceName) continue;
        expected.push_back({e.faceName, std::int16_t(e.charSet)});
    }
    EXPECT_EQ(rows, expected);

    std::set<std::u16string> faces;
    bool japanese = false;
    for (const FontRow& row : rows) {
        EXPECT_TRUE(faces.insert(row.face).second) << "twice: " << std::string(row.face.begin(), row.face.end());
        EXPECT_NE(row.face.front(), u'@');
        if (row.charSet == 128) japanese = true;
    }
    // The IPA faces cover Japanese, reported first with the Shift-JIS set.
    EXPECT_TRUE(japanese);

    // A second call must build the list anew; adding to the old one would double the count.
    std::int16_t again = 0;
    ctl->PrepareFonts(&again);
    EXPECT_EQ(again, count);
}

TEST_F(ControlTest, FetchFontsOutsideTheListIsRefused)
{
    std::int16_t count = 0;
    ctl->PrepareFonts(&count);
    // Rows run from 0 to count - 1, so count itself is the first index past the end.
    for (std::int16_t index : {std::int16_t(-1), count, std::int16_t(32767)}) {
        // Both outputs start with other values, to show that a refused call still clears them.
        std::int16_t charSet = 99;
        BSTR face = u"left over";
        EXPECT_EQ(ctl->FetchFonts(index, &charSet, &face), E_INVALIDARG);
        EXPECT_EQ(charSet, 0);
        EXPECT_EQ(face, u"");
    }
    // The list belongs to one control: this one has prepared nothing, so even index 0 is refused.
    auto fresh = ComPtr<ImpreskCtl>::Attach(new ImpreskCtl());
    std::int16_t charSet = 0;
    BSTR face;
    EXPECT_EQ(fresh->FetchFonts(0, &charSet, &face), E_INVALIDARG);
}

struct AccountCase {
    const char* name;
    // No value means that no account name could be had.
    std::optional<std::u16string> user;
    std::u16string domain;
    std::u16string fullName;
    std::u16string expectedDomain;
    std::u16string expectedFullName;
};

class UserLookup : public ControlTest, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(UserLookup, DomainAndFullNameOfTheAccount)
{
    auto account = std::make_shared<zm::system::FakeAccount>();
    account->userName = GetParam().user;
    account->computerName = u"DESK7";
    account->domainName = GetParam().domain;
    account->fullName = GetParam().fullName;
    zm::system::ScopedPort<zm::system::Account> port(account);
    BSTR domain = u"x", full = u"x";
    // Both calls succeed even when nothing is known; the answer is then an empty text and not an
    // error.
    EXPECT_EQ(ctl->GetUserDomainName(&domain), S_OK);
    EXPECT_EQ(ctl->GetUserFullName(&full), S_OK);
    EXPECT_EQ(domain, GetParam().expectedDomain);
    EXPECT_EQ(full, GetParam().expectedFullName);
}

// A full name is given only for a directory account. A domain equal to the computer name DESK7
// means a local account: the domain is returned but the name stays empty. Without a user both are
// empty, although CORP is known.
INSTANTIATE_TEST_SUITE_P(
    Accounts, UserLookup,
    ::testing::Values(AccountCase{"LocalAccountInNoDomain", u"hanako", u"DESK7", u"Hanako Yamada", u"DESK7", u""},
                      AccountCase{"DirectoryAccount", u"hanako", u"CORP", u"山田 花子", u"CORP", u"山田 花子"},
                      AccountCase{"NoDomainKnown", u"hanako", u"", u"Someone", u"", u""},
                      AccountCase{"NoAccount", std::nullopt, u"CORP", u"Someone", u"", u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlTest, AboutBoxShowsItsDialogModallyUntilOK)
{
    auto user = std::make_shared<zm::forms::ScriptedUser>();
    zm::system::ScopedPort<zm::forms::FormDisplay> display{user};
    std::u16string text;
    bool icon = false;
    // The answer has to be set up before AboutBox, which does not return until the dialog closes.
    // The text and the icon state are copied out here, while the dialog is open, and the click on
    // cmdOK then ends it.
    user->OnModal(u"ImpreskAboutDlg", [&](zm::forms::Form& f) {
        auto& dlg = static_cast<ImpreskAboutDlg&>(f);
        text = dlg.lblProduct.Caption();
        icon = !dlg.picIcon.Picture().empty();
        zm::forms::ScriptedUser::Click(f, u"cmdOK");
    });
    EXPECT_EQ(ctl->AboutBox(), S_OK);
    EXPECT_EQ(text, u"Zelmarc/COM Corvane 2.0");
    EXPECT_TRUE(icon);
    EXPECT_TRUE(user->Unanswered().empty());
}

} // namespace

namespace {

// PNG stores its numbers with the highest byte first. Shifting gives the same result on any
// machine, but the caller must make sure that four bytes follow at.
std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The toolbox bitmap and the module icon are whole images of their sizes, and
// the bitmap shows the red seal on the toolbox's grey.
TEST(ModuleImages, TheToolboxBitmapAndTheModuleIconAreThere)
{
    const auto bitmap = ImpreskResourceImage(kToolboxBitmapID, 16);
    // The headers take 14 + 40 = 54 bytes. A row is 16 pixels of 3 bytes, 48 in all, already a
    // multiple of 4 and so without padding; the whole is 822 bytes. The fixed offsets below depend
    // on this size.
    ASSERT_EQ(bitmap.size(), 54u + 16 * 48);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');
    EXPECT_EQ(bitmap[18], 16);   // width
    EXPECT_EQ(bitmap[22], 16);   // height
    EXPECT_EQ(bitmap[28], 24);   // bits a pixel
    auto pixel = [&](int x, int y) {   // bottom-up rows, blue green red
        // The top row is stored last: pixel (0, 0) lies at 54 + 15 * 48 = 774, and (1, 7) at 54 +
        // 8 * 48 + 3 = 441.
        const std::size_t at = 54 + std::size_t(15 - y) * 48 + std::size_t(x) * 3;
        return std::array<int, 3>{bitmap[at + 2], bitmap[at + 1], bitmap[at]};
    };
    EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{192, 192, 192}));
    EXPECT_EQ(pixel(1, 7), (std::array<int, 3>{255, 0, 0}));   // the ring
    for (int size : {32, 16}) {
        const auto icon = ImpreskResourceImage(kModuleIconID, size);
        // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 in all, with the
        // width at 16 and the height at 20.
        ASSERT_GT(icon.size(), 33u) << size;
        EXPECT_EQ(icon[1], 'P');
        EXPECT_EQ(BigEndian32(icon, 16), std::uint32_t(size));
        EXPECT_EQ(BigEndian32(icon, 20), std::uint32_t(size));
        ComPtr<IPicture> picture;
        // A correct header does not prove that the rest can be decoded, so the icon is loaded as
        // well.
        EXPECT_TRUE(LoadPictureFromBytes(std::vector<std::uint8_t>(icon.begin(), icon.end()), picture));
    }
    // An id without an image gives an empty result, which callers can test for.
    EXPECT_TRUE(ImpreskResourceImage(202, 32).empty());
}

} // namespace
