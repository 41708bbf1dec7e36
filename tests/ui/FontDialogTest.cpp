// The font dialog as the user gets it: opened on the grid's font it must show that font's
// own style, so that OK without a change gives the same font back.

#include <QFontDatabase>
#include <QFontDialog>

#include <gtest/gtest.h>

#include "ui/QtDialogs.h"

namespace quillon::ui {
namespace {

TEST(FontDialog, OkWithoutAChangeGivesTheSameStyleBack)
{
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Arial", "Liberation Sans"}) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                QFont font(QString::fromLatin1(family), 11);
                font.setBold(bold);
                font.setItalic(italic);
                QFontDialog dialog(FontForDialog(font));
                const QFont chosen = FontFromDialog(dialog.currentFont());
                EXPECT_EQ(chosen.bold(), bold) << family << " bold " << bold << " italic " << italic;
                EXPECT_EQ(chosen.italic(), italic) << family << " bold " << bold << " italic " << italic;
                EXPECT_EQ(chosen.pointSize(), 11) << family;
                EXPECT_TRUE(chosen.styleName().isEmpty());
            }
        }
    }
}

} // namespace
} // namespace quillon::ui
