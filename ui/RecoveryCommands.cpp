/*
 * Finds journals left in the recovery folder, asks the user about them and rebuilds a table from
 * the one accepted. OfferRecovery opens and locks every candidate first, sorts them by last change
 * and passes them to Offer, which maps the answers to recover, remove or keep. Recover restores
 * the starting table, replays the records onto it with recording switched off, and then either
 * continues the same journal file or replaces it with a new one. A TLeftJournal owns its
 * descriptor throughout, and with it the lock, until it is closed or handed to the running
 * journal.
 */
#include "ui/RecoveryCommands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "grid/ondisk/FileIdentity.h"
#include "ui/Messages.h"
#include "view/JournalBase.h"
#include "view/JournalFile.h"
#include "view/JournalReplay.h"

namespace quillon::ui {

// A journal left behind, open and locked while it is offered.
struct TLeftJournal {
    QString Path;
    // Owned here; -1 means nothing to close, either because the open failed or because ownership
    // moved on.
    int Fd = -1;
    // Record 0 holds the encoded base; the changes start at record 1.
    view::JournalFile::TContents Contents;
    view::TJournalBase Base;

    TLeftJournal() = default;
    TLeftJournal(TLeftJournal&& other) noexcept
        : Path(std::move(other.Path)), Fd(std::exchange(other.Fd, -1)), Contents(std::move(other.Contents)),
          Base(std::move(other.Base))
    {
    }
    // Swapping hands the old descriptor to `other`, whose destructor closes it, so none is leaked
    // or closed twice while the vector is sorted.
    TLeftJournal& operator=(TLeftJournal&& other) noexcept
    {
        std::swap(Path, other.Path);
        std::swap(Fd, other.Fd);
        std::swap(Contents, other.Contents);
        std::swap(Base, other.Base);
        return *this;
    }
    ~TLeftJournal()
    {
        // Closing also gives up the flock, after which another program can take the journal.
        if (Fd >= 0)
            ::close(Fd);
    }
    // Four records mean three changes, as the first is the base.
    [[nodiscard]] int Changes() const { return static_cast<int>(Contents.Records.size()) - 1; }
    [[nodiscard]] std::int64_t LastTime() const { return Contents.Records.back().TimeMs; }
    // Removes only the name; the descriptor and its lock last until the destructor.
    void RemoveFile()
    {
        ::unlink(Path.toLocal8Bit().constData());
    }
};

namespace {

// The journal at `path` when no live program holds it; none when one does.
std::optional<TLeftJournal> TakeLeftJournal(const QString& path)
{
    TLeftJournal left;
    left.Path = path;
    left.Fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    // A non-blocking lock fails at once when another program holds the file. The descriptor is
    // closed by the destructor of `left` on this path.
    if (left.Fd < 0 || ::flock(left.Fd, LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    std::optional<view::JournalFile::TContents> contents = view::JournalFile::Read(left.Fd);
    std::optional<view::TJournalBase> base;
    if (contents)
        base = view::TJournalBase::Decode(contents->Records.front().Data());
    // Torn before its base was whole, or nothing unsaved at the end: nothing to recover.
    const bool changes = contents && contents->Records.size() >= 2;
    // A lone base is still worth offering if it holds text. With changes, a last record marked
    // CleanAfter means the table ended up saved or unchanged. What is dropped here is deleted
    // while the lock is held.
    if (!base || (!changes && !base->HoldsText()) || (changes && contents->Records.back().CleanAfter)) {
        left.RemoveFile();
        return std::nullopt;
    }
    left.Contents = std::move(*contents);
    left.Base = std::move(*base);
    return left;
}

QString ShownName(const view::TJournalBase& base)
{
    return base.OfFile() ? QString::fromStdString(base.FileName) : Messages::UntitledName;
}

} // namespace

void TRecoveryCommands::OfferRecovery()
{
    const QDir folder(m_journal.Folder());
    // Every journal stays locked while the questions are asked, so a second instance starting
    // meanwhile skips them.
    std::vector<TLeftJournal> left;
    for (const QString& name : folder.entryList({QStringLiteral("*.journal")}, QDir::Files)) {
        if (std::optional<TLeftJournal> journal = TakeLeftJournal(folder.filePath(name)))
            left.push_back(std::move(*journal));
    }
    std::sort(left.begin(), left.end(), [](const TLeftJournal& a, const TLeftJournal& b) { return a.LastTime() > b.LastTime(); });
    // One window takes one table, so the first recovery ends the round. The journals not yet asked
    // about stay on disk and are unlocked when the vector goes.
    for (TLeftJournal& journal : left)
        if (Offer(journal))
            return;
}

// Answers go by button position: 0 recovers, 1 deletes the file, and anything else, including -1
// from a closed box, keeps it.
bool TRecoveryCommands::Offer(TLeftJournal& left)
{
    const QString last = QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(left.LastTime()), QLocale::ShortFormat);
    const int answer = m_dialogs.Choose(Messages::RecoverQuestion(ShownName(left.Base), left.Changes(), last),
                                        Messages::RecoveryCaption, Messages::RecoverButtons, 0);
    if (answer == 1) {
        left.RemoveFile();
        return false;
    }
    if (answer != 0)
        return false; // Later: kept, and asked about at the next start
    if (!left.Base.OfFile())
        return Recover(left, true);
    // The changes were made on the file as it was at opening, so its identity is compared with the
    // recorded one. No value means the file could not be identified, for example because it is
    // gone.
    const auto now = grid::TFileIdentity::OfPath(left.Base.FileName);
    if (now && *now == left.Base.Identity)
        return Recover(left, true);
    const int changed = m_dialogs.Choose(Messages::RecoverChangedFileQuestion(ShownName(left.Base), now.has_value()),
                                         Messages::RecoveryCaption, Messages::RecoverChangedButtons, 0);
    if (changed == 1)
        left.RemoveFile();
    return changed == 0 && Recover(left, false);
}

// fileAsItWas says that the base still holds, so the old journal can go on; false cuts the table
// loose from its file and starts a new journal.
bool TRecoveryCommands::Recover(TLeftJournal& left, bool fileAsItWas)
{
    grid::TGridTable& table = m_grid.Table();
    const view::TJournalBase& base = left.Base;
    const bool onFile = base.OfFile() && QFileInfo::exists(QString::fromStdString(base.FileName));
    if (onFile) {
        m_files.LoadAsOpened(base);
    } else {
        // A copy is adopted because the base stays part of the journal.
        csv::TRowList rows = base.Rows;
        table.AdoptRows(std::move(rows), base.ColCount, base.Format);
        m_grid.History().SetClean();
    }
    if (!onFile || !fileAsItWas)
        m_files.LeaveFile();
    // Replaying changes the table like ordinary editing, and recording would write each change a
    // second time. Both ways out of the replay switch it on again.
    m_journal.SetRecording(false);
    table.SetFixedRows(base.HeaderRow ? 1 : 0);
    view::TReplayOutcome outcome;
    try {
        outcome = view::ReplayJournal(left.Contents.Records, table, m_grid.History());
    } catch (...) {
        m_journal.SetRecording(true);
        throw;
    }
    m_journal.SetRecording(true);
    // The journal goes on from the last record made again, for a crash before the next save;
    // a table made on another base starts a journal of its own, held whole, and the old one
    // goes once the new one is on disk.
    const std::uint64_t madeEnd = left.Contents.Ends[static_cast<std::size_t>(outcome.Made)];
    // Ends is indexed like the records: with 3 of 5 changes made, Ends[3] is where the third one
    // stops, and cutting there drops the two that could not be replayed. If truncating fails, the
    // new journal is used instead.
    if (fileAsItWas && ::ftruncate(left.Fd, static_cast<off_t>(madeEnd)) == 0) {
        // The exchange leaves -1 behind, so the destructor does not close a descriptor the running
        // journal now uses. The lock carries on without a gap.
        m_journal.Continue(std::exchange(left.Fd, -1), left.Path, outcome.Made);
    } else {
        m_files.BeginJournal();
        m_journal.MakeFileNow();
        // Deleting the old file before this wait ends would leave a moment in which a crash loses
        // both.
        m_journal.Writer().WaitUntilDurable();
        left.RemoveFile();
    }
    if (!outcome.Failure.empty())
        m_dialogs.ShowMessage(Messages::RecoveredInPart(outcome.Made, outcome.Total, QString::fromStdString(outcome.Failure)),
                              Messages::RecoveryCaption);
    return true;
}

} // namespace quillon::ui
