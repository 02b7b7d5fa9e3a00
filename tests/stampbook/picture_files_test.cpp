/*
 * Exercises the list of picture paths through its public calls: paths go in by AddItem and come
 * back by position, by path or as a whole through FetchCollection. The tests pin down three rules:
 * the order of positions, matching that ignores letter case, and a ComError for a position outside
 * the list.
 */
#include "stampbook/CZmStampPictureFiles.h"

#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> Paths(const CZmStampPictureFiles& list)
{
    std::vector<std::u16string> paths;
    for (const Collection::Entry& entry : list.FetchCollection())
        paths.push_back(entry.item.bstrVal());
    return paths;
}

TEST(PictureFiles, PathsStandInCodeUnitOrderAndAreUniqueWhateverTheirCase)
{
    CZmStampPictureFiles list;
    EXPECT_EQ(list.AddItem(u"C:\\b.bmp"), u"C:\\b.bmp");
    EXPECT_EQ(list.AddItem(u"C:\\A.bmp"), u"C:\\A.bmp");
    EXPECT_EQ(list.AddItem(u"c:\\b.BMP"), std::nullopt);
    EXPECT_EQ(Paths(list), (std::vector<std::u16string>{u"C:\\A.bmp", u"C:\\b.bmp"}));
    EXPECT_EQ(list.GetItem(u"C:\\B.BMP"), u"C:\\b.bmp");
    EXPECT_TRUE(list.IsKeyUsed(u"c:\\a.bmp"));

    list.AddItem(u"D:\\写真\\印影.png");
    EXPECT_EQ(list.Item(2), u"D:\\写真\\印影.png");
    // "/" (0x2F) sorts before "C" and "D", so this path takes position 0 and moves the others up:
    // a position holds only until the next insertion.
    list.AddItem(u"/home/u/seal.png");
    EXPECT_EQ(list.Item(0), u"/home/u/seal.png");
}

TEST(PictureFiles, AFreshListIsEmptyAndPositionsOutsideItFail)
{
    CZmStampPictureFiles list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetItem(u"x"), std::nullopt);
    EXPECT_THROW(list.Item(0), ComError);
    EXPECT_THROW(list.RemoveItem(0), ComError);
    list.AddItem(u"x");
    list.RemoveItem(0);
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
