#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "grid/model/ChangeJournal.h"
#include "view/JournalBase.h"
#include "view/JournalFile.h"
#include "view/JournalWriter.h"

namespace quillon::grid {
class TTableChange;
}

namespace quillon::view {

// The table's recovery journal: what it started from (a file as opened or saved, or a table
// of no file) and every step since, undone and redone steps included, so that a start after
// a crash can make the table again. Each journal has a file of its own in the folder, made at
// the first change and removed when the table is saved, replaced or closed.
class TRecoveryJournal final : public grid::IChangeJournal {
public:
    explicit TRecoveryJournal(QString folder);
    // The program ends normally: nothing needs recovering.
    ~TRecoveryJournal() override;
    TRecoveryJournal(const TRecoveryJournal&) = delete;
    TRecoveryJournal& operator=(const TRecoveryJournal&) = delete;

    // $XDG_STATE_HOME/Quillon/recovery, or ~/.local/state/Quillon/recovery.
    [[nodiscard]] static QString DefaultFolder();
    [[nodiscard]] const QString& Folder() const { return m_folder; }

    // A new journal for the table as it is now: the old one goes. Steps recorded before are
    // of another generation: undoing one writes its changes down, not a mark.
    void Begin(TJournalBase base);
    // Goes on with a journal read back for recovery (`fd` open and locked, at its last good
    // record): its records stay, and new ones follow.
    void Continue(int fd, const QString& path, int records);
    // Puts the journal's file on disk now rather than at the first change: its base is
    // itself unsaved work.
    void MakeFileNow();
    // The journal goes and records nothing more until the next Begin (a discard, a close).
    void Remove();

    // Whether the table is as last saved, asked after each mark.
    void SetCleanQuery(std::function<bool()> isClean) { m_isClean = std::move(isClean); }
    // While off, nothing is written down (the journal's own steps being made again).
    void SetRecording(bool on) { m_recording = on; }
    [[nodiscard]] int Generation() const { return m_generation; }
    // The newest step was undone, or the next one redone; `clean`: the table is as saved.
    void Moved(bool undo, bool clean);
    // A step of an older generation is about to be undone or redone: its changes follow
    // through ChangeAboutToRun, and StepEnded or StepDropped ends it.
    void OlderStepBegun(const QString& name);
    // The step begun did not happen.
    void StepDropped() { m_pending.reset(); }
    // Writes down the change, about to be made, of a step of an older generation.
    void ChangeAboutToRun(const grid::TTableChange& change, bool undo);

    // Records written down since Begin, the base not counted.
    [[nodiscard]] int Records() const { return m_records; }
    [[nodiscard]] QString FilePath() const { return m_path; }
    [[nodiscard]] TJournalWriter& Writer() { return m_writer; }

    [[nodiscard]] bool Recording() const override { return m_recording && m_active; }
    void StepBegun(const QString& name) override;
    void ChangeMade(grid::TChangeRecord record) override;
    void StepEnded() override;
    void HeaderRowSet(bool on) override;

private:
    struct TPendingStep {
        std::string Name;
        std::vector<grid::TChangeRecord> Changes;
        bool Older = false;
    };
    void Append(JournalFile::TRecordKind kind, bool clean, const std::string& data);
    void AppendPayload(std::vector<TJournalPiece> payload);
    void MakeFile();
    // The journal's file goes (its name at once), and the step being written down with it.
    void LetFileGo();

    QString m_folder;
    TJournalWriter m_writer;
    bool m_recording = true;
    bool m_active = false; // a base is set
    int m_generation = 0;
    int m_records = 0;
    std::string m_baseBytes;
    QString m_path; // empty until the file is made
    std::optional<TPendingStep> m_pending;
    std::function<bool()> m_isClean;
};

} // namespace quillon::view
