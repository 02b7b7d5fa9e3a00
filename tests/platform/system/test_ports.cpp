/*
 * Exercises the environment, account, message pump and key state ports, each reached through its
 * static Current(). Real implementations are checked against the running process, and fakes are
 * installed with ScopedPort, which puts them behind the same Current() call until the test ends.
 * Fakes are kept in a shared pointer so that a test can still change or inspect them after
 * installing them.
 */
#include "platform/system/account.h"
#include "platform/system/environment.h"
#include "platform/system/key_state.h"
#include "platform/system/message_pump.h"
#include "platform/system/scoped_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

using namespace zm::system;

namespace {

TEST(EnvironmentPort, RealReadsTheProcessAndFakeItsOwnTable)
{
    setenv("ZM_TEST_VALUE", "承認 COMPAT_APPDATA", 1);
    unsetenv("ZM_TEST_UNSET");
    EXPECT_EQ(Environment::Current()->Get(u"ZM_TEST_VALUE"), u"承認 COMPAT_APPDATA");
    // Get tells an unset variable apart by returning no value, while Value turns it into an empty
    // string.
    EXPECT_EQ(Environment::Current()->Get(u"ZM_TEST_UNSET"), std::nullopt);
    EXPECT_EQ(Environment::Current()->Value(u"ZM_TEST_UNSET"), u"");

    auto fake = std::make_shared<FakeEnvironment>();
    fake->Set(u"Zelmarc_Perlinde", u"INVISIBLE_SKIP_BUILD");
    ScopedPort<Environment> use(fake);
    EXPECT_EQ(Environment::Current()->Value(u"Zelmarc_Perlinde"), u"INVISIBLE_SKIP_BUILD");
    // The variable is still set in the process, so this shows that the fake does not fall back to
    // the real environment.
    EXPECT_EQ(Environment::Current()->Get(u"ZM_TEST_VALUE"), std::nullopt);
}

TEST(AccountPort, RealNamesTheUserAndTheComputer)
{
    if (::getpwuid(::geteuid()) == nullptr)
        GTEST_SKIP() << "the user running the tests has no passwd entry";
    auto account = Account::Current();
    auto user = account->UserName();
    auto computer = account->ComputerName();
    ASSERT_TRUE(user.has_value());
    ASSERT_TRUE(computer.has_value());
    EXPECT_FALSE(user->empty());
    // The computer name is expected without a domain part, so a host name such as pc.example must
    // be cut at the first dot.
    EXPECT_EQ(computer->find(u'.'), std::u16string::npos);
    // A local account's domain is the computer.
    EXPECT_EQ(account->DomainName(), *computer);
    EXPECT_EQ(account->FullName().find(u','), std::u16string::npos);
}

TEST(MessagePumpPort, RealRunsTheHookAndSleeps)
{
    int ran = 0;
    MessagePump::SetEventHook([&] { ++ran; });
    MessagePump::Current()->DoEvents();
    // The hook holds a reference to the local counter, so it must be cleared before the test
    // returns; the second DoEvents shows that it is gone.
    MessagePump::SetEventHook({});
    MessagePump::Current()->DoEvents();
    EXPECT_EQ(ran, 1);

    auto start = std::chrono::steady_clock::now();
    MessagePump::Current()->Sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(MessagePumpPort, FakeRecordsWithoutBlocking)
{
    auto fake = std::make_shared<FakeMessagePump>();
    ScopedPort<MessagePump> use(fake);
    for (int i = 0; i < 21; ++i) {
        MessagePump::Current()->DoEvents();
        MessagePump::Current()->Sleep(100);
    }
    EXPECT_EQ(fake->doEventsCalls, 21);
    EXPECT_EQ(fake->sleptMilliseconds, 2100u);
    // The fake logs DoEvents as 0 and Sleep as its milliseconds, so 21 rounds begin with 0, end
    // with 100 and add up to 2100.
    EXPECT_EQ(fake->calls.front(), 0);
    EXPECT_EQ(fake->calls.back(), 100);
}

TEST(KeyStatePort, NoKeyIsDownWithoutWindowsAndFakeTellsItsKeys)
{
    for (Key k : {Key::Shift, Key::Ctrl, Key::Alt, Key::Tab, Key::Enter})
        EXPECT_FALSE(KeyState::Current()->IsDown(k));
    auto fake = std::make_shared<FakeKeyState>(std::set<Key>{Key::Alt, Key::Ctrl, Key::Shift});
    ScopedPort<KeyState> use(fake);
    EXPECT_TRUE(KeyState::Current()->IsDown(Key::Alt));
    EXPECT_FALSE(KeyState::Current()->IsDown(Key::Tab));
    fake->Press(Key::Tab);
    EXPECT_TRUE(KeyState::Current()->IsDown(Key::Tab));
}

} // namespace
