// The window against files that are not what it expects and disks that fail: a picture under
// a table's name, a named pipe, a 200 MB cell, a file of delimiters only, a million empty lines, 100,000
// columns; a read error while opening, a disk that fills while saving. Each file loads, or is
// refused with the message the user sees, and a failure leaves the table, the file and the
// window as they were. Large files are made in the test's folder and removed with it.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "UiTestSupport.h"
#include "io/FileFaults.h"
#include "csv/TableLimits.h"
#include "grid/base/GridMessages.h"
#include "tests/support/FifoFeeder.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A small picture as PNG bytes: binary, NULs and line breaks included.
std::string PngBytes()
{
    QImage image(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 10, y * 15, (x * y) % 256, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The PNG signature, 89 'PNG' CR LF 1A LF, ends two rows of one cell each.
constexpr std::string_view PngFirstCell = "\x89PNG";
constexpr std::string_view PngSecondCell = "\x1A";

class BadFiles : public FormTest {
protected:
    // Drags the file onto the window and drops it, as a file manager does.
    void Drop(const QString& path)
    {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_form, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_form, &drop);
    }
    // Opens it through the Open dialog, the delimiter recognised from the first line.
    void OpenWithTheMenu(const QString& path)
    {
        m_dialogs.PlanFile(path, 1);
        m_form.MenuItemOpenCSVClick();
    }
};

TEST_F(BadFiles, PictureUnderATablesNameLoadsAsBytesWhetherOpenedOrDropped)
{
    const QString path = MakeFile(QStringLiteral("picture.csv"), PngBytes());
    for (const bool dropped : {false, true}) {
        Load(MakeFile(QStringLiteral("start.csv"), "a,b\r\n"));
        if (dropped)
            Drop(path);
        else
            OpenWithTheMenu(path);

        EXPECT_EQ(Log(m_dialogs), dropped ? std::vector<std::string>{} : std::vector<std::string>{OpenDialog(0)});
        EXPECT_EQ(m_form.State().CurrentFileName, path);
        ASSERT_GE(Table().RowCount(), 3);
        EXPECT_EQ(Visible(Table().Cells(0, 0)), Visible(PngFirstCell));
        EXPECT_EQ(Visible(Table().Cells(0, 1)), Visible(PngSecondCell));
        EXPECT_FALSE(Modified());
        m_dialogs.ClearRecords();
    }
}

// A named pipe can be read only once: the load reads the start it looked at for the delimiter
// and the encoding on from memory. Its rows reach past that start (the first MiB).
TEST_F(BadFiles, NamedPipeLoadsWhetherOpenedOrDropped)
{
    constexpr int Rows = 60000;
    std::string bytes = "name;city\r\n";
    for (int row = 1; row <= Rows; ++row)
        bytes.append("row ").append(std::to_string(row)).append(";München\r\n");
    ASSERT_GT(bytes.size(), 1024u * 1024u);
    for (const bool dropped : {false, true}) {
        Load(MakeFile(QStringLiteral("start.csv"), "a,b\r\n"));
        const QString path = PathOf(dropped ? QStringLiteral("dropped.csv") : QStringLiteral("opened.csv"));
        const quillon::testing::TFifoFeeder pipe(path.toStdString(), bytes);
        if (dropped)
            Drop(path);
        else
            OpenWithTheMenu(path);

        EXPECT_EQ(Log(m_dialogs), dropped ? std::vector<std::string>{} : std::vector<std::string>{OpenDialog(0)});
        EXPECT_TRUE(pipe.Fed());
        EXPECT_EQ(m_form.State().CurrentFileName, path);
        EXPECT_EQ(Panel(TStatusPanels::DelimiterPanel), QStringLiteral(";"));
        ASSERT_EQ(Table().RowCount(), Rows + 1);
        EXPECT_EQ(Table().Cells(0, 0), "name");
        EXPECT_EQ(Table().Cells(0, Rows), "row " + std::to_string(Rows));
        EXPECT_EQ(Table().Cells(1, Rows), "München");
        m_dialogs.ClearRecords();
    }
}

// --- files of unusual shape, dropped on the window -------------------------------------------

struct TCellSample {
    int Col;
    int Row;
    std::size_t Size;
    std::string Start; // the cell's first bytes (all of them for a short cell)
};

struct TShapeCase {
    const char* Name;
    std::function<void(const std::string& path)> Make;
    int ColCount;
    int RowCount;
    std::vector<TCellSample> Samples;
};

void PrintTo(const TShapeCase& c, std::ostream* os) { *os << c.Name; }

// Writes `count` copies of `block` and then `tail`, without holding the whole file in memory.
void WriteRepeated(const std::string& path, const std::string& block, std::size_t count, const std::string& tail)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), file), block.size());
    ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), file), tail.size());
    ASSERT_EQ(std::fclose(file), 0);
}

