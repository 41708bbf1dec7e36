// The Print command through the scripted print dialog, printing to a PDF file that poppler's
// pdftotext and pdfinfo read back: the cells in row order, the job's title, a cancelled
// dialog, and a printer that cannot print.

#include <cstdlib>

#include <QFile>

#include "UiTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

class PrintCommand : public FormTest {
protected:
    // What a poppler tool prints for the file.
    std::string Poppler(const std::string& command, const QString& pdf)
    {
        const QString out = pdf + QStringLiteral(".txt");
        const std::string line = command + " '" + pdf.toStdString() + "' " + (command.starts_with("pdftotext") ? "'" + out.toStdString() + "'" : "> '" + out.toStdString() + "'");
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
        return ReadBytes(out);
    }
};

TEST_F(PrintCommand, PrintsEveryCellRowByRowUnderTheFilesName)
{
    Load(MakeFile(QStringLiteral("stock.csv"), "Name,Qty\r\nPen,3\r\nInk \xC3\xA9,12\r\n"));
    const QString pdf = PathOf(QStringLiteral("out.pdf"));
    m_dialogs.PlanPrintToFile(pdf);
    Trigger("MenuItemPrint");
    EXPECT_THAT(Log(m_dialogs), ElementsAre("print dialog"));

    const std::string text = Poppler("pdftotext -layout", pdf);
    const std::size_t name = text.find("Name");
    const std::size_t pen = text.find("Pen");
    const std::size_t ink = text.find("Ink \xC3\xA9");
    ASSERT_NE(name, std::string::npos) << text;
    EXPECT_LT(name, pen);
    EXPECT_LT(pen, ink);
    EXPECT_NE(Poppler("pdfinfo", pdf).find("stock.csv"), std::string::npos);
}

TEST_F(PrintCommand, ACancelledDialogPrintsNothingAndAFailureIsReported)
{
    m_dialogs.PlanPrintToFile(QString());
    Trigger("MenuItemPrint");
    const QString missing = PathOf(QStringLiteral("nowhere/out.pdf"));
    m_dialogs.PlanPrintToFile(missing);
    Trigger("MenuItemPrint");
    const std::vector<std::string> log = Log(m_dialogs);
    ASSERT_EQ(log.size(), 3U);
    EXPECT_EQ(log[0], "print dialog");
    EXPECT_EQ(log[1], "print dialog");
    EXPECT_NE(log[2].find("nowhere/out.pdf"), std::string::npos) << log[2];
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
} // namespace quillon::ui
