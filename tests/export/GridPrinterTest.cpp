// Printing the table, on PDF printers set up as the window sets up its printer, read back by
// poppler-utils: the texts in row order and side by side (pdftotext -layout), where each
// word lands in points (pdftotext -bbox), which rows fall on which page (pdfinfo and
// pdftotext per page), the fonts each row uses (pdffonts per page, on pages that hold one
// row each), the job's title, an empty table's document and a target that cannot be written.

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/GridPrinter.h"
#include "TextTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports {
namespace {

using quillon::testing::ErrorMessage;
using quillon::testing::TempFolder;
using testing_support::TRows;
using testing_support::TTextTable;
using Pages = std::vector<std::vector<std::string>>;
using FontNames = std::set<std::string>;

// Printer dots as PDF points at the resolution the printer is set to.
double Points(int dots)
{
    return dots * 72.0 / PrintResolution;
}

// A poppler tool's standard output; a tool that fails fails the test.
std::string Run(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw std::runtime_error(program.toStdString().append(" failed: ").append(tool.readAllStandardError().toStdString()));
    return tool.readAllStandardOutput().toStdString();
}

QStringList PageRange(int page)
{
    return {"-f", QString::number(page), "-l", QString::number(page)};
}

std::string InfoField(const std::string& pdf, const QString& field)
{
    const QString info = QString::fromStdString(Run("pdfinfo", {"-enc", "UTF-8", QString::fromStdString(pdf)}));
    const QRegularExpressionMatch match =
        QRegularExpression("^" + field + ":\\s*(.*)$", QRegularExpression::MultilineOption).match(info);
    if (!match.hasMatch())
        throw std::runtime_error(std::string("pdfinfo shows no ").append(field.toStdString()));
    return match.captured(1).trimmed().toStdString();
}

int PageCount(const std::string& pdf)
{
    return std::stoi(InfoField(pdf, "Pages"));
}

// The page's text as pdftotext lays it out, each line cut into cells where two or more
// spaces part them (a cell's own single spaces stay); blank lines left out.
std::vector<std::vector<std::string>> LaidOutCells(const std::string& pdf, QStringList range = {})
{
    range << "-layout" << "-enc" << "UTF-8" << QString::fromStdString(pdf) << "-";
    std::vector<std::vector<std::string>> lines;
    for (const QString& line : QString::fromStdString(Run("pdftotext", range)).split('\n')) {
        const QString cells = line.trimmed();
        if (cells.isEmpty())
            continue;
        std::vector<std::string>& row = lines.emplace_back();
        for (const QString& cell : cells.split(QRegularExpression("\\s{2,}")))
            row.push_back(cell.toStdString());
    }
    return lines;
}

std::vector<std::string> PageWords(const std::string& pdf, int page)
{
    std::vector<std::string> words;
    for (const std::vector<std::string>& line : LaidOutCells(pdf, PageRange(page))) {
        for (const std::string& cell : line) {
            for (const QString& word : QString::fromStdString(cell).split(' '))
                words.push_back(word.toStdString());
        }
    }
    return words;
}

// The fonts pdffonts lists for one page, without the subset tag ("ABCDEF+").
FontNames PageFonts(const std::string& pdf, int page)
{
    const QString listing =
        QString::fromStdString(Run("pdffonts", PageRange(page) << QString::fromStdString(pdf)));
    FontNames fonts;
    const QStringList lines = listing.split('\n', Qt::SkipEmptyParts);
    for (qsizetype at = 2; at < lines.size(); ++at) {
        QString name = lines[at].section(' ', 0, 0, QString::SectionSkipEmpty);
        if (name.size() > 7 && name[6] == '+')
            name = name.mid(7);
        fonts.insert(name.toStdString());
    }
    return fonts;
}

struct TWord {
    std::string Text;
    double Left;   // points from the paper's left edge
    double Top;    // points from the paper's top edge
    double Right;
    double Bottom;
};

// The words of the document, or of one page of it.
std::vector<TWord> Words(const std::string& pdf, QStringList range = {})
{
    range << "-bbox" << QString::fromStdString(pdf) << "-";
    const QString boxes = QString::fromStdString(Run("pdftotext", range));
    static const QRegularExpression word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    std::vector<TWord> words;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        words.push_back({match.captured(5).toStdString(), match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble()});
    }
    return words;
}

