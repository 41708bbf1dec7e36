/*
 * Carries the file commands from the question to the user through to the changed state. The user's
 * commands that would replace an edited table go through ConfirmDiscard first; reading then ends
 * in LoadFile and writing in WriteTable. Both hand the file's identity to KnowVersion, which
 * serves the watch and the check Save makes before it overwrites. After a load or a save the order
 * matters: name, version and delimiter have to be in place before BeginJournal runs, as it builds
 * its base from them.
 */
#include "ui/FileCommands.h"

#include <QFileInfo>
#include <QLocale>

#include "grid/changes/StepSize.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/ondisk/FileIdentity.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/files/UnencodableCell.h"
#include "ui/FileFilters.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {
// New asks AllowStep about a table of this size and then builds it from the same two constants, so
// the two cannot differ.
constexpr int NewRowCount = 18;
constexpr int NewColCount = 6;

QString RowsText(std::size_t count)
{
    return Messages::Rows(QLocale(QLocale::English).toString(static_cast<qulonglong>(count)), count);
}
} // namespace

// The objects are held by reference and must outlive this one. The grid's table has to exist
// already, because the encoding panel is filled from it here; the delimiter panel waits for a load
// or a Save as.
TFileCommands::TFileCommands(view::TStringGrid& grid, TMainState& state, IDialogs& dialogs, TStatusPanels& panels,
                             settings::TRecentFiles& recentFiles)
    : m_grid(grid), m_state(state), m_dialogs(dialogs), m_panels(panels), m_recentFiles(recentFiles)
{
    ShowEncodingInStatusBar();
}

void TFileCommands::ShowDelimiterInStatusBar()
{
    // A tab would be invisible in the panel, so it is shown by name.
    const char delimiter = m_state.CurrentDelimiter;
    m_panels.SetPanelText(TStatusPanels::DelimiterPanel,
                          delimiter == '\t' ? Messages::TabDelimiterName : QString(QLatin1Char(delimiter)));
}

void TFileCommands::ShowEncodingInStatusBar()
{
    // Reads the table as it is now, so it has to run after the format or the rows changed: SetFile
    // runs it after a load, WriteTable after SetEncoding.
    const grid::TGridTable& table = m_grid.Table();
    m_panels.SetPanelText(TStatusPanels::EncodingPanel, QString::fromStdString(table.Format().Encoding.Label())
                                                            + (table.Rows().OnFile() ? Messages::OnDiskNote : QString()));
}

// Yes is enough only when Save succeeds: a cancelled Save as or a declined overwrite gives false
// as well, and the caller then leaves the table alone instead of losing edits that were never
// written.
bool TFileCommands::ConfirmDiscard()
{
    if (m_grid.History().IsClean())
        return true;
    const QString name =
        m_state.CurrentFileName.isEmpty() ? Messages::UntitledName : QFileInfo(m_state.CurrentFileName).fileName();
    switch (m_dialogs.Ask(Messages::SaveChangesQuestion(name), Messages::ConfirmationCaption, true)) {
    case TAnswer::Yes:
        return Save();
    case TAnswer::No:
        return true;
    case TAnswer::Cancel:
        break;
    }
    return false;
}

// Does not touch the version: callers follow it with KnowVersion, or the watch and Save would go
// on comparing with the former file.
void TFileCommands::SetFile(const QString& fileName, std::vector<std::string> fileLines)
{
    m_state.CurrentFileName = fileName;
    m_state.FileLines = std::move(fileLines);
    m_panels.SetPanelText(TStatusPanels::FileNamePanel, fileName);
    ShowEncodingInStatusBar();
}

// The base must match the table at this moment, since the changes noted afterwards are made on top
// of it. Without a journal set this does nothing.
void TFileCommands::BeginJournal()
{
    if (m_journal == nullptr)
        return;
    const grid::TGridTable& table = m_grid.Table();
    const std::string fileName = m_state.CurrentFileName.toStdString();
    // The file as read or as last written: a change by another program since then is one the
    // journal's changes were not made on.
    const std::optional<grid::TFileIdentity> identity =
        m_version.FileName() == fileName ? m_version.Identity() : std::nullopt;
    view::TJournalBase base;
    // A file with a known identity is referred to by name. Otherwise rows held in memory are
    // copied whole, even those of a named file whose identity is not known.
    if (!fileName.empty() && identity) {
        base = view::TJournalBase::OfFile(fileName, *identity, table, m_state.CurrentDelimiter, m_state.KeepLineEndings);
    } else if (const csv::TRowList* rows = table.Rows().InMemory()) {
        // A table of no file is held whole: a new one is a few empty rows.
        base.HeaderRow = table.HeaderRowOn();
        base.ColCount = table.ColCount();
        base.Format = table.Format();
        base.Rows = *rows;
    } else {
        // Rows that are not in memory, with no identity to tell which version they come from, give
        // no base to build on, so no journal is kept.
        m_journal->Remove();
        return;
    }
    m_journal->Begin(std::move(base));
}

