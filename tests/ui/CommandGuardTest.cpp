// A command that fails reports why and leaves the window running.

#include <stdexcept>

#include "UiTestSupport.h"
#include "io/Cancelled.h"
#include "ui/CommandGuard.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs handlers that finish, throw an error, cancel or throw a bare int through RunGuarded, and
// checks both its result and what the scripted dialogs recorded. Only a handler that finishes
// gives true.
TEST(CommandGuard, FinishedHandlerReportsNothing)
{
    TScriptedDialogs dialogs;
    int runs = 0;
    EXPECT_TRUE(RunGuarded(dialogs, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(Log(dialogs), IsEmpty());
}

TEST(CommandGuard, ErrorTextIsShown)
{
    TScriptedDialogs dialogs;
    EXPECT_FALSE(RunGuarded(dialogs, [] { throw std::runtime_error("Grid index out of range."); }));
    EXPECT_THAT(Log(dialogs), ElementsAre(Error("Grid index out of range.")));
}

// The result is false as for an error, so the empty log is what tells the two apart.
TEST(CommandGuard, ACancelIsNoErrorAndShowsNothing)
{
    TScriptedDialogs dialogs;
    EXPECT_FALSE(RunGuarded(dialogs, [] { throw io::ECancelled(); }));
    EXPECT_THAT(Log(dialogs), IsEmpty());
}

// An int carries no message to show, so a fixed text stands in.
TEST(CommandGuard, SomethingOtherThanAnErrorIsShownAsUnknown)
{
    TScriptedDialogs dialogs;
    EXPECT_FALSE(RunGuarded(dialogs, [] { throw 42; }));
    EXPECT_THAT(Log(dialogs), ElementsAre(Error("An unknown error occurred.")));
}

} // namespace
} // namespace quillon::ui