constexpr std::size_t BigCell = 200u * 1024 * 1024;
constexpr int ManyColumns = 100000;

std::string ManyColumnsLine()
{
    std::string line;
    for (int col = 0; col < ManyColumns; ++col)
        line.append(col > 0 ? "," : "").append("c").append(std::to_string(col));
    return line.append("\r\n");
}

class FileShape : public BadFiles, public ::testing::WithParamInterface<TShapeCase> {};

TEST_P(FileShape, LoadsWithItsCellsAndWidth)
{
    const TShapeCase& c = GetParam();
    const QString path = PathOf(QStringLiteral("shape.csv"));
    c.Make(path.toStdString());

    Drop(path);

    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(m_form.State().CurrentFileName, path);
    EXPECT_EQ(Table().ColCount(), c.ColCount);
    EXPECT_EQ(Table().RowCount(), c.RowCount);
    for (const TCellSample& sample : c.Samples) {
        const std::string_view cell = Table().Cells(sample.Col, sample.Row);
        EXPECT_EQ(cell.size(), sample.Size) << "column " << sample.Col << ", row " << sample.Row;
        EXPECT_EQ(Visible(cell.substr(0, sample.Start.size())), Visible(sample.Start))
            << "column " << sample.Col << ", row " << sample.Row;
    }
}

const TShapeCase ShapeCases[] = {
    // One line, no line break, one cell of 200 MB: guessing reads only its start.
    {"OneCellOf200MB",
     [](const std::string& path) { WriteRepeated(path, std::string(1 << 20, 'x'), BigCell >> 20, "end"); },
     1, 1, {{0, 0, BigCell + 3, "xxxx"}}},
    {"OnlyDelimiters", [](const std::string& path) { WriteWholeFile(path, ";;;;;\r\n;;\r\n;;;;;;;;\r\n"); },
     9, 3, {{0, 0, 0, ""}, {5, 0, 0, ""}, {8, 2, 0, ""}, {8, 1, 0, ""}}},
    // Every empty line is a row of one empty cell.
    {"MillionEmptyLines", [](const std::string& path) { WriteRepeated(path, "\r\n", 1000000, ""); },
     1, 1000000, {{0, 0, 0, ""}, {0, 999999, 0, ""}}},
    // Short rows read as empty beyond their end.
    {"HundredThousandColumnsInTheFirstRow",
     [](const std::string& path) { WriteRepeated(path, ManyColumnsLine(), 1, "a\r\nb,c\r\n"); },
     ManyColumns, 3,
     {{0, 0, 2, "c0"}, {ManyColumns - 1, 0, 6, "c99999"}, {0, 1, 1, "a"}, {1, 1, 0, ""},
      {ManyColumns - 1, 1, 0, ""}, {1, 2, 1, "c"}, {ManyColumns - 1, 2, 0, ""}}},
};