// Asks nothing about unsaved changes, so the caller must have settled them. LoadFile also starts
// the journal over, so whatever is still needed of the old one has to be read before this call.
void TFileCommands::LoadAsOpened(const view::TJournalBase& base)
{
    LoadFile(QString::fromStdString(base.FileName), base.Delimiter, base.Encoding, base.KeepLineEndings);
}

// With the name empty, the next Save becomes a Save as, and the empty version stops the watch. The
// history's clean mark and the journal are left as they are.
void TFileCommands::LeaveFile()
{
    SetFile({}, {});
    KnowVersion({});
}

// The one place that sets m_version, so that Save's check and the watch compare the file with the
// same version.
void TFileCommands::KnowVersion(grid::TFileVersion version)
{
    m_version = std::move(version);
    m_watch.Follow(m_version);
}

void TFileCommands::ChangedOnDisk()
{
    const QString& fileName = m_state.CurrentFileName;
    // With edits at stake no reload is offered. The known version stays the old one, here and
    // after a No below, so the next Save can still find the change and ask.
    if (!m_grid.History().IsClean()) {
        m_panels.SetPanelText(TStatusPanels::FileNamePanel, Messages::ChangedOnDiskPanel(fileName));
        m_panels.ShowNote(Messages::ChangedOnDisk(fileName));
        return;
    }
    if (m_dialogs.Ask(Messages::ReloadChangedQuestion(fileName), Messages::ConfirmationCaption, false) != TAnswer::Yes)
        return;
    const text::TTextFormat& format = m_grid.Table().Format();
    // The encoding is copied into LoadFile's optional argument, so it does not depend on the table
    // behind `format` while that table is replaced.
    LoadFile(fileName, m_state.CurrentDelimiter, format.Encoding, format.CellLineBreaksAsRead);
}

void TFileCommands::New()
{
    // The order counts: a save agreed to in ConfirmDiscard has already happened when AllowStep
    // refuses, while the table itself is still untouched.
    if (!ConfirmDiscard() || !m_grid.AllowStep(grid::TableReplacementSize(m_grid.Table(), NewRowCount)))
        return;
    grid::TTableContent empty;
    empty.ColCount = NewColCount;
    csv::TCSVRow emptyRow;
    emptyRow.InsertEmptyCells(0, NewColCount);
    empty.Rows = csv::TRowList(NewRowCount, emptyRow);
    {
        // The scope closes before AttachToNewestStep below, so that the newest step is this
        // replacement.
        const grid::TChangeStepScope step(m_grid.Table(), Messages::NewStepName);
        m_grid.Table().ReplaceTable(std::move(empty));
    }
    // Undoing New brings back the table and the file it belonged to.
    m_grid.History().AttachToNewestStep(
        [this, fileName = m_state.CurrentFileName, fileLines = m_state.FileLines, version = m_version](bool undone) {
            // The lambda holds copies of the old name, lines and version, as the state is emptied
            // right after. A redo comes in with false and takes the file away again.
            if (undone) {
                SetFile(fileName, fileLines);
                KnowVersion(version);
            } else {
                SetFile({}, {});
                KnowVersion({});
            }
        });
    SetFile({}, {});
    KnowVersion({});
    // Marked after the replacement, so the empty table is the clean one and undoing New leaves the
    // table modified.
    m_grid.History().SetClean();
    BeginJournal();
    if (m_onNewTable)
        m_onNewTable();
}

