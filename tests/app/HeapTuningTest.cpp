// The heap tuning is the program's own: once it has started itself again, the environment
// is the user's once more, so that a browser or any other program it starts does not get it.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/HeapTuning.h"

namespace quillon::app {
namespace {

std::string Value(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string("(unset)") : std::string(value);
}

TEST(HeapTuning, TheUsersEnvironmentComesBackAfterTheRestart)
{
    // Started again over a user's own tunables.
    ::setenv(HeapTunedMarker, "=glibc.malloc.check=3", 1);
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.check=3:glibc.malloc.hugetlb=1", 1);
    EXPECT_TRUE(RestoreUserEnvironment());
    EXPECT_EQ(Value("GLIBC_TUNABLES"), "glibc.malloc.check=3");
    EXPECT_EQ(Value(HeapTunedMarker), "(unset)");

    // Started again where the user had none.
    ::setenv(HeapTunedMarker, "-", 1);
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
    EXPECT_TRUE(RestoreUserEnvironment());
    EXPECT_EQ(Value("GLIBC_TUNABLES"), "(unset)");

    // A first start changes nothing.
    ::setenv("GLIBC_TUNABLES", "mine", 1);
    EXPECT_FALSE(RestoreUserEnvironment());
    EXPECT_EQ(Value("GLIBC_TUNABLES"), "mine");
    ::unsetenv("GLIBC_TUNABLES");
}

} // namespace
} // namespace quillon::app
