/*
 * Checks the stamp font object: its saved text form, its comparison and copying, and its font
 * dialog. The text form holds name, size and four switches but no character set, so loading looks
 * the set up by name in the thread's font list. Tests that depend on that lookup fill the list
 * first and empty it afterwards. The dialog tests put a scripted dialog in place of the real one
 * and queue its answer before the font asks for it.
 */
#include "stampbook/CZm_Font.h"
#include "stampbook/CZm_FontNames.h"

#include "platform/com/com_error.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/scripted_common_dialogs.h"

#include "tests/stampbook/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// CY counts ten-thousandths, so 10.5 points become 105000.
constexpr CY Points(double pt) { return CY{static_cast<std::int64_t>(pt * 10000)}; }

std::u16string NameOf(IFont& font)
{
    BSTR name;
    font.get_Name(&name);
    return name;
}

std::int16_t CharsetOf(IFont& font)
{
    // No expected set is -1, so a getter that leaves the value alone fails the comparison.
    std::int16_t charset = -1;
    font.get_Charset(&charset);
    return charset;
}

// The font list is per thread; each test starts from a known one.
class FontWithList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearList();
        g_objFontNames.AddItem(u"ＭＳ Ｐゴシック", 128);
        g_objFontNames.AddItem(u"IPAexMincho", 128);
        g_objFontNames.AddItem(u"DejaVu Sans", 0);
    }
    void TearDown() override { ClearList(); }
    static void ClearList()
    {
        // The faces behind a removed one move up, so removing position 0 until the count is 0
        // empties the list.
        while (g_objFontNames.Count() > 0)
            g_objFontNames.RemoveItem(0);
    }
};

struct FormCase {
    const char* what;
    std::u16string face;
    double size;
    bool bold, italic, underline, strikethrough;
    std::u16string form;
};

class FontForm : public FontWithList, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FontForm, SavesAndLoadsTheSixItems)
{
    const FormCase& c = GetParam();
    CZm_Font font;
    // The set given here is 0, while Load finds 128 for the Japanese faces. The comparison below
    // still holds because IsEqual leaves the set out.
    font.InitFont(0, c.face, Points(c.size), c.bold, c.italic, c.underline, c.strikethrough);
    EXPECT_EQ(font.SaveStream(), c.form);

    CZm_Font loaded;
    loaded.Load(c.form);
    EXPECT_TRUE(loaded.IsEqual(font.Font()));
    EXPECT_EQ(loaded.SaveStream(), c.form);
}

INSTANTIATE_TEST_SUITE_P(Forms, FontForm, ::testing::Values(
    FormCase{"plain", u"ＭＳ Ｐゴシック", 16, false, false, false, false,
             u"ＭＳ Ｐゴシック,16,False,False,False,False"},
    FormCase{"half point bold", u"IPAexMincho", 10.5, true, false, false, false,
             u"IPAexMincho,10.5,True,False,False,False"},
    FormCase{"every switch", u"DejaVu Sans", 8.25, true, true, true, true,
             u"DejaVu Sans,8.25,True,True,True,True"}),
    CaseName());

TEST_F(FontWithList, LoadTakesTheCharSetFromTheList)
{
    CZm_Font font;
    font.Load(u"ＭＳ Ｐゴシック,9,False,False,False,False");
    EXPECT_EQ(CharsetOf(*font.Font()), 128);
    font.Load(u"DejaVu Sans,9,False,False,False,False");
    EXPECT_EQ(CharsetOf(*font.Font()), 0);
    // 0 reads as False and -1 as True. The face is not in the list, so its set is 0.
    font.Load(u"Unlisted,9,0,-1,False,False");   // switches may be numbers
    EXPECT_EQ(CharsetOf(*font.Font()), 0);
    bool italic = false;
    font.Font()->get_Italic(&italic);
    EXPECT_TRUE(italic);
}

TEST_F(FontWithList, LoadOfAShortFormFailsAndKeepsWhatWasSetBefore)
{
    CZm_Font font;
    // Items are applied one after another: the name and the 12 points are already set when the
    // missing third item raises the error, and they are not rolled back.
    EXPECT_THROW(font.Load(u"IPAexMincho,12"), ComError);   // the bold item is missing
    EXPECT_EQ(NameOf(*font.Font()), u"IPAexMincho");
    CY size{};
    font.Font()->get_Size(&size);
    EXPECT_EQ(size, Points(12));
    EXPECT_THROW(font.Load(u"IPAexMincho,big,False,False,False,False"), ComError);
}

