#include "PlatformWeb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlatformWeb, OnlyPlainHttpAndHttpsAddressesAreOpenable)
{
    struct Case { const char* address; bool openable; };
    const Case cases[] = {
        {"http://example.org", true},
        {"https://example.org/path?q=1&r=2#top", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"http://", false},
        {"http:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--option", false},
        {"https://example.org/caf\xC3\xA9", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsOpenableWebAddress(c.address), c.openable) << c.address;
    EXPECT_FALSE(platform::IsOpenableWebAddress(nullptr));
    // The prefix is 20 characters long, so the whole address has exactly the greatest length
    // allowed, and one more character makes it refused.
    std::string longest = "https://example.org/" + std::string(platform::kMaxWebAddressLength - 20, 'a');
    EXPECT_TRUE(platform::IsOpenableWebAddress(longest.c_str()));
    longest.push_back('a');
    EXPECT_FALSE(platform::IsOpenableWebAddress(longest.c_str()));
}

int failingSpawnCalls = 0;
int FailingSpawn(const char* const*)
{
    ++failingSpawnCalls;
    return 2; // ENOENT: no xdg-open on this machine
}

TEST(PlatformWeb, SpawnFailureIsReported)
{
    platform::SetSpawnFunction(FailingSpawn);
    // The error number from the spawn function reaches the caller unchanged.
    EXPECT_EQ(platform::OpenWebAddress("http://example.org"), 2);
    EXPECT_EQ(platform::OpenWebAddress("gopher://example.org"), platform::kWebAddressRefused);
    platform::SetSpawnFunction(nullptr);
    // Two addresses were tried but only one spawn was made: the refused scheme is turned away
    // before anything is started.
    EXPECT_EQ(failingSpawnCalls, 1);
}

} // namespace