INSTANTIATE_TEST_SUITE_P(Files, FileShape, ::testing::ValuesIn(ShapeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- files past the most rows and cells a table holds ------------------------------------------

// The limits are lowered (csv::TTableLimits) to 10,000 rows and 3 cells a row. A file whose
// start shows more rows is refused before it is read on; more rows past the start, or a row
// of more cells, stop the load where it meets them. Either way the window stays as it was.
constexpr int RowLimit = 10000;
constexpr int ColumnLimit = 3;

struct TLimitCase {
    const char* Name;
    std::function<std::string()> Bytes;
    // The message, for the file's path; empty when the file loads.
    std::function<std::string(const std::string& path)> Refusal;
};

void PrintTo(const TLimitCase& c, std::ostream* os) { *os << c.Name; }

std::string Rows(const std::string& row, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += row;
    return bytes;
}

class TableLimit : public BadFiles, public ::testing::WithParamInterface<TLimitCase> {};

TEST_P(TableLimit, RefusesAFilePastItAndKeepsTheWindow)
{
    const QString path = MakeFile(QStringLiteral("limits.csv"), GetParam().Bytes());
    const std::string refusal = GetParam().Refusal(path.toStdString());
    const csv::TTableLimits limits({.Rows = RowLimit, .Columns = ColumnLimit});
    for (const bool dropped : {false, true}) {
        Load(MakeFile(QStringLiteral("start.csv"), "a,b\r\n"));
        const TWindowState before = WindowState();
        if (dropped)
            Drop(path);
        else
            OpenWithTheMenu(path);

        std::vector<std::string> log;
        if (!dropped)
            log.push_back(OpenDialog(0));
        if (!refusal.empty()) {
            log.push_back(Error(QString::fromStdString(refusal)));
            EXPECT_EQ(WindowState(), before);
        } else {
            EXPECT_EQ(m_form.State().CurrentFileName, path);
            EXPECT_EQ(Table().RowCount(), RowLimit);
            EXPECT_EQ(Table().ColCount(), ColumnLimit);
        }
        EXPECT_EQ(Log(m_dialogs), log);
        m_dialogs.ClearRecords();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, TableLimit,
    ::testing::Values(
        TLimitCase{"AtTheLimits", [] { return Rows("a,b,c\r\n", RowLimit); }, [](const std::string&) { return std::string(); }},
        TLimitCase{"MoreRowsInTheStart", [] { return Rows("a,b\r\n", RowLimit + 1); },
                   [](const std::string& path) { return grid::GridMessages::TooManyRows(path, RowLimit + 1, RowLimit); }},
        // The first megabyte holds about a thousand rows; twenty thousand short ones follow.
        TLimitCase{"MoreRowsPastTheStart",
                   [] { return Rows(std::string(998, 'x') + "\r\n", 1100) + Rows("y\r\n", 2 * RowLimit); },
                   [](const std::string& path) { return grid::GridMessages::TooManyRows(path, 0, RowLimit); }},
        TLimitCase{"RowOfMoreCells", [] { return "a,b,c\r\nd,e,f,g\r\nh\r\n"; },
                   [](const std::string& path) { return grid::GridMessages::TooManyColumns(path, ColumnLimit); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- disks that fail -------------------------------------------------------------------------

// Large enough that reading and writing take several blocks.
std::string ManyRows()
{
    std::string bytes;
    for (int row = 0; row < 30000; ++row)
        bytes.append("row ").append(std::to_string(row)).append(",second cell,third\r\n");
    return bytes;
}

TEST_F(BadFiles, ReadErrorWhileOpeningOrDroppingKeepsTheTableAndTheFile)
{
    const std::string bytes = ManyRows();
    const QString path = MakeFile(QStringLiteral("bad sector.csv"), bytes);
    Load(MakeFile(QStringLiteral("start.csv"), "a,b\r\n"));
    Table().SetCells(0, 0, "edited");
    const TWindowState before = WindowState();

    const io::TFileFaults badSector({.FailReadsPast = bytes.size() / 2});
    for (const bool dropped : {false, true}) {
        m_dialogs.PlanAnswer(TAnswer::No); // the edit may be dropped: the file is what fails
        if (dropped)
            Drop(path);
        else
            OpenWithTheMenu(path);

        const std::string question = Question("Save changes to \"start.csv\"?", "Confirmation", true);
        if (dropped)
            EXPECT_THAT(Log(m_dialogs), ElementsAre(question, Error("Stream read error")));
        else
            EXPECT_THAT(Log(m_dialogs), ElementsAre(question, OpenDialog(0), Error("Stream read error")));
        EXPECT_EQ(WindowState(), before);
        m_dialogs.ClearRecords();
    }
}

TEST_F(BadFiles, DiskFullWhileSavingKeepsTheOldFileAndTheUnsavedTable)
{
    const std::string bytes = ManyRows();
    const QString path = MakeFile(QStringLiteral("data.csv"), bytes);
    Load(path);
    Table().SetCells(0, 0, "edited");
    const TWindowState before = WindowState();

    {
        const io::TFileFaults diskFull({.FailWritesPast = bytes.size() / 2});
        m_form.MenuItemSaveClick();
    }

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error("Stream write error: No space left on device (" + path + ")")));
    EXPECT_TRUE(ReadBytes(path) == bytes) << "the old file changed";
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("data.csv")});
    EXPECT_EQ(WindowState(), before);
    EXPECT_TRUE(Modified());
}

// Each type of the Export command on a disk with no room left: the user is told, and the
// file that was to be replaced keeps its bytes.
TEST_F(BadFiles, DiskFullWhileExportingKeepsTheOldFileInEveryType)
{
    Load(MakeFile(QStringLiteral("data.csv"), ManyRows()));
    for (const int type : {1, 2, 3, 4}) {
        const QString path = MakeFile(QStringLiteral("export%1").arg(type), "old bytes");
        m_dialogs.PlanFile(path, type);
        m_dialogs.PlanAnswer(TAnswer::Yes);
        {
            const io::TFileFaults diskFull({.FailWritesPast = 0});
            Trigger("MenuItemExport");
        }
        ASSERT_EQ(Log(m_dialogs).size(), 3U) << "type " << type;
        EXPECT_EQ(Log(m_dialogs).back(), Error("Stream write error: No space left on device (" + path + ")"))
            << "type " << type;
        EXPECT_EQ(ReadBytes(path), "old bytes") << "type " << type;
        m_dialogs.ClearRecords();
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("data.csv"), QStringLiteral("export1"), QStringLiteral("export2"),
                           QStringLiteral("export3"), QStringLiteral("export4")}));
}

} // namespace
} // namespace quillon::ui
