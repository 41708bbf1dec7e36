#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

#include "grid/model/Axis.h"

// The texts the main window shows, in one place.
namespace quillon::ui::Messages {

inline QString FileSaved(const QString& fileName) { return QStringLiteral("File \"%1\" saved.").arg(fileName); }
// "1 row", "1,204 rows": `count` as the user reads it, `number` for the plural.
inline QString Rows(const QString& count, std::size_t number)
{
    return number == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}
// `cut` is the table's message of its file cut short; `kept` and `lost` are Rows().
inline QString LeaveOutLostRowsQuestion(const std::string& cut, const QString& kept, const QString& lost)
{
    return QString::fromStdString(cut)
        + QStringLiteral(" Save the %1 that can still be read and your changes, leaving out %2?").arg(kept, lost);
}
inline QString FileSavedLeavingOut(const QString& fileName, const QString& lost, std::size_t number)
{
    return QStringLiteral("File \"%1\" saved. %2 that could no longer be read %3 left out.")
        .arg(fileName, lost, number == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}
// `refused` is the table's message of a file it may not write in place.
inline QString SaveAsInsteadQuestion(const std::string& refused)
{
    return QString::fromStdString(refused) + QStringLiteral(" Save as now?");
}
inline const QString SaveCaption = QStringLiteral("Save");
inline QString OverwriteQuestion(const QString& fileName) { return QStringLiteral("%1 exists. Overwrite this file?").arg(fileName); }
inline const QString SaveAsCaption = QStringLiteral("Save as...");
// Another program wrote the table's file, replaced it or saved a new one under its name.
inline QString ChangedOnDisk(const QString& fileName)
{
    return QStringLiteral("The file \"%1\" was changed by another program.").arg(fileName);
}
inline QString ReloadChangedQuestion(const QString& fileName)
{
    return QStringLiteral("The file \"%1\" was changed by another program. Reload it?").arg(fileName);
}
inline QString OverwriteChangedQuestion(const QString& fileName)
{
    return QStringLiteral("The file \"%1\" was changed by another program since it was opened. Overwrite it?")
        .arg(fileName);
}
// The file-name panel of a modified table whose file another program changed, until it is saved.
inline QString ChangedOnDiskPanel(const QString& fileName)
{
    return QStringLiteral("%1 (changed by another program)").arg(fileName);
}
inline QString SaveAsUtf8Question(const std::string& problem)
{
    return QString::fromStdString(problem) + QStringLiteral(" Save the file as UTF-8 instead?");
}
inline const QString DroppedExtensionNotSupported = QStringLiteral("This is file extension not supported!");
inline const QString ExtensionNotSupported = QStringLiteral("This file extension is not supported!");
inline const QString WarningCaption = QStringLiteral("Warning");
inline QString SaveChangesQuestion(const QString& name) { return QStringLiteral("Save changes to \"%1\"?").arg(name); }
inline const QString ConfirmationCaption = QStringLiteral("Confirmation");
inline const QString UntitledName = QStringLiteral("Untitled");
// Recovery of the changes a program that did not end normally left in its journal.
inline QString RecoverQuestion(const QString& name, int changes, const QString& last)
{
    const QString count = changes == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(changes);
    return QStringLiteral("Quillon was not closed properly. Recover the unsaved changes to \"%1\" (%2, the last at %3)?")
        .arg(name, count, last);
}
inline const QString RecoveryCaption = QStringLiteral("Recovery");
inline const QStringList RecoverButtons{QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later")};
inline QString RecoverChangedFileQuestion(const QString& name, bool stillThere)
{
    return (stillThere ? QStringLiteral("The file \"%1\" was changed by another program since the unsaved changes were made.")
                       : QStringLiteral("The file \"%1\" is gone."))
               .arg(name)
        + QStringLiteral(" Recover the changes as a new table, made on the file as it is now?");
}
inline const QStringList RecoverChangedButtons{QStringLiteral("Recover as a new table"), QStringLiteral("Discard"),
                                               QStringLiteral("Later")};
inline QString JournalFailed(const QString& why)
{
    return QStringLiteral("Unsaved changes cannot be kept for recovery after a crash: %1").arg(why);
}
inline QString RecoveredInPart(int made, int total, const QString& why)
{
    return QStringLiteral("%1 of the %2 changes were recovered; the rest could not be made again: %3").arg(made).arg(total).arg(why);
}
inline const QString TabDelimiterName = QStringLiteral("Tab");
// After the encoding, for a table whose rows are read from its file as they are needed.
inline const QString OnDiskNote = QStringLiteral(", on disk");
inline QString RecentFileGone(const QString& fileName)
{
    return QStringLiteral("The file \"%1\" no longer exists and was removed from the recent files.").arg(fileName);
}
inline const QString OpenRecentCaption = QStringLiteral("Open recent");
inline const QString OpenDialogTitle = QStringLiteral("Open existing file");
inline const QString SaveDialogTitle = QStringLiteral("Save file as");
inline const QString SaveWithEncodingTitle = QStringLiteral("Save with encoding");
inline const QString SaveWithEncodingLabel = QStringLiteral("Encoding:");
inline const QString ExportDialogTitle = QStringLiteral("Export");
inline const QString SnapshotDialogTitle = QStringLiteral("Screenshot");
inline const QString SnapshotFilter = QStringLiteral("Jpeg format (*.jpg)|*.jpg|Bitmap format (*.bmp)|*.bmp");
inline const QString SnapshotDefaultExt = QStringLiteral(".*.jpg|.*.bmp");
inline const QString ExportFilter = QStringLiteral(
    "Html documents (*.html)|*.html|Open document spreadsheet (*.ods)|*.ods|Excel format 8.0 (*.xls)|*.xls|"
    "Xml format (*.xml)|*.xml|Excel 2007-365 workbook (*.xlsx)|*.xlsx");
inline const QString ExportDefaultExt = QStringLiteral(".*.html|.*.ods|.*.xls|.*.xml|.*.xlsx");
inline const QString ErrorCaption = QStringLiteral("Error");
inline const QString NewStepName = QStringLiteral("New");
inline const QString UndoCaption = QStringLiteral("Undo");
inline const QString RedoCaption = QStringLiteral("Redo");
// "Undo Remove rows": the command's name with the step it would take back.
inline QString WithStep(const QString& command, const QString& step)
{
    return step.isEmpty() ? command : command + QLatin1Char(' ') + step;
}
inline const QString ColorDialogTitle = QStringLiteral("Select color");
inline const QString FontDialogTitle = QStringLiteral("Select font");
inline const QString FontColorLabel = QStringLiteral("&Color:");
// Status-bar panel 0: the current cell's row and column, counted from 1.
inline QString CellPosition(int row, int col) { return QStringLiteral("X:%1  Y:%2").arg(row + 1).arg(col + 1); }
inline const QString ApplicationCaption = QStringLiteral("Quillon");

// The row and column commands: texts that differ only in the axis.
inline QString LineWord(grid::TAxis axis, const char* column, const char* row)
{
    return QString::fromLatin1(axis == grid::TAxis::Columns ? column : row);
}
inline QString RemoveLinesQuestion(grid::TAxis axis, int first, int last)
{
    return QStringLiteral("Are you sure to delete from #%1 to #%2%3").arg(first).arg(last).arg(LineWord(axis, "column(s)", "row(s)"));
}
inline QString SelectOnlyOneLine(grid::TAxis axis) { return LineWord(axis, "Please select only one column", "Please select only one row"); }
inline QString SelectRangeToMove(grid::TAxis axis) { return LineWord(axis, "Please select a range of columns", "Please select a range of rows"); }
inline QString SelectRangeToSwap(grid::TAxis axis) { return LineWord(axis, "Select a range of columns", "Select a range of rows"); }
// Step names, after the commands: "Undo Remove rows".
inline QString AddLineStep(grid::TAxis axis) { return LineWord(axis, "Add column", "Add row"); }
inline QString DuplicateLineStep(grid::TAxis axis) { return LineWord(axis, "Duplicate column", "Duplicate row"); }
inline QString RemoveLinesStep(grid::TAxis axis) { return LineWord(axis, "Remove columns", "Remove rows"); }
inline QString MoveLineStep(grid::TAxis axis) { return LineWord(axis, "Move column", "Move row"); }
inline QString SwapLinesStep(grid::TAxis axis) { return LineWord(axis, "Swap columns", "Swap rows"); }
inline const QString SortStep = QStringLiteral("Sort");
inline const QString RemoveDuplicatesStep = QStringLiteral("Remove duplicate rows");
inline const QString FindingDuplicatesProgress = QStringLiteral("Finding duplicate rows");
// `count` as the user reads it ("1,204"), `number` for the plural.
inline QString DuplicateRowsRemoved(const QString& count, std::size_t number)
{
    return number == 1 ? QStringLiteral("1 duplicate row removed.") : QStringLiteral("%1 duplicate rows removed.").arg(count);
}
// A step larger than the undo history can hold: asked before it runs, and said after.
inline const QString TooLargeToUndoQuestion = QStringLiteral("This change is too large to be undone. Go on?");
inline const QString HistoryClearedForLargeStep =
    QStringLiteral("The change was too large to be undone: the undo history was cleared.");
inline const QString PasteStep = QStringLiteral("Paste");
inline const QString PasteCellsStep = QStringLiteral("Paste cells");
inline const QString UnknownError = QStringLiteral("An unknown error occurred.");

// The progress dialog of a long command.
inline const QString CancelButton = QStringLiteral("Cancel");
inline QString LoadingProgress(const QString& name) { return QStringLiteral("Loading %1").arg(name); }
inline QString SavingProgress(const QString& name) { return QStringLiteral("Saving %1").arg(name); }
inline QString ExportingProgress(const QString& name) { return QStringLiteral("Exporting %1").arg(name); }
inline const QString SortingProgress = QStringLiteral("Sorting");
inline const QString FindingProgress = QStringLiteral("Finding");
inline const QString FilteringProgress = QStringLiteral("Filtering");
// In the filter bar's count when filtering again was cancelled.
inline const QString FilterTurnedOff = QStringLiteral("Filter off: all rows shown");
// A search that gave up on cells (a regular expression at its match limit) says so.
inline QString CellsNotSearched(std::uint64_t cells)
{
    return cells == 1 ? QStringLiteral("1 cell could not be searched to the end (the expression backtracks too much)")
                      : QStringLiteral("%1 cells could not be searched to the end (the expression backtracks too much)")
                            .arg(cells);
}
// What such a search adds to its outcome; nothing when it gave up on none.
inline QString CellsGivenUp(std::uint64_t cells)
{
    return cells == 0 ? QString() : QStringLiteral("; ") + CellsNotSearched(cells);
}
// The status bar's note after a search that found a cell but gave up on others on its way,
// and after a filter that gave up on some.
inline QString CellsGivenUpNote(std::uint64_t cells) { return CellsNotSearched(cells) + QLatin1Char('.'); }
inline QString FilterCount(const QString& shown, const QString& all)
{
    return QStringLiteral("%1 of %2 rows").arg(shown, all);
}
inline QString ColumnName(int col) { return QStringLiteral("Column %1").arg(col + 1); }
inline const QString ReplacingProgress = QStringLiteral("Replacing");
inline const QString ReplaceCaption = QStringLiteral("Replace");
inline const QString ReplaceStep = QStringLiteral("Replace");
inline const QString ReplaceAllStep = QStringLiteral("Replace all");
inline const QString SearchWrapped = QStringLiteral("The end of the table was passed; the search goes on from the top.");
inline QString TextNotFound(const QString& text, std::uint64_t cellsGivenUp = 0)
{
    return QStringLiteral("\"%1\" was not found").arg(text) + CellsGivenUp(cellsGivenUp) + QLatin1Char('.');
}
inline QString ReplacementsMade(int count, std::uint64_t cellsGivenUp = 0)
{
    const QString made = count == 1 ? QStringLiteral("1 replacement made") : QStringLiteral("%1 replacements made").arg(count);
    return made + CellsGivenUp(cellsGivenUp) + QLatin1Char('.');
}
inline const QString PrintingProgress = QStringLiteral("Printing");
// `size` and `lines` as the user reads them ("24.5 MB", "300,000").
inline QString EditLargeCellQuestion(const QString& size, const QString& lines)
{
    return QStringLiteral("This cell holds %1 in %2 lines; the editor takes a while to open it. Edit it anyway?")
        .arg(size, lines);
}

// The Transform menu. A transform's step is named after its item.
inline const QString FillDownStep = QStringLiteral("Fill down");
inline const QString UpperCaseStep = QStringLiteral("UPPER CASE");
inline const QString LowerCaseStep = QStringLiteral("lower case");
inline const QString TitleCaseStep = QStringLiteral("Title Case");
inline const QString TrimSpacesStep = QStringLiteral("Trim spaces");
inline const QString TransformingProgress = QStringLiteral("Transforming");
inline const QString SplitColumnTitle = QStringLiteral("Split column");
inline const QString SplitColumnStep = QStringLiteral("Split column");
inline const QString SplittingProgress = QStringLiteral("Splitting");
inline const QString NothingToSplit = QStringLiteral("No cell of the column holds the delimiter.");
inline const QString JoinColumnsTitle = QStringLiteral("Join columns");
inline const QString JoinColumnsStep = QStringLiteral("Join columns");
inline const QString JoiningProgress = QStringLiteral("Joining");
inline const QString JoinSeparatorLabel = QStringLiteral("Separator:");
inline const QString JoinNeedsColumns = QStringLiteral("Please select a range of columns");

} // namespace quillon::ui::Messages

// The selection's summary in the status bar and the column profile. Figures come as
// CountText and FigureText make them.
namespace quillon::ui::Messages {

inline const QString Counting = QStringLiteral("Counting...");
inline QString SelectionCount(const QString& count) { return QStringLiteral("Count: %1").arg(count); }
inline QString SelectionSummary(const QString& count, const QString& sum, const QString& average, const QString& min,
                                const QString& max)
{
    return QStringLiteral("Count: %1  Sum: %2  Average: %3  Min: %4  Max: %5").arg(count, sum, average, min, max);
}
inline const QString ColumnProfileCaption = QStringLiteral("Column profile");
inline const QString ProfileCancel = QStringLiteral("Cancel");
inline QString Profiling(int percent) { return QStringLiteral("Profiling... %1%").arg(percent); }
inline const QString ProfileCancelled = QStringLiteral("Cancelled.");
inline const QString ProfileNoColumn = QStringLiteral("No column.");
inline QString ProfileFailed(const QString& why) { return QStringLiteral("Could not be read: %1").arg(why); }
inline QString ProfileFiltered(const QString& column) { return QStringLiteral("%1 (shown rows)").arg(column); }
inline QString About(const QString& figure) { return QStringLiteral("about %1").arg(figure); }
inline const QString ProfileCells = QStringLiteral("Cells");
inline const QString ProfileEmpty = QStringLiteral("Empty cells");
inline const QString ProfileDistinct = QStringLiteral("Distinct values");
inline const QString ProfileKind = QStringLiteral("Looks like");
inline const QString ProfileNumbers = QStringLiteral("Numbers");
inline const QString ProfileMin = QStringLiteral("Minimum");
inline const QString ProfileMax = QStringLiteral("Maximum");
inline const QString ProfileMean = QStringLiteral("Mean");
inline const QString ProfileMedian = QStringLiteral("Median");
inline const QString ProfileMostFrequent = QStringLiteral("Most frequent");
inline const QString KindEmpty = QStringLiteral("empty");
inline const QString KindNumbers = QStringLiteral("numbers");
inline const QString KindDates = QStringLiteral("dates");
inline const QString KindText = QStringLiteral("text");
inline const QString EmptyText = QStringLiteral("(empty)");

} // namespace quillon::ui::Messages

// Go to.
namespace quillon::ui::Messages {

inline const QString GoToCaption = QStringLiteral("Go to");
inline const QString GoToLabel = QStringLiteral("Row, and a column (its number or header text) if you like:");
inline QString NoSuchRow(const QString& row, const QString& last)
{
    return QStringLiteral("There is no row %1: the rows go from 1 to %2.").arg(row, last);
}
inline QString NoSuchColumn(const QString& column) { return QStringLiteral("There is no column \"%1\".").arg(column); }
inline QString RowHiddenByFilter(const QString& row) { return QStringLiteral("Row %1 is hidden by the filter.").arg(row); }
inline const QString GoToNeedsARow = QStringLiteral("Please give a row number, such as 1500 or 1500, city.");

} // namespace quillon::ui::Messages
