/*
 * Passes jobs from the callers to one thread through a queue. Enqueue adds a job under the mutex
 * and wakes Run, which takes the whole queue, performs the jobs in order through Do with the mutex
 * released, syncs once for the batch and then updates the counts. The queue, counts, failure text
 * and callback are shared and need the mutex. The descriptor, path and batch count belong to the
 * thread and are used without it.
 */
#include "view/JournalWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "view/Crc32c.h"
#include "view/JournalFile.h"

namespace quillon::view {

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal can interrupt a write before any byte has gone out; that is not a failure, so
        // the same bytes are tried again.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The frame (length and CRC-32C of length and payload) and the payload's pieces; small pieces
// go out together with the frame, a large one as it lies.
bool WriteFramed(int fd, const std::vector<TJournalPiece>& pieces)
{
    // Pieces under 64 KiB are joined to save system calls. Pieces of 10 bytes, 1 MiB and 20 bytes
    // go out as 22 bytes (the frame and the first), then the 1 MiB, then 20.
    constexpr std::size_t Gathered = std::size_t{64} << 10;
    std::uint64_t size = 0;
    for (const TJournalPiece& piece : pieces)
        size += piece.Bytes.size();
    std::string out(JournalFile::FrameBytes, '\0');
    std::memcpy(out.data(), &size, sizeof(size));
    std::uint32_t crc = Crc32c(out.data(), sizeof(size));
    for (const TJournalPiece& piece : pieces)
        crc = Crc32c(piece.Bytes.data(), piece.Bytes.size(), crc);
    // The frame comes first in the file but depends on every piece, so the pieces are gone through
    // once for the checksum and again for writing.
    std::memcpy(out.data() + sizeof(size), &crc, sizeof(crc));
    for (const TJournalPiece& piece : pieces) {
        if (piece.Bytes.size() < Gathered) {
            out.append(piece.Bytes);
            continue;
        }
        // What was gathered goes out before the large piece, or the payload's bytes would change
        // order.
        if (!WriteAll(fd, out) || !WriteAll(fd, piece.Bytes))
            return false;
        out.clear();
    }
    return WriteAll(fd, out);
}

// A new file's name is durable once its folder is.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// The thread is the last member declared, so the mutex, the conditions and the queue exist before
// Run uses them.
TJournalWriter::TJournalWriter() : m_thread([this] { Run(); }) {}

// The flag is set under the mutex so that Run cannot miss it between its check and its sleep. The
// file is closed after the join, when the thread no longer uses the descriptor.
TJournalWriter::~TJournalWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
    CloseFile();
}

// Each job counts towards m_handedOver, but only an Append counts as a record; both change
// together with the queue under one lock.
void TJournalWriter::Enqueue(TJob job)
{
    {
        const std::lock_guard lock(m_mutex);
        if (job.Kind == TJobKind::Append)
            ++m_appended;
        m_jobs.push_back(std::move(job));
        ++m_handedOver;
    }
    m_wake.notify_one();
}

void TJournalWriter::Create(std::string path, std::string firstBytes)
{
    Enqueue({TJobKind::Create, std::move(path), std::move(firstBytes)});
}

// The descriptor becomes the writer's, which closes it; the caller must not close it as well.
void TJournalWriter::Adopt(int fd, std::string path)
{
    Enqueue({TJobKind::Adopt, std::move(path), {}, {}, fd});
}

void TJournalWriter::Append(std::string payload)
{
    std::vector<TJournalPiece> pieces;
    pieces.push_back(TJournalPiece::Own(std::move(payload)));
    Append(std::move(pieces));
}

void TJournalWriter::Append(std::vector<TJournalPiece> payload)
{
    Enqueue({TJobKind::Append, {}, {}, std::move(payload)});
}

void TJournalWriter::Remove(const std::string& path)
{
    if (!path.empty())
        ::unlink(path.c_str());
    // Again on the thread, for a file it had not yet made.
    Enqueue({TJobKind::Remove, path, {}});
}

