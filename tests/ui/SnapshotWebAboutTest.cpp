// Snapshot, the web commands and the about box: the picture's size and format by the type
// chosen, cancelling, the question before a file is replaced and a failed save; the
// addresses handed to the browser; the box's caption, size and lines.

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "UiTestSupport.h"
#include "tests/grid/GridTestSupport.h"
#include "ui/AboutBox.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the browser was asked to open.
class TRecordingOpener final : public IUrlOpener {
public:
    // toStdString gives UTF-8, so the tests can compare what was opened with plain string
    // literals.
    void OpenUrl(const QString& address) override { Opened.push_back(address.toStdString()); }
    std::vector<std::string> Opened;
};

class Snapshot : public ShownFormTest {
protected:
    QByteArray FormatOf(const QString& path)
    {
        QImageReader reader(path);
        // The tests give files a suffix that disagrees with their contents, so the reader must
        // judge by the bytes; going by the suffix would defeat the check.
        reader.setDecideFormatFromContent(true);
        return reader.format();
    }
};

TEST_F(Snapshot, ThePictureIsTheWindowBelowItsMenuLess50Pixels)
{
    // Two sizes show that the picture follows the window and that only the height loses 50: 435
    // gives 385, and 600 gives 550.
    for (const QSize size : {QSize(703, 435), QSize(900, 600)}) {
        m_form.resize(size);
        const QImage picture = m_form.Snapshots().Picture();
        EXPECT_EQ(picture.width(), size.width());
        EXPECT_EQ(picture.height(), size.height() - 50);
    }
}

TEST_F(Snapshot, TheTypeChosenDecidesTheFormatWhateverTheName)
{
    const QString asBitmap = PathOf(QStringLiteral("shot.jpg"));
    // The planned number picks an entry of the filter list counting from 1: 1 is Jpeg, 2 is
    // Bitmap. Each name carries the other type's suffix, so only the chosen entry can explain the
    // format found.
    m_dialogs.PlanFile(asBitmap, 2);
    Trigger("MenuItemTakeSnapshot");
    EXPECT_EQ(FormatOf(asBitmap), "bmp");

    const QString asJpeg = PathOf(QStringLiteral("shot.bmp"));
    m_dialogs.PlanFile(asJpeg, 1);
    Trigger("MenuItemTakeSnapshot");
    EXPECT_EQ(FormatOf(asJpeg), "jpeg");
    const QImage saved(asJpeg);
    EXPECT_EQ(saved.size(), QSize(m_form.width(), m_form.height() - 50));

    // Exactly two records, one for each save dialog: neither file existed before, so no question
    // about overwriting came between them.
    const auto& records = m_dialogs.Records();
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].Text, "Jpeg format (*.jpg)|*.jpg|Bitmap format (*.bmp)|*.bmp");
    EXPECT_EQ(records[0].Caption, ".*.jpg|.*.bmp");
    EXPECT_EQ(records[0].Title, "Screenshot");
}

TEST_F(Snapshot, CancelWritesNothingAndAnExistingFileIsAskedAbout)
{
    m_dialogs.PlanFileCancel();
    Trigger("MenuItemTakeSnapshot");
    const QString path = MakeFile(QStringLiteral("old.jpg"), "old");
    m_dialogs.PlanFile(path, 1);
    m_dialogs.PlanAnswer(TAnswer::No);
    Trigger("MenuItemTakeSnapshot");
    EXPECT_EQ(ReadBytes(path), "old");
    m_dialogs.PlanFile(path, 1);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    Trigger("MenuItemTakeSnapshot");
    EXPECT_EQ(FormatOf(path), "jpeg");
    const std::string question = Question(QStringLiteral("%1 exists. Overwrite this file?").arg(path),
                                          QStringLiteral("Confirmation"), false);
    // The cancelled dialog leaves no question behind it, while the No and the Yes runs each log
    // the dialog first and then the question.
    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), SaveDialog(0), question, SaveDialog(0), question));
}

TEST_F(Snapshot, AFailedSaveIsReportedAndLeavesTheOldPicture)
{
    // The folder "nowhere" is never made, so no file can be created at this path.
    const QString missing = PathOf(QStringLiteral("nowhere/shot.jpg"));
    m_dialogs.PlanFile(missing, 1);
    Trigger("MenuItemTakeSnapshot");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), Error(QStringLiteral("Unable to create file \"%1\"").arg(missing))));
    EXPECT_FALSE(QFile::exists(missing));

    // A disk that fills up halfway through the bitmap: the old picture stays whole.
    const QString old = MakeFile(QStringLiteral("old.bmp"), "old picture");
    m_dialogs.ClearRecords();
    m_dialogs.PlanFile(old, 2);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    {
        // A bitmap is stored uncompressed: 703 by 385 pixels at 24 bits take over 800,000 bytes,
        // far past 4096, so the write fails partway. The inner block ends the limit's life before
        // the results are checked.
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Ok());
        Trigger("MenuItemTakeSnapshot");
    }
    EXPECT_EQ(ReadBytes(old), "old picture");
    EXPECT_EQ(Log(m_dialogs).back(), Error(QStringLiteral("Unable to create file \"%1\"").arg(old)));
}

