/*
 * Compares the platform helpers with what the running process can work out for itself: its
 * effective user, its environment and its password database entry. ScopedEnv objects fix a
 * variable for one block, so the calls inside read a known value.
 */
#include "quorvel/platform/System.hpp"
#include "platform/ScopedEnv.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace quorvel::platform;

using quorvel::testing::ScopedEnv;

TEST(System, FixedFacts) {
    EXPECT_EQ(lineSeparator(), "\n");
    EXPECT_EQ(osName(), "linux");
    EXPECT_EQ(runningAsRoot(), ::geteuid() == 0);
}

TEST(System, EnvironmentVariables) {
    ScopedEnv set("QUORVEL_TEST_VALUE", "a b");
    EXPECT_EQ(environmentVariable("QUORVEL_TEST_VALUE"), "a b");
    ScopedEnv unset("QUORVEL_TEST_VALUE", std::nullopt);
    EXPECT_EQ(environmentVariable("QUORVEL_TEST_VALUE"), std::nullopt);
}

TEST(System, HomeFromEnvironmentElsePasswordDatabase) {
    {
        ScopedEnv home("HOME", "/some/home");
        EXPECT_EQ(homeFolder(), "/some/home");
    }
    passwd* entry = ::getpwuid(::geteuid());
    std::string expected = entry && entry->pw_dir && *entry->pw_dir ? entry->pw_dir : ".";
    {
        ScopedEnv home("HOME", std::nullopt);
        EXPECT_EQ(homeFolder(), expected);
    }
    {
        // An empty HOME counts as unset, so the password database answers, or "." when that gives
        // no folder.
        ScopedEnv home("HOME", "");
        EXPECT_EQ(homeFolder(), expected);
    }
}