// OpenGridFile runs before any member is changed, so an exception from it leaves name, version,
// delimiter and journal as they were. `fileName` may refer to m_state.CurrentFileName itself, as
// when reopening, so that name must not be cleared on the way.
void TFileCommands::LoadFile(const QString& fileName, std::optional<char> delimiter,
                             const std::optional<text::TTextEncoding>& encoding, std::optional<bool> cellLineBreaksAsRead)
{
    const auto progress = m_dialogs.StartProgress(Messages::LoadingProgress(QFileInfo(fileName).fileName()));
    grid::TOpenedFile opened = grid::OpenGridFile(m_grid.Table(), fileName.toStdString(), delimiter, encoding, *progress,
                                                  cellLineBreaksAsRead.value_or(m_state.KeepLineEndings));
    m_grid.History().SetClean();
    SetFile(fileName, {std::move(opened.FirstLine)});
    // BeginJournal compares this name with the current one; if the two differed, it would not use
    // the identity.
    KnowVersion({fileName.toStdString(), opened.Identity});
    m_state.CurrentDelimiter = opened.Delimiter;
    ShowDelimiterInStatusBar();
    m_recentFiles.Add(fileName);
    // Runs once name, version and delimiter are those of the new file, since all three go into the
    // base.
    BeginJournal();
    if (m_onNewTable)
        m_onNewTable();
}

void TFileCommands::ReopenWithEncoding(const text::TTextEncoding& encoding)
{
    // The name is read again after ConfirmDiscard, because a save there can end in Save as and
    // move the table to another file. The delimiter is recognised anew, as the first line may read
    // differently in the other encoding.
    if (m_state.CurrentFileName.isEmpty() || !ConfirmDiscard())
        return;
    LoadFile(m_state.CurrentFileName, std::nullopt, encoding);
}

// Works on a copy of the table's format, so a declined question or a failed write leaves the
// table's encoding alone. A result of 0 means written with no row left out, so callers must test
// the optional itself and not the number.
std::optional<std::size_t> TFileCommands::WriteTable(const QString& fileName, char delimiter,
                                                     const std::optional<text::TTextEncoding>& encoding,
                                                     grid::TOtherSave otherSave, grid::TUnreadableRows unreadable)
{
    grid::TGridTable& table = m_grid.Table();
    text::TTextFormat format = table.Format();
    format.Encoding = encoding.value_or(format.Encoding);
    // With the switch off, rows and the line breaks in cells end in CR LF.
    if (!m_state.KeepLineEndings) {
        format.LineEnding = text::TLineEnding::CrLf;
        format.CellLineBreaksAsRead = false;
    }
    // A cancel here is a save that does not happen: nothing has been written yet.
    const auto cell = [&]() -> std::optional<grid::TCellPosition> {
        // UTF-8 can carry any text, so the search through the cells is skipped. The lambda also
        // ends the progress display before the question below is asked.
        if (format.Encoding.IsUtf8())
            return std::nullopt;
        const auto progress = m_dialogs.StartProgress(Messages::SavingProgress(QFileInfo(fileName).fileName()));
        return grid::FindUnencodableCell(table, format.Encoding, *progress);
    }();
    if (cell) {
        const std::string problem = grid::GridMessages::CellNotInEncoding(cell->Row, cell->Col, format.Encoding.Name);
        if (m_dialogs.Ask(Messages::SaveAsUtf8Question(problem), Messages::SaveCaption, false) != TAnswer::Yes)
            return std::nullopt;
        format.Encoding = text::TTextEncoding::Utf8();
    }
    std::size_t leftOut = 0;
    {
        const auto progress = m_dialogs.StartProgress(Messages::SavingProgress(QFileInfo(fileName).fileName()));
        const grid::TSavedFile saved =
            grid::SaveGridToFile(table, delimiter, fileName.toStdString(), format, *progress, otherSave, unreadable);
        // Without this the watch would take the table's own write for another program's. During a
        // Save as, the version names the new file from here on, while m_state still has the old
        // name until SaveAs sets it.
        KnowVersion({fileName.toStdString(), saved.Identity});
        leftOut = saved.LeftOut;
    }
    // Written in another encoding, the table is in that one from now on.
    table.SetEncoding(format.Encoding);
    ShowEncodingInStatusBar();
    return leftOut;
}

bool TFileCommands::ConfirmLeavingOut(const grid::EFileCutShort& cut, const QString& caption)
{
    const grid::TGridTable& table = m_grid.Table();
    // With 1,000 rows in the table and 200 of them from the lost part of the file, the question
    // speaks of 800 rows kept and 200 lost.
    const std::size_t lost = table.Rows().FileRowsFrom(cut.FirstLostRow());
    const std::size_t kept = static_cast<std::size_t>(table.RowCount()) - lost;
    return m_dialogs.Ask(Messages::LeaveOutLostRowsQuestion(cut.what(), RowsText(kept), RowsText(lost)), caption, false,
                         TAnswer::No)
        == TAnswer::Yes;
}

