/*
 * Checks the in-memory clipboard both as the default behind the clipboard port and on its own. The
 * tests cover replacing the port for a scope, storing bytes under format numbers, saving and
 * restoring the whole content, and a clipboard that is busy for a set number of calls. Results
 * come as an HRESULT or as an optional with an HRESULT beside it, which is how an empty clipboard
 * is told from a busy one.
 */
#include "platform/system/scoped_port.h"
#include "platform/ui/memory_clipboard.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zm::ui;
using zm::system::ScopedPort;

namespace {

// Begins like a bitmap file but is far too short to be one, so the tests pass only if the bytes
// are kept as given.
const ByteArray kFace{'B', 'M', 1, 2, 3};

TEST(ClipboardPort, DefaultsToOneMemoryClipboardAndASwapIsUndone)
{
    auto real = ClipboardPort::Current();
    ASSERT_TRUE(std::dynamic_pointer_cast<MemoryClipboard>(real));
    // The add-in and the host reach the same clipboard.
    EXPECT_EQ(ClipboardPort::Current(), real);
    {
        // The inner scope ends the swap: ScopedPort's destructor puts the earlier clipboard back,
        // which the last check confirms.
        auto own = std::make_shared<MemoryClipboard>();
        ScopedPort<ClipboardPort> use(own);
        EXPECT_EQ(ClipboardPort::Current(), own);
    }
    EXPECT_EQ(ClipboardPort::Current(), real);
}

TEST(MemoryClipboard, ABitmapIsOfferedAsBothBitmapFormatsAndReplacesWhatWasThere)
{
    MemoryClipboard clipboard;
    ASSERT_EQ(clipboard.SetData(7, {'x'}), S_OK);
    ASSERT_EQ(clipboard.SetData(CF_BITMAP, kFace), S_OK);
    // Starts as a failure so that S_OK afterwards proves GetData wrote it.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(clipboard.GetData(CF_DIB, &hr), kFace);
    EXPECT_EQ(hr, S_OK);
    // Setting the bitmap emptied the clipboard first, so the entry under 7 is gone.
    EXPECT_EQ(clipboard.GetData(7), std::nullopt);
    ASSERT_EQ(clipboard.Clear(), S_OK);
    EXPECT_EQ(clipboard.GetData(CF_BITMAP, &hr), std::nullopt);
    EXPECT_EQ(hr, S_OK);   // empty, not busy
}

TEST(MemoryClipboard, ASnapshotPutsEveryFormatBack)
{
    MemoryClipboard clipboard;
    ASSERT_EQ(clipboard.SetData(13, {'t', 0}), S_OK);
    auto saved = clipboard.Snapshot();
    ASSERT_TRUE(saved);
    ASSERT_EQ(clipboard.SetData(CF_BITMAP, kFace), S_OK);
    // Must do two things: bring back format 13, which the bitmap displaced, and remove the bitmap.
    ASSERT_EQ(clipboard.Restore(*saved), S_OK);
    EXPECT_EQ(clipboard.GetData(13), (ByteArray{'t', 0}));
    EXPECT_EQ(clipboard.GetData(CF_BITMAP), std::nullopt);
    ASSERT_EQ(clipboard.Restore({}), S_OK);
    EXPECT_EQ(clipboard.Snapshot(), ClipboardContent{});
}

struct BusyCase {
    const char* name;
    // Reduces every operation to one HRESULT, so a single test body serves them all.
    std::function<HRESULT(MemoryClipboard&)> call;
};

class BusyClipboard : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BusyClipboard, RefusesTheNextCallsAndKeepsWhatItHolds)
{
    MemoryClipboard clipboard;
    ASSERT_EQ(clipboard.SetData(CF_BITMAP, kFace), S_OK);
    // The next two calls fail, whichever operation they are, and the third works. Finding kFace
    // then shows that the refused calls changed nothing.
    clipboard.RefuseNext(2);
    EXPECT_EQ(GetParam().call(clipboard), E_ACCESSDENIED);
    EXPECT_EQ(GetParam().call(clipboard), E_ACCESSDENIED);
    // The third call goes through: a retry after the other program let go succeeds.
    EXPECT_EQ(clipboard.GetData(CF_BITMAP), kFace);
}

INSTANTIATE_TEST_SUITE_P(Calls, BusyClipboard, ::testing::Values(
    BusyCase{"Clear", [](MemoryClipboard& c) { return c.Clear(); }},
    BusyCase{"SetData", [](MemoryClipboard& c) { return c.SetData(CF_BITMAP, {'B', 'M'}); }},
    BusyCase{"GetData", [](MemoryClipboard& c) {
        // Becomes the result only when no data comes back. A refusal that left it untouched would
        // return S_OK and fail the test.
        HRESULT hr = S_OK;
        return c.GetData(CF_BITMAP, &hr) ? S_OK : hr;
    }},
    BusyCase{"Snapshot", [](MemoryClipboard& c) {
        HRESULT hr = S_OK;
        return c.Snapshot(&hr) ? S_OK : hr;
    }},
    BusyCase{"Restore", [](MemoryClipboard& c) { return c.Restore({}); }}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

} // namespace