class WebCommands : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    TScriptedDialogs m_dialogs;
    TRecordingOpener m_browser;
    // Declared last, so the window is built after the folder, dialogs and browser it uses and
    // destroyed before them. It writes settings.ini as it goes, which needs the folder still
    // there.
    TFormMain m_form{m_dialogs, m_dir.filePath(QStringLiteral("settings.ini")), m_browser};
};

TEST_F(WebCommands, SearchOnlineSendsTheCurrentCellPercentEncoded)
{
    // One cell for each case: a space and an ampersand, which unencoded would end the query value;
    // a letter of two UTF-8 bytes, each encoded by itself; and an empty cell, which still opens
    // the search with an empty query.
    grid::testing_support::Fill(m_form.StringGrid1().Table(), {{"fish & chips", "\xC3\xA9", ""}});
    view::TStringGrid& grid = m_form.StringGrid1();
    for (int col = 0; col < 3; ++col) {
        grid.SetCurrentCol(col);
        m_form.Action(QStringLiteral("MenuItemSearchOnline"))->trigger();
    }
    EXPECT_THAT(m_browser.Opened, ElementsAre("http://www.google.com/search?q=fish%20%26%20chips",
                                              "http://www.google.com/search?q=%C3%A9",
                                              "http://www.google.com/search?q="));
}

TEST_F(WebCommands, AddressesTheBuildLeavesUnsetAreNotOffered)
{
    EXPECT_TRUE(m_form.Action(QStringLiteral("MenuItemSearchOnline"))->isEnabled());
    for (const char* item : {"MenuItemWebpage", "MenuItemDonate", "MenuItemDonate2"})
        EXPECT_FALSE(m_form.Action(QString::fromLatin1(item))->isEnabled()) << item;
    // A disabled action ignores trigger(), so the handlers are called directly to show that they
    // too open nothing without an address.
    m_form.Web().OpenWebpage();
    m_form.Web().DonateToVeltrane();
    EXPECT_THAT(m_browser.Opened, IsEmpty());
}

TEST(AboutBox, CaptionSizeColoursAndLines)
{
    QMainWindow owner;
    owner.setGeometry(400, 185, 703, 435);
    TAboutBox box(&owner);
    EXPECT_EQ(box.windowTitle(), "About Box");
    EXPECT_EQ(box.size(), QSize(500, 160));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_TRUE(box.isModal());
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(0xEE, 0xEE, 0xEE));
    std::vector<std::string> texts;
    // findChildren returns the labels in the order they were added to the box, and the indexes 0
    // to 4 used below rest on that order.
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        EXPECT_EQ(label->x(), 0);
        EXPECT_EQ(label->width(), 490);
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
        texts.push_back(label->text().toStdString());
    }
    // An assertion that ends the test here, since the lines below index into the list.
    ASSERT_EQ(texts.size(), 5U);
    EXPECT_EQ(texts[0], "Quillon v1.0");
    EXPECT_NE(texts[1].find("Veltrane"), std::string::npos);
    EXPECT_EQ(texts[2], "Thanks to:");
    const QLabel* thanks = box.findChildren<QLabel*>()[2];
    EXPECT_EQ(thanks->y(), 60);
    EXPECT_TRUE(thanks->font().underline());
    EXPECT_EQ(thanks->font().pointSize(), 10);
    const QLabel* tools = box.findChildren<QLabel*>()[4];
    EXPECT_EQ(tools->y(), 100);
    EXPECT_TRUE(tools->wordWrap());
    EXPECT_TRUE(tools->font().bold());
    EXPECT_EQ(tools->palette().color(QPalette::WindowText), QColor(0x66, 0x66, 0x66));
    // Centred over the window.
    EXPECT_EQ(box.geometry().center(), owner.geometry().center());
}

TEST(AboutBox, TheCommandShowsAFreshBoxEachTime)
{
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    TFormMain form(dialogs, dir.filePath(QStringLiteral("settings.ini")));
    form.Action(QStringLiteral("MenuItemAbout"))->trigger();
    form.Action(QStringLiteral("MenuItemAbout"))->trigger();
    EXPECT_THAT(Log(dialogs), ElementsAre("about box", "about box"));
}

} // namespace
} // namespace quillon::ui