bool TFileCommands::ConfirmSaveAsInstead(const grid::ENotWrittenInPlace& refused, const QString& caption)
{
    return m_dialogs.Ask(Messages::SaveAsInsteadQuestion(refused.what()), caption, false) == TAnswer::Yes;
}

void TFileCommands::Open()
{
    if (!ConfirmDiscard())
        return;
    const auto choice = m_dialogs.OpenFile(FileFilters::Open, m_state.OpenFilterIndex);
    if (!choice)
        return;
    std::optional<char> delimiter = FileFilters::OpenDelimiter(choice->FilterIndex);
    // The automatic type leaves the delimiter empty for LoadFile to recognise; an index that
    // stands for no delimiter otherwise falls back to the current one.
    if (!delimiter && choice->FilterIndex != FileFilters::OpenAutomatic)
        delimiter = m_state.CurrentDelimiter;
    LoadFile(choice->FileName, delimiter);
    // Kept only after the load, so a file that fails to load does not change the type offered next
    // time.
    m_state.OpenFilterIndex = choice->FilterIndex;
}

bool TFileCommands::Save(const std::optional<text::TTextEncoding>& encoding)
{
    if (m_state.CurrentFileName.isEmpty())
        return SaveAs(encoding);
    // Taken once, so that the question and the mode of writing agree: Replace is passed only when
    // a change was found and the user said Yes to it.
    const bool changed = m_version.ChangedElsewhere();
    if (changed
        && m_dialogs.Ask(Messages::OverwriteChangedQuestion(m_state.CurrentFileName), Messages::SaveCaption, false,
                         TAnswer::No)
               != TAnswer::Yes)
        return false;
    std::optional<std::size_t> written;
    try {
        written = WriteTable(m_state.CurrentFileName, m_state.CurrentDelimiter, encoding,
                             changed ? grid::TOtherSave::Replace : grid::TOtherSave::Refuse);
    } catch (const grid::EFileCutShort& cut) {
        // Never over the file another program cut, which the rows are read from: the user
        // chooses where they go.
        if (!ConfirmLeavingOut(cut, Messages::SaveCaption))
            return false;
        // The user has just accepted the loss, so LeaveOut is passed on and Save as does not ask
        // about it again.
        return SaveAs(encoding, grid::TUnreadableRows::LeaveOut);
    } catch (const grid::ENotWrittenInPlace& refused) {
        // The file and the table stay as they were; the edits go under another name.
        if (!ConfirmSaveAsInstead(refused, Messages::SaveCaption))
            return false;
        return SaveAs(encoding);
    }
    // Empty when the user declined UTF-8: the history must stay modified, or ConfirmDiscard would
    // later let the edits go without a question.
    if (!written)
        return false;
    m_grid.History().SetClean();
    BeginJournal();
    // Replaces the changed-on-disk text that ChangedOnDisk may have left in this panel.
    m_panels.SetPanelText(TStatusPanels::FileNamePanel, m_state.CurrentFileName);
    m_recentFiles.Add(m_state.CurrentFileName);
    m_dialogs.ShowMessage(Messages::FileSaved(m_state.CurrentFileName), Messages::SaveCaption);
    return true;
}

void TFileCommands::SaveWithEncoding()
{
    // The encodings of "Reopen with encoding", and the Unicode ones with a byte-order mark too.
    std::vector<text::TTextEncoding> encodings;
    QStringList names;
    // `encodings` and `names` grow together, so a position in the list shown is also the position
    // of its encoding. UTF-8 and UTF-16 give two entries each, without and with the mark; other
    // encodings give one.
    for (const text::TKnownEncoding& known : text::KnownEncodings()) {
        const text::TTextEncoding encoding{known.Name, known.IconvName, false};
        for (const bool mark : {false, true}) {
            if (mark && !encoding.IsUtf8() && !encoding.IsUtf16())
                continue;
            encodings.push_back({known.Name, known.IconvName, mark});
            names << QString::fromStdString(encodings.back().Label());
        }
    }
    const std::string current = m_grid.Table().Format().Encoding.Label();
    // A current label that is not in the list gives -1 from indexOf, which is raised to 0, so the
    // first entry is preselected.
    const auto chosen = m_dialogs.ChooseFromList(Messages::SaveWithEncodingTitle, Messages::SaveWithEncodingLabel,
                                                 names, std::max(static_cast<int>(names.indexOf(QString::fromStdString(current))), 0));
    if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= encodings.size())
        return;
    Save(encodings[static_cast<std::size_t>(*chosen)]);
}