TEST_F(FontWithList, SetFaceNameTakesTheListedCharSetOrZero)
{
    CZm_Font font;
    font.SetFaceName(u"ipaexmincho");
    // The lookup ignores letter case, but the font keeps the name as the caller spelled it.
    EXPECT_EQ(CharsetOf(*font.Font()), 128);
    EXPECT_EQ(NameOf(*font.Font()), u"ipaexmincho");
    font.SetFaceName(u"Nowhere Sans");
    EXPECT_EQ(CharsetOf(*font.Font()), 0);
}

TEST(Font, IsEqualIgnoresTheCharSetButNotTheLetterCaseOfTheName)
{
    CZm_Font a;
    a.InitFont(128, u"IPAGothic", Points(16), false, false, false, false);
    CZm_Font b;
    b.InitFont(0, u"IPAGothic", Points(16), false, false, false, false);
    EXPECT_TRUE(a.IsEqual(b.Font()));
    b.InitFont(128, u"ipagothic", Points(16), false, false, false, false);
    EXPECT_FALSE(a.IsEqual(b.Font()));
    b.InitFont(128, u"IPAGothic", Points(16.5), false, false, false, false);
    EXPECT_FALSE(a.IsEqual(b.Font()));
    EXPECT_FALSE(a.IsEqual(nullptr));
}

TEST(Font, FontLetCopiesAndTheHeldFontStaysItsOwn)
{
    CZm_Font source;
    source.InitFont(128, u"IPAMincho", Points(20), true, true, false, true);
    // The weight is set apart from the bold switch, to show that the copy carries it too and not
    // just the six items of the text form.
    source.Font()->put_Weight(800);
    CZm_Font copy;
    copy.Font(source.Font());
    EXPECT_NE(copy.Font().Get(), source.Font().Get());
    EXPECT_TRUE(copy.IsEqual(source.Font()));
    EXPECT_EQ(CharsetOf(*copy.Font()), 128);
    std::int16_t weight = 0;
    copy.Font()->get_Weight(&weight);
    EXPECT_EQ(weight, 800);

    // The copy is a separate font object, so a later change to the source must not reach it.
    source.Font()->put_Name(u"Changed");
    EXPECT_EQ(NameOf(*copy.Font()), u"IPAMincho");
    // Assigning null is ignored, and the font held before stays.
    copy.Font(nullptr);
    EXPECT_EQ(NameOf(*copy.Font()), u"IPAMincho");
}

using zm::system::ScopedPort;
using zm::ui::CommonDialogPort;
using zm::ui::FontChoice;
using zm::ui::ScriptedCommonDialogs;

class FontDialog : public ::testing::Test {
protected:
    void SetUp() override { m_font.InitFont(128, u"IPAGothic", Points(10.5), true, false, false, false); }

    std::shared_ptr<ScriptedCommonDialogs> m_dialogs = std::make_shared<ScriptedCommonDialogs>();
    // Must be declared after m_dialogs, because members are initialised in declaration order and
    // this one is built from it.
    ScopedPort<CommonDialogPort> m_scoped{m_dialogs};
    zm::ui::CommonDialog m_dialog;
    CZm_Font m_font;
    std::int32_t m_color = 0x0000FF;
};

TEST_F(FontDialog, StartsWithTheFontAndTakesTheChoiceButNotTheCharSet)
{
    // The choice differs from the starting font in every item, so one that is not taken over shows
    // up.
    m_dialogs->QueueFont(FontChoice{u"IPAMincho", 20, false, true, true, true, 0x00FF0000});
    EXPECT_TRUE(m_font.ShowFontDialog(m_dialog, m_color));

    ASSERT_EQ(m_dialogs->FontRequests().size(), 1u);
    const zm::ui::FontRequest request = m_dialogs->FontRequests()[0];
    EXPECT_EQ(request.initial, (FontChoice{u"IPAGothic", 10.5, true, false, false, false, 0x0000FF}));
    EXPECT_EQ(request.flags, 257u);

    CZm_Font expected;
    // IsEqual passes over the 0 given here as the set, so the set is checked separately: it stays
    // 128 from SetUp.
    expected.InitFont(0, u"IPAMincho", Points(20), false, true, true, true);
    EXPECT_TRUE(m_font.IsEqual(expected.Font()));
    EXPECT_EQ(CharsetOf(*m_font.Font()), 128);
    EXPECT_EQ(m_color, 0x00FF0000);
}

TEST_F(FontDialog, CancelledKeepsTheFontAndTheColour)
{
    // An empty answer stands for a cancelled dialog.
    m_dialogs->QueueFont(std::nullopt);
    EXPECT_FALSE(m_font.ShowFontDialog(m_dialog, m_color));
    EXPECT_EQ(m_color, 0x0000FF);
    EXPECT_EQ(m_font.SaveStream(), u"IPAGothic,10.5,True,False,False,False");
}

} // namespace