void TJournalWriter::WaitUntilDurable()
{
    std::unique_lock lock(m_mutex);
    // The target is fixed on entry, so jobs handed over during the wait do not prolong it. Failed
    // jobs count as done too; Failure tells about those.
    const std::uint64_t target = m_handedOver;
    m_durableChanged.wait(lock, [&] { return m_done >= target; });
}

std::uint64_t TJournalWriter::DurableRecords() const
{
    const std::lock_guard lock(m_mutex);
    return m_durableRecords;
}

std::uint64_t TJournalWriter::HandedOverRecords() const
{
    const std::lock_guard lock(m_mutex);
    return m_appended;
}

std::string TJournalWriter::Failure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

void TJournalWriter::SetOnDurable(std::function<void(std::uint64_t)> onDurable)
{
    const std::lock_guard lock(m_mutex);
    m_onDurable = std::move(onDurable);
}

// Takes the mutex itself, so it must be called without it, and before another call can change
// errno. A later failure replaces an earlier one.
void TJournalWriter::Fail(const std::string& what)
{
    const std::lock_guard lock(m_mutex);
    m_failure = what + ": " + std::strerror(errno) + " (" + m_path + ")";
}

void TJournalWriter::CloseFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool TJournalWriter::Do(TJob& job)
{
    switch (job.Kind) {
    case TJobKind::Create: {
        CloseFile();
        m_path = job.Path;
        // The error is dropped here because a missing folder makes the open below fail, and that
        // is reported.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ignored);
        // O_EXCL makes an existing file of this name an error rather than something to overwrite,
        // and mode 0600 keeps the table's contents to the user.
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(m_fd, job.Bytes)) {
            Fail("The recovery journal cannot be written");
            return false;
        }
        SyncFolderOf(m_path);
        return true;
    }
    case TJobKind::Adopt:
        CloseFile();
        m_fd = job.Fd;
        m_path = job.Path;
        ::lseek(m_fd, 0, SEEK_END);
        // Nothing was written, so adopting a file alone calls for no sync.
        return false;
    case TJobKind::Append:
        if (m_fd < 0)
            return false;
        if (!WriteFramed(m_fd, job.Pieces)) {
            Fail("The recovery journal cannot be written");
            return false;
        }
        ++m_recordsInBatch;
        return true;
    case TJobKind::Remove:
        if (!job.Path.empty())
            ::unlink(job.Path.c_str());
        // Only the file in use is closed; a job that names another path leaves it open.
        if (job.Path == m_path)
            CloseFile();
        return false;
    }
    return false;
}

void TJournalWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
        // Stopping waits for an empty queue, so jobs handed over before the destructor are still
        // performed.
        if (m_jobs.empty() && m_stop)
            return;
        // Taking everything at once is what groups the syncs: ten records queued during one sync
        // share the next.
        std::vector<TJob> jobs = std::move(m_jobs);
        // A moved-from vector is only sure to be valid, not empty.
        m_jobs.clear();
        lock.unlock();
        bool wrote = false;
        m_recordsInBatch = 0;
        // An Append followed by a Remove ends with no sync; a Remove followed by a Create still
        // gets one.
        for (TJob& job : jobs) {
            const bool written = Do(job);
            wrote = written || wrote;
            // Bytes of a file about to go need not reach the disk.
            if (job.Kind == TJobKind::Remove)
                wrote = false;
        }
        if (wrote && m_fd >= 0 && ::fdatasync(m_fd) != 0)
            Fail("The recovery journal cannot be made durable");
        lock.lock();
        // Raised only after the sync attempt, so WaitUntilDurable does not return while it is
        // running.
        m_done += jobs.size();
        m_durableRecords += m_recordsInBatch;
        const std::uint64_t durable = m_durableRecords;
        const std::function<void(std::uint64_t)> onDurable = m_onDurable;
        m_durableChanged.notify_all();
        if (onDurable) {
            // Released so that the callback may call the writer, whose methods take the mutex. It
            // must not wait there for a job it has just handed over, as this thread is the one to
            // perform it.
            lock.unlock();
            onDurable(durable);
            lock.lock();
        }
    }
}

} // namespace quillon::view
