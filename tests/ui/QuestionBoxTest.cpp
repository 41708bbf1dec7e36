// A question box as the user gets it: Enter gives the answer the question was asked with, so a
// question whose Yes would lose what another program wrote answers No to a hurried Enter.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include "ui/QtDialogs.h"

namespace quillon::ui {
namespace {

struct TEnterCase {
    const char* Name;
    bool WithCancel;
    std::optional<TAnswer> ByDefault; // none: asked without one
    TAnswer Expected;
};

class QuestionBox : public ::testing::TestWithParam<TEnterCase> {};

TEST_P(QuestionBox, EnterGivesTheDefaultAnswer)
{
    const TEnterCase& param = GetParam();
    TQtDialogs dialogs;
    bool pressed = false;
    // The box runs its own loop: Enter is pressed from there, once it is up.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
        pressed = true;
    });

    const TAnswer answer = param.ByDefault ? dialogs.Ask("Overwrite it?", "Save", param.WithCancel, *param.ByDefault)
                                           : dialogs.Ask("Overwrite it?", "Save", param.WithCancel);

    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, param.Expected);
}

INSTANTIATE_TEST_SUITE_P(Defaults, QuestionBox,
                         ::testing::Values(TEnterCase{"AskedWithoutOne", false, std::nullopt, TAnswer::Yes},
                                           TEnterCase{"Yes", false, TAnswer::Yes, TAnswer::Yes},
                                           TEnterCase{"No", false, TAnswer::No, TAnswer::No},
                                           TEnterCase{"NoWithCancel", true, TAnswer::No, TAnswer::No},
                                           TEnterCase{"Cancel", true, TAnswer::Cancel, TAnswer::Cancel}),
                         [](const ::testing::TestParamInfo<TEnterCase>& info) { return info.param.Name; });

} // namespace
} // namespace quillon::ui