QPageLayout Paper(int widthPoints, int heightPoints, int marginPoints)
{
    const double m = marginPoints;
    return QPageLayout(QPageSize(QSizeF(widthPoints, heightPoints), QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Point);
}

// A printer prepared before it is switched to PDF, in the order the window prepares it and
// the print dialog then picks the output.
void SetUpPdf(QPrinter& printer, const std::string& file)
{
    PreparePrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
}

QFont GridFont(const QString& family, int points)
{
    QFont font(family);
    font.setPointSize(points);
    return font;
}

class GridPrinterTest : public ::testing::Test {
protected:
    // Prints `table` to a new PDF in the test's folder, on A4 unless `paper` is given.
    std::string Print(const TTextTable& table, const std::vector<int>& widths = {},
                      const QFont& font = GridFont("DejaVu Sans", 10), const QPageLayout* paper = nullptr)
    {
        const std::string pdf = m_folder.File(std::string("print").append(std::to_string(++m_count)).append(".pdf"));
        QPrinter printer;
        SetUpPdf(printer, pdf);
        if (paper != nullptr)
            printer.setPageLayout(*paper);
        PrintGrid(printer, TPrintJob{&table, widths, font, "Städte.csv"});
        return pdf;
    }

    TempFolder m_folder;
    int m_count = 0;
};

TEST_F(GridPrinterTest, EveryCellInRowOrderAndColumnsSideBySide)
{
    const TRows rows = {
        {"Name", "Stadt", "Land"},
        {"Zoë", "Zürich", "Schweiz"},
        {"Ñandú", "New York", "USA"},
        {"Øre", "Málaga", "España"},
    };
    const std::string pdf = Print(TTextTable(rows, 3, 1));

    EXPECT_EQ(LaidOutCells(pdf), rows);
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_EQ(InfoField(pdf, "Title"), "Städte.csv");
}

// Where words land, in points from the paper's corner (no margins): the first column 20
// dots in, each next one its predecessor's width × 5 dots on (a column without a width is
// 100 pixels), the first row 10 dots down and every next one 80 dots below the last, or, for
// a font whose line is taller, its line's height and a little; and the text is as tall as
// the grid font's point size makes it whatever the resolution.
struct TPlaceCase {
    const char* Name;
    int FontPoints;
};

class GridPrinterPlaceTest : public GridPrinterTest, public ::testing::WithParamInterface<TPlaceCase> {};

TEST_P(GridPrinterPlaceTest, ColumnsStepByTheirWidthAndRowsByTheLineStep)
{
    const int points = GetParam().FontPoints;
    const QPageLayout paper = Paper(595, 842, 0);
    const std::string pdf =
        Print(TTextTable({{"A0", "B0", "C0", "D0"}, {"A1", "B1", "C1", "D1"}}), {100, 40},
              GridFont("DejaVu Sans", points), &paper);

    const std::vector<int> colLeft = {20, 520, 720, 1220};
    // pdftotext gives the words in its reading order, a column's words together.
    std::map<std::string, TWord> words;
    for (const TWord& word : Words(pdf))
        words.emplace(word.Text, word);
    ASSERT_EQ(words.size(), 8u);
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t col = 0; col < colLeft.size(); ++col) {
            const std::string text = std::string(1, static_cast<char>('A' + col)).append(std::to_string(row));
            SCOPED_TRACE(text);
            ASSERT_EQ(words.count(text), 1u);
            const TWord& word = words.at(text);
            EXPECT_NEAR(word.Left, Points(colLeft[col]), 0.2);
            const double lineHeight = word.Bottom - word.Top;
            // A line of DejaVu Sans is 1.16 em from the ascent to the descent.
            EXPECT_NEAR(lineHeight / points, 1.16, 0.05);
            const double step = word.Top - Points(10);
            if (row == 0) {
                EXPECT_NEAR(step, 0, 0.3);
            } else {
                EXPECT_GE(step, std::max(Points(80), lineHeight) - 0.3);
                EXPECT_LE(step, std::max(Points(80), lineHeight * 1.05) + 0.3);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GridPrinterPlaceTest,
                         ::testing::Values(TPlaceCase{"TenPoints", 10}, TPlaceCase{"TwentyPoints", 20}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The resolution is chosen so that the 80-dot line step holds a 10-point line: each row's
// lowest point stays above the next row's highest, in the grid's first-start font (Arial,
// Liberation Sans here) and in the one Qt falls back to.
class GridPrinterLineTest : public GridPrinterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GridPrinterLineTest, TenPointRowsDoNotOverlap)
{
    const std::string pdf = Print(TTextTable({{"Agjpqy"}, {"ÄÉÖ"}, {"gÅ"}}), {}, GridFont(GetParam(), 10));

    const std::vector<TWord> words = Words(pdf);
    ASSERT_EQ(words.size(), 3u);
    for (std::size_t row = 1; row < words.size(); ++row)
        EXPECT_LE(words[row - 1].Bottom, words[row].Top) << words[row - 1].Text << " over " << words[row].Text;
}

INSTANTIATE_TEST_SUITE_P(Fonts, GridPrinterLineTest, ::testing::Values("Liberation Sans", "DejaVu Sans"),
                         [](const auto& info) {
                             return QString(info.param).remove(' ').toStdString();
                         });

// A font taller than the 80-dot step steps by its own line height: on every page each row's
// lowest point stays above the next row's highest, within a little of it, and no row runs
// past the paper's end, also when a row is taller than the 250-dot reserve.
class GridPrinterLargeFontTest : public GridPrinterTest, public ::testing::WithParamInterface<int> {};

TEST_P(GridPrinterLargeFontTest, RowsNeitherOverlapNorPassThePageEnd)
{
    const int points = GetParam();
    // At 96 points a row (745 dots) falls 502 dots above the end of this paper (5,120 dots).
    const int paperHeight = 768;
    const QPageLayout paper = Paper(595, paperHeight, 0);
    TRows rows;
    for (int row = 0; row < 14; ++row)
        rows.push_back({std::string(row % 2 == 0 ? "Agjpqy" : "\xC3\x84\xC3\x89g").append(std::to_string(row))});
    // A column as wide as the paper: the words are not cut.
    const std::string pdf = Print(TTextTable(rows), {780}, GridFont("DejaVu Sans", points), &paper);

    std::vector<std::string> printed;
    for (int page = 1; page <= PageCount(pdf); ++page) {
        const std::vector<TWord> words = Words(pdf, PageRange(page));
        for (std::size_t row = 0; row < words.size(); ++row) {
            SCOPED_TRACE(words[row].Text);
            printed.push_back(words[row].Text);
            EXPECT_LE(words[row].Bottom, paperHeight);
            if (row == 0)
                continue;
            const double lineHeight = words[row - 1].Bottom - words[row - 1].Top;
            EXPECT_LE(words[row - 1].Bottom, words[row].Top);
            EXPECT_LE(words[row].Top - words[row - 1].Top, lineHeight * 1.1);
        }
    }
    std::vector<std::string> expected;
    for (const auto& row : rows)
        expected.push_back(row[0]);
    EXPECT_EQ(printed, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GridPrinterLargeFontTest, ::testing::Values(14, 24, 48, 96),
                         [](const auto& info) { return std::to_string(info.param) + "Points"; });

// A text longer than its column is cut short with an ellipsis before the next column's text
// begins; the last column's is cut at the paper's edge. Shorter texts stay whole.
TEST_F(GridPrinterTest, ALongCellIsCutAtItsColumn)
{
    const std::string longText = "Lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor";
    const QPageLayout paper = Paper(595, 842, 0);
    // Columns of 100 and 60 pixels: 75 and 45 points; the third starts at 123 points and runs
    // off the 595-point paper.
    const std::string pdf = Print(TTextTable({{longText, longText, longText + " " + longText + " " + longText},
                                              {"short", "B1", "C1"}}),
                                  {100, 60, 100}, GridFont("DejaVu Sans", 10), &paper);

    const double columnStarts[] = {Points(20), Points(520), Points(820)};
    const double columnEnds[] = {Points(520), Points(820), 595};
    std::vector<std::string> firstRow(3);
    for (const TWord& word : Words(pdf)) {
        if (word.Top > Points(60))
            continue; // the second row
        const int col = word.Left < columnStarts[1] ? 0 : word.Left < columnStarts[2] ? 1 : 2;
        SCOPED_TRACE(word.Text);
        EXPECT_LT(word.Right, columnEnds[col]);
        firstRow[static_cast<std::size_t>(col)].append(firstRow[static_cast<std::size_t>(col)].empty() ? "" : " ")
            .append(word.Text);
    }
    for (const std::string& cell : firstRow) {
        EXPECT_EQ(cell.rfind("Lorem", 0), 0u) << cell;
        EXPECT_EQ(cell.substr(cell.size() - 3), "\xE2\x80\xA6") << cell; // U+2026
    }
    EXPECT_EQ(LaidOutCells(pdf).back(), (std::vector<std::string>{"short", "B1", "C1"}));
}

// Which rows each page holds. A row starts a new page when the page's printable height is
// no more than the row's top + 250 dots; the first row too, so a page of 260 dots or less
// stays empty and then holds one row each.
struct TPagesCase {
    const char* Name;
    int PaperPoints;   // the paper's height
    int MarginPoints;  // on every side
    int PageDots;      // the printable height the printer must report
    Pages Expected;
};

class GridPrinterPagesTest : public GridPrinterTest, public ::testing::WithParamInterface<TPagesCase> {};

TEST_P(GridPrinterPagesTest, NewPageWhenTheNextRowWouldPassTheReserve)
{
    const TPagesCase& c = GetParam();
    const QPageLayout paper = Paper(300, c.PaperPoints, c.MarginPoints);
    {
        QPrinter printer;
        SetUpPdf(printer, m_folder.File("size.pdf"));
        printer.setPageLayout(paper);
        ASSERT_EQ(printer.height(), c.PageDots);
    }
    const std::string pdf =
        Print(TTextTable({{"Row0"}, {"Row1"}, {"Row2"}, {"Row3"}, {"Row4"}, {"Row5"}, {"Row6"}}), {},
              GridFont("DejaVu Sans", 10), &paper);

    Pages printed;
    for (int page = 1; page <= PageCount(pdf); ++page)
        printed.push_back(PageWords(pdf, page));
    EXPECT_EQ(printed, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, GridPrinterPagesTest,
    ::testing::Values(
        // 500 = 10 + 2 × 80 + 80 + 250: the fourth row's top meets the reserve exactly.
        TPagesCase{"ThreeRowsAPage", 75, 0, 500,
                   {{"Row0", "Row1", "Row2"}, {"Row3", "Row4", "Row5"}, {"Row6"}}},
        TPagesCase{"FourRowsAPage", 78, 0, 520, {{"Row0", "Row1", "Row2", "Row3"}, {"Row4", "Row5", "Row6"}}},
        // 540 dots of paper would hold four rows; its printable 500 hold three.
        TPagesCase{"PrintableHeightCounts", 81, 3, 500,
                   {{"Row0", "Row1", "Row2"}, {"Row3", "Row4", "Row5"}, {"Row6"}}},
        TPagesCase{"OneRowAPage", 42, 0, 280,
                   {{"Row0"}, {"Row1"}, {"Row2"}, {"Row3"}, {"Row4"}, {"Row5"}, {"Row6"}}},
        TPagesCase{"ReserveHighFirstPageEmpty", 39, 0, 260,
                   {{}, {"Row0"}, {"Row1"}, {"Row2"}, {"Row3"}, {"Row4"}, {"Row5"}, {"Row6"}}},
        TPagesCase{"BelowReserveFirstPageEmpty", 30, 0, 200,
                   {{}, {"Row0"}, {"Row1"}, {"Row2"}, {"Row3"}, {"Row4"}, {"Row5"}, {"Row6"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The fonts of each row, on pages of 280 dots that hold one row each: the header row bold,
// every other row plain in the grid font's family, whatever style the grid font has. The
// first row of a table without a header keeps the style the painter starts with, the
// application's font's; the program's is plain, a bold italic one shows the difference.
struct TStyleCase {
    const char* Name;
    int FixedRows;
    QString Family;
    bool Bold;
    bool Italic;
    bool BoldItalicApplicationFont;
    std::vector<FontNames> Expected; // per row
};

// Sets the application's font for the guard's lifetime.
class ApplicationFontGuard {
public:
    explicit ApplicationFontGuard(const QFont& font) { QGuiApplication::setFont(font); }
    ~ApplicationFontGuard() { QGuiApplication::setFont(m_old); }
    ApplicationFontGuard(const ApplicationFontGuard&) = delete;
    ApplicationFontGuard& operator=(const ApplicationFontGuard&) = delete;

private:
    QFont m_old = QGuiApplication::font();
};

class GridPrinterStyleTest : public GridPrinterTest, public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(GridPrinterStyleTest, HeaderRowBoldOtherRowsPlain)
{
    const TStyleCase& c = GetParam();
    QFont font = GridFont(c.Family, 10);
    font.setBold(c.Bold);
    font.setItalic(c.Italic);
    font.setUnderline(c.Bold);
    QFont applicationFont = QGuiApplication::font();
    applicationFont.setBold(c.BoldItalicApplicationFont);
    applicationFont.setItalic(c.BoldItalicApplicationFont);
    const ApplicationFontGuard guard(applicationFont);
    const QPageLayout paper = Paper(300, 42, 0);
    const std::string pdf = Print(TTextTable({{"Head", "Line"}, {"one", "1"}, {"two", "2"}}, 2, c.FixedRows), {},
                                  font, &paper);

    ASSERT_EQ(PageCount(pdf), 3);
    std::vector<FontNames> fonts;
    for (int page = 1; page <= 3; ++page)
        fonts.push_back(PageFonts(pdf, page));
    EXPECT_EQ(fonts, c.Expected);
}

const FontNames SansBold = {"DejaVuSans-Bold"};
const FontNames Sans = {"DejaVuSans"};

INSTANTIATE_TEST_SUITE_P(
    Rows, GridPrinterStyleTest,
    ::testing::Values(
        TStyleCase{"HeaderBold", 1, "DejaVu Sans", false, false, false, {SansBold, Sans, Sans}},
        TStyleCase{"NoHeaderAllPlain", 0, "DejaVu Sans", false, false, false, {Sans, Sans, Sans}},
        TStyleCase{"BoldItalicGridFontPrintsPlain", 0, "DejaVu Sans", true, true, false, {Sans, Sans, Sans}},
        TStyleCase{"ItalicGridFontHeaderOnlyBold", 1, "DejaVu Sans", false, true, false, {SansBold, Sans, Sans}},
        TStyleCase{"NoHeaderFirstRowKeepsThePaintersStyle", 0, "DejaVu Sans", false, false, true,
                   {{"DejaVuSans-BoldOblique"}, Sans, Sans}},
        TStyleCase{"HeaderOnBoldItalicPainter", 1, "DejaVu Sans", false, false, true,
                   {{"DejaVuSans-BoldOblique"}, Sans, Sans}},
        TStyleCase{"GridFontsFamily", 1, "DejaVu Serif", false, false, false,
                   {{"DejaVuSerif-Bold"}, {"DejaVuSerif"}, {"DejaVuSerif"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A table with nothing to print still makes a document: the one blank page Qt's PDF printer
// writes for a job without drawing, with no text and no font.
struct TEmptyCase {
    const char* Name;
    TRows Rows;
    int ColCount;
};

class GridPrinterEmptyTest : public GridPrinterTest, public ::testing::WithParamInterface<TEmptyCase> {};

TEST_P(GridPrinterEmptyTest, OneBlankPage)
{
    const TEmptyCase& c = GetParam();
    const std::string pdf = Print(TTextTable(c.Rows, c.ColCount));

    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_THAT(LaidOutCells(pdf), ::testing::IsEmpty());
    EXPECT_THAT(PageFonts(pdf, 1), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tables, GridPrinterEmptyTest,
                         ::testing::Values(TEmptyCase{"NoRows", {}, 3}, TEmptyCase{"RowsWithoutColumns", {{}, {}}, 0},
                                           TEmptyCase{"EmptyCells", {{"", ""}, {"", ""}}, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GridPrinterTest, MissingFolderThrowsNamingTheFile)
{
    const std::string pdf = m_folder.File("missing/table.pdf");
    const TTextTable table({{"a"}});
    QPrinter printer;
    SetUpPdf(printer, pdf);

    EXPECT_EQ(ErrorMessage<std::runtime_error>([&] { PrintGrid(printer, TPrintJob{&table, {}, QFont(), "t.csv"}); }),
              std::string("Unable to print to \"").append(pdf).append("\""));
    EXPECT_THAT(m_folder.Names(), ::testing::IsEmpty());
}

} // namespace
} // namespace quillon::exports