bool TFileCommands::SaveAs(const std::optional<text::TTextEncoding>& encoding)
{
    // Fail makes unreadable rows come up as a question in the other overload before any are left
    // out.
    return SaveAs(encoding, grid::TUnreadableRows::Fail);
}

bool TFileCommands::SaveAs(const std::optional<text::TTextEncoding>& encoding, grid::TUnreadableRows unreadable)
{
    const auto choice = m_dialogs.SaveFile(FileFilters::Save, m_state.SaveFilterIndex, FileFilters::SaveDefaultExt,
                                           Messages::SaveDialogTitle,
                                           SaveDialogStart(m_state.CurrentFileName, FileFilters::Save, m_state.SaveFilterIndex));
    if (!choice)
        return false;
    // Remembered as soon as a name is chosen, even when the save is then declined.
    m_state.SaveFilterIndex = choice->FilterIndex;
    const char delimiter = FileFilters::SaveDelimiter(choice->FilterIndex).value_or(m_state.CurrentDelimiter);
    // Until the file is written, the table keeps its file and delimiter, so a later Save
    // never writes the old file in a format the user did not save it in.
    if (QFileInfo::exists(choice->FileName)
        && m_dialogs.Ask(Messages::OverwriteQuestion(choice->FileName), Messages::SaveAsCaption, false)
               != TAnswer::Yes)
        return false;
    // Yes to the question above is the user's word to replace whatever is there.
    std::optional<std::size_t> leftOut;
    try {
        leftOut = WriteTable(choice->FileName, delimiter, encoding, grid::TOtherSave::Replace, unreadable);
    } catch (const grid::EFileCutShort& cut) {
        if (!ConfirmLeavingOut(cut, Messages::SaveAsCaption))
            return false;
        // Second try after the user's Yes, the same but for LeaveOut; its count of rows left out
        // feeds the message at the end.
        leftOut = WriteTable(choice->FileName, delimiter, encoding, grid::TOtherSave::Replace, grid::TUnreadableRows::LeaveOut);
    } catch (const grid::ENotWrittenInPlace& refused) {
        // The table's own file chosen again: another name, or nothing.
        if (!ConfirmSaveAsInstead(refused, Messages::SaveAsCaption))
            return false;
        // Starts over with the dialog and keeps `unreadable`, so a loss accepted earlier stays
        // accepted.
        return SaveAs(encoding, unreadable);
    }
    if (!leftOut)
        return false;
    m_grid.History().SetClean();
    m_state.CurrentDelimiter = delimiter;
    m_state.CurrentFileName = choice->FileName;
    ShowDelimiterInStatusBar();
    m_panels.SetPanelText(TStatusPanels::FileNamePanel, m_state.CurrentFileName);
    // Needs the new name and delimiter set above: with the old name, the version WriteTable noted
    // would not match.
    BeginJournal();
    m_recentFiles.Add(m_state.CurrentFileName);
    if (*leftOut > 0)
        m_dialogs.ShowMessage(Messages::FileSavedLeavingOut(m_state.CurrentFileName, RowsText(*leftOut), *leftOut),
                              Messages::SaveAsCaption);
    return true;
}

void TFileCommands::OpenChecked(const QString& fileName, const QString& extensionWarning)
{
    // Checked before ConfirmDiscard, so a file that will not be opened raises no question about
    // unsaved changes.
    if (!ExtensionAccepted(fileName)) {
        m_dialogs.ShowMessage(extensionWarning, Messages::WarningCaption);
        return;
    }
    if (!ConfirmDiscard())
        return;
    LoadFile(fileName, std::nullopt);
}

void TFileCommands::DropFiles(const QStringList& fileNames)
{
    // The table holds one file, so only the first of several dropped ones is opened.
    if (!fileNames.isEmpty())
        OpenChecked(fileNames.first(), Messages::DroppedExtensionNotSupported);
}

void TFileCommands::OpenFromCommandLine(const QString& fileName)
{
    // Made absolute because the name is kept in the state and the recent files, where a relative
    // one would depend on the working directory.
    OpenChecked(QFileInfo(fileName).absoluteFilePath(), Messages::ExtensionNotSupported);
}

void TFileCommands::OpenRecent(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) {
        m_recentFiles.Remove(fileName);
        m_dialogs.ShowMessage(Messages::RecentFileGone(fileName), Messages::OpenRecentCaption);
        return;
    }
    if (!ConfirmDiscard())
        return;
    LoadFile(fileName, std::nullopt);
}

} // namespace quillon::ui
