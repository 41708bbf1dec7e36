#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillon::view {

// Bytes of a journal record, kept alive by their owner until they are written: the record's
// own, or a large part a change keeps (a sort's order) shared rather than copied.
struct TJournalPiece {
    std::shared_ptr<const void> Owner;
    std::string_view Bytes;
    [[nodiscard]] static TJournalPiece Own(std::string bytes)
    {
        auto owned = std::make_shared<const std::string>(std::move(bytes));
        const std::string_view view(*owned);
        return {std::move(owned), view};
    }
};

// Writes a recovery journal on a thread of its own, so that an edit costs the window only
// the hand-over of its record. What is handed over is on disk (fdatasync) once the thread
// has caught up: at once when it is idle, and in groups when records come faster than the
// disk takes them. The journal's file is locked (flock) for as long as it is open, so that
// another instance can tell it from one a crash left behind.
class TJournalWriter {
public:
    TJournalWriter();
    ~TJournalWriter(); // writes what it was given, then stops
    TJournalWriter(const TJournalWriter&) = delete;
    TJournalWriter& operator=(const TJournalWriter&) = delete;

    // A new journal file at `path` (its folder made if need be), starting with `firstBytes`.
    void Create(std::string path, std::string firstBytes);
    // Goes on writing at the end of `fd`, a journal opened and locked by the caller.
    void Adopt(int fd, std::string path);
    // A record's payload, framed and checked on the thread; in pieces, written one after
    // another as one payload, so that a large one is never copied.
    void Append(std::string payload);
    void Append(std::vector<TJournalPiece> payload);
    // The current file goes: its name at once (a crash a moment later leaves nothing to
    // recover), the file once the thread has closed it.
    void Remove(const std::string& path);

    // Waits until everything handed over is on disk.
    void WaitUntilDurable();
    // Records appended and on disk, and records handed over, counted over the writer's life.
    [[nodiscard]] std::uint64_t DurableRecords() const;
    [[nodiscard]] std::uint64_t HandedOverRecords() const;
    // The last failure to write, empty when none.
    [[nodiscard]] std::string Failure() const;
    // Called on the thread each time records reach the disk, with DurableRecords.
    void SetOnDurable(std::function<void(std::uint64_t)> onDurable);

private:
    enum class TJobKind { Create, Adopt, Append, Remove };
    struct TJob {
        TJobKind Kind;
        std::string Path;
        std::string Bytes;
        std::vector<TJournalPiece> Pieces;
        int Fd = -1;
    };

    void Run();
    void Enqueue(TJob job);
    // On the thread: true when bytes went into the file.
    bool Do(TJob& job);
    void Fail(const std::string& what);
    void CloseFile();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_durableChanged;
    std::vector<TJob> m_jobs;
    std::uint64_t m_handedOver = 0; // jobs
    std::uint64_t m_done = 0;       // jobs
    std::uint64_t m_appended = 0;   // records handed over
    std::uint64_t m_durableRecords = 0;
    bool m_stop = false;
    std::string m_failure;
    std::function<void(std::uint64_t)> m_onDurable;
    // The thread's own.
    int m_fd = -1;
    std::string m_path;
    std::uint64_t m_recordsInBatch = 0;
    std::thread m_thread;
};

} // namespace quillon::view
