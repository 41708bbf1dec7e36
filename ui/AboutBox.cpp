/*
 * Builds a fixed-size modal dialog from a static table of text lines. The constructor sets up the
 * window, then makes one label for each row, which supplies its position, font, colour and
 * wrapping. The labels are children of the dialog, so Qt deletes them with it.
 */
#include "ui/AboutBox.h"

#include <QLabel>

namespace quillon::ui {

namespace {

// Top is in pixels from the dialog's upper edge, and Text is read as UTF-8.
struct TLine {
    int Top;
    int PointSize;
    bool Bold;
    bool Underline;
    const char* Colour;
    const char* Text;
    bool WordWrap;
};

const TLine Lines[] = {
    {10, 14, true, false, "#000000", "Quillon v1.0", false},
    {35, 9, false, false, "#000000", "by Veltrane, based on Larkspur by Ambercove - Rasmund", false},
    {60, 10, false, true, "#000000", "Thanks to:", false},
    {80, 8, true, false, "#666666", "Rasmund of Ambercove for Larkspur, and everyone who reported a fault", false},
    {100, 8, true, false, "#666666", "Built with Qt 6, SimpleIni, libzip and libgsf; tested with GoogleTest, xlrd, odfpy and poppler", true},
};

constexpr int LabelWidth = 490;

} // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Box"));
    setModal(true);
    setFixedSize(500, 160);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    setPalette(colours);
    setAutoFillBackground(true);
    for (const TLine& line : Lines) {
        auto* label = new QLabel(QString::fromUtf8(line.Text), this);
        QFont font = label->font();
        font.setPointSize(line.PointSize);
        font.setBold(line.Bold);
        font.setUnderline(line.Underline);
        label->setFont(font);
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, QColor(QString::fromLatin1(line.Colour)));
        label->setPalette(text);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(line.WordWrap);
        // A wrapped label gets all the height left below its top, 160 - 100 = 60 for the last row;
        // the others take their size hint, which depends on the font set above.
        const int height = line.WordWrap ? 160 - line.Top : label->sizeHint().height();
        label->setGeometry(0, line.Top, LabelWidth, height);
    }
    // Centres over the owner: with its centre at (600, 400) and this one's at (249, 79), the
    // dialog moves to (351, 321).
    if (owner != nullptr)
        move(owner->geometry().center() - rect().center());
}

} // namespace quillon::ui
