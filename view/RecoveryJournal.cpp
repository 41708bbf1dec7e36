#include "view/RecoveryJournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include "grid/changes/RecordedChange.h"
#include "grid/model/RecordBytes.h"
#include "view/JournalFile.h"

namespace quillon::view {

namespace {

std::int64_t Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

TRecoveryJournal::TRecoveryJournal(QString folder) : m_folder(std::move(folder)) {}

TRecoveryJournal::~TRecoveryJournal()
{
    LetFileGo();
}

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
    m_baseBytes = JournalFile::Framed(
        JournalFile::Payload(JournalFile::TRecordKind::Base, Now(), true, base.Encode()));
}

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
    AppendPayload(JournalFile::Payload(kind, Now(), clean, data));
}

void TRecoveryJournal::AppendPayload(std::string payload)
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
    m_pending = TPendingStep{name.toStdString(), {}, true};
}

void TRecoveryJournal::ChangeMade(std::string record)
{
    if (m_pending)
        m_pending->Changes.push_back(std::move(record));
}

void TRecoveryJournal::StepEnded()
{
    if (!m_pending)
        return;
    TPendingStep step = std::move(*m_pending);
    m_pending.reset();
    if (step.Changes.empty() || !Recording())
        return;
    std::size_t bytes = JournalFile::PayloadHead + step.Name.size() + 16;
    for (const std::string& change : step.Changes)
        bytes += change.size() + 8;
    std::string payload(JournalFile::PayloadHead, '\0');
    payload.reserve(bytes);
    grid::TRecordWriter out(payload);
    out.PutText(step.Name);
    out.Put<std::uint8_t>(step.Older ? 1 : 0);
    out.Put<std::uint64_t>(step.Changes.size());
    for (const std::string& change : step.Changes)
        out.PutText(change);
    // A new step leaves the table away from what was saved.
    JournalFile::FillHead(payload, JournalFile::TRecordKind::Step, Now(), false);
    AppendPayload(std::move(payload));
}

void TRecoveryJournal::HeaderRowSet(bool on)
{
    Append(JournalFile::TRecordKind::HeaderRow, m_isClean && m_isClean(), std::string(1, on ? '\1' : '\0'));
}

void TRecoveryJournal::Moved(bool undo, bool clean)
{
    if (Recording())
        Append(undo ? JournalFile::TRecordKind::Undo : JournalFile::TRecordKind::Redo, clean, {});
}

void TRecoveryJournal::ChangeAboutToRun(const grid::TTableChange& change, bool undo)
{
    if (m_pending)
        m_pending->Changes.push_back(grid::RecordOf(change, undo));
}

} // namespace quillon::view
