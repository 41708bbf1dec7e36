// The font dialog as the user gets it: opened on the grid's font it must show that font's
// own style, so that OK without a change gives the same font back; and it holds the text's
// colour, shown on its button, which the dialog gives back with the font.

#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "ui/FontColorDialog.h"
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

TEST(FontColorDialog, StartsOnTheFontAndColourAndGivesBackWhatIsChosen)
{
    QFont font(QStringLiteral("DejaVu Serif"), 13);
    font.setItalic(true);
    TFontColorDialog dialog({font, QColor(0x12, 0x34, 0x56)});
    EXPECT_EQ(dialog.windowTitle(), "Select font");

    TFontChoice choice = dialog.Choice();
    EXPECT_EQ(choice.Font.family(), "DejaVu Serif");
    EXPECT_EQ(choice.Font.pointSize(), 13);
    EXPECT_TRUE(choice.Font.italic());
    EXPECT_EQ(choice.Color, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(dialog.ColorButton()->text(), "#123456");

    dialog.SetColor(QColor(Qt::red));
    choice = dialog.Choice();
    EXPECT_EQ(choice.Color, QColor(Qt::red));
    EXPECT_EQ(choice.Font.family(), "DejaVu Serif");
    EXPECT_EQ(dialog.ColorButton()->text(), "#ff0000");
}

// Enter in the font list, in the size field or on the colour button is OK; Escape is Cancel.
TEST(FontColorDialog, EnterIsOkAndEscapeIsCancel)
{
    const std::function<QWidget*(TFontColorDialog&)> targets[] = {
        [](TFontColorDialog& dialog) { return dialog.findChild<QListView*>(); },
        [](TFontColorDialog& dialog) { return dialog.findChildren<QLineEdit*>().last(); },
        [](TFontColorDialog& dialog) { return dialog.ColorButton(); }};
    for (std::size_t at = 0; at < std::size(targets); ++at) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            TFontColorDialog dialog({QFont(QStringLiteral("DejaVu Sans"), 10), QColor(Qt::black)});
            dialog.show();
            QWidget* target = targets[at](dialog);
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, key);
            EXPECT_FALSE(dialog.isVisible()) << at << " " << key;
            EXPECT_EQ(dialog.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected) << at << " " << key;
        }
    }
}

} // namespace
} // namespace quillon::ui
