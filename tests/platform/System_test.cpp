#include "quorvel/platform/System.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace quorvel::platform;

namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(System, FixedFacts) {
    EXPECT_EQ(lineSeparator(), "\n");
    EXPECT_EQ(osName(), "linux");
    EXPECT_EQ(runningAsRoot(), ::geteuid() == 0);
}

TEST(System, EnvironmentVariables) {
    ScopedEnv set("QUORVEL_TEST_VALUE", "a b");
    EXPECT_EQ(environmentVariable("QUORVEL_TEST_VALUE"), "a b");
    ScopedEnv unset("QUORVEL_TEST_VALUE", nullptr);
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
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(homeFolder(), expected);
    }
    {
        ScopedEnv home("HOME", "");
        EXPECT_EQ(homeFolder(), expected);
    }
}
