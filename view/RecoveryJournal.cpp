/*
 * Turns what happens to the table into journal payloads and gives them to the writer. Begin keeps
 * the framed base in memory, and the file is made with the first payload or by MakeFileNow. A step
 * is gathered between StepBegun or OlderStepBegun and StepEnded, which encodes it in the layout
 * that MakeStep reads. An undo or redo of a step of this generation is only a mark, written by
 * Moved.
 */
#include "view/RecoveryJournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <utility>

#include "grid/changes/RecordedChange.h"
#include "grid/model/RecordBytes.h"
#include "view/JournalFile.h"

namespace quillon::view {

namespace {

std::int64_t Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A change's record this large goes to the writer as a piece of its own rather than copied.
constexpr std::size_t LargePiece = std::size_t{64} << 10;

} // namespace

TRecoveryJournal::TRecoveryJournal(QString folder) : m_folder(std::move(folder)) {}

TRecoveryJournal::~TRecoveryJournal()
{
    LetFileGo();
}

// The removal is queued ahead of whatever the caller hands over next, so the writer is done with
// the old file before it creates or adopts another. The emptied path is what makes the next
// payload start a new file.
void TRecoveryJournal::LetFileGo()
{
    m_writer.Remove(m_path.toStdString());
    m_path.clear();
    m_pending.reset();
}

QString TRecoveryJournal::DefaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative values are to be ignored, as the base directory rules say.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Quillon/recovery");
}

void TRecoveryJournal::Begin(TJournalBase base)
{
    LetFileGo();
    ++m_generation;
    m_active = true;
    m_records = 0;
    // Framed here because the writer puts a new file's first bytes down as they are; it frames
    // only what comes through Append.
    m_baseBytes = JournalFile::Framed(
        JournalFile::Payload(JournalFile::TRecordKind::Base, Now(), true, base.Encode()));
}

// The generation stays as it is, unlike in Begin. With the path set, later payloads follow in this
// file and no base is written again.
void TRecoveryJournal::Continue(int fd, const QString& path, int records)
{
    LetFileGo();
    m_active = true;
    m_records = records;
    m_path = path;
    m_writer.Adopt(fd, path.toStdString());
}

void TRecoveryJournal::Remove()
{
    LetFileGo();
    m_active = false;
}

void TRecoveryJournal::MakeFileNow()
{
    if (m_active && m_path.isEmpty())
        MakeFile();
}

void TRecoveryJournal::MakeFile()
{
    // Tells apart journals made by one process in the same millisecond. It is a plain static, so
    // files are to be made from one thread.
    static int made = 0;
    m_path = QStringLiteral("%1/quillon-%2-%3-%4.journal")
                 .arg(m_folder)
                 .arg(QCoreApplication::applicationPid())
                 .arg(Now())
                 .arg(++made);
    std::string first(JournalFile::Header);
    first += m_baseBytes;
    m_writer.Create(m_path.toStdString(), std::move(first));
}

void TRecoveryJournal::Append(JournalFile::TRecordKind kind, bool clean, const std::string& data)
{
    std::vector<TJournalPiece> payload;
    payload.push_back(TJournalPiece::Own(JournalFile::Payload(kind, Now(), clean, data)));
    AppendPayload(std::move(payload));
}

void TRecoveryJournal::AppendPayload(std::vector<TJournalPiece> payload)
{
    if (m_path.isEmpty())
        MakeFile();
    m_writer.Append(std::move(payload));
    ++m_records;
}

void TRecoveryJournal::StepBegun(const QString& name)
{
    m_pending = TPendingStep{name.toStdString(), {}};
}

void TRecoveryJournal::OlderStepBegun(const QString& name)
{
    // The flag reaches MakeStep, which then makes the changes without putting a step on the
    // history.
    m_pending = TPendingStep{name.toStdString(), {}, true};
}

void TRecoveryJournal::ChangeMade(grid::TChangeRecord record)
{
    // A change outside a begun step is not written down.
    if (m_pending)
        m_pending->Changes.push_back(std::move(record));
}

void TRecoveryJournal::StepEnded()
{
    if (!m_pending)
        return;
    TPendingStep step = std::move(*m_pending);
    m_pending.reset();
    // The pending step is already cleared here, so a step that is empty or not recorded cannot
    // leak into the next one.
    if (step.Changes.empty() || !Recording())
        return;
    // The payload goes to the writer in pieces: a change's large record (a sort's order) is
    // neither copied into it nor framed anew, and the change keeps what the record shares.
    std::vector<TJournalPiece> pieces;
    // Room for the head comes first, then the name, the older flag, the number of changes, and
    // each change behind its length. MakeStep reads them in this order.
    std::string small(JournalFile::PayloadHead, '\0');
    grid::TRecordWriter out(small);
    out.PutText(step.Name);
    out.Put<std::uint8_t>(step.Older ? 1 : 0);
    out.Put<std::uint64_t>(step.Changes.size());
    // A new step leaves the table away from what was saved.
    JournalFile::FillHead(small, JournalFile::TRecordKind::Step, Now(), false);
    const auto flush = [&] {
        if (!small.empty())
            pieces.push_back(TJournalPiece::Own(std::exchange(small, {})));
    };
    for (grid::TChangeRecord& change : step.Changes) {
        // Bytes and tail share this one length, so the reader gets one change however many pieces
        // it was written in.
        grid::TRecordWriter(small).Put<std::uint64_t>(change.size());
        if (change.Bytes.size() < LargePiece) {
            small += change.Bytes;
        } else {
            // The small bytes gathered so far come before the large piece in the payload, so they
            // must become a piece first.
            flush();
            pieces.push_back(TJournalPiece::Own(std::move(change.Bytes)));
        }
        if (!change.Tail.empty()) {
            flush();
            pieces.push_back({std::move(change.TailOwner), change.Tail});
        }
    }
    flush();
    AppendPayload(std::move(pieces));
}

void TRecoveryJournal::HeaderRowSet(bool on)
{
    // Without a clean query the table counts as changed. The data is the one byte that MakeRecord
    // expects.
    Append(JournalFile::TRecordKind::HeaderRow, m_isClean && m_isClean(), std::string(1, on ? '\1' : '\0'));
}

void TRecoveryJournal::Moved(bool undo, bool clean)
{
    // The mark carries no data: replay finds the step on the history.
    if (Recording())
        Append(undo ? JournalFile::TRecordKind::Undo : JournalFile::TRecordKind::Redo, clean, {});
}

void TRecoveryJournal::ChangeAboutToRun(const grid::TTableChange& change, bool undo)
{
    if (m_pending)
        m_pending->Changes.push_back(grid::RecordOf(change, undo));
}

} // namespace quillon::view
