#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <QObject>
#include <QTimer>

#include "grid/model/CellRange.h"
#include "grid/model/ReadOnlyTable.h"
#include "grid/profile/CellWalk.h"
#include "grid/search/ShownRows.h"

namespace quillon::ui {

// A walk through the shown cells of a range on the window's own thread, a slice of time at a
// time between the window's events, so that a whole column of a hundred million rows is
// counted while the window goes on answering. The thread is the one the table is changed and
// painted on, so no change can come in the middle of a slice; whoever starts the pass starts
// it again (or cancels it) when the table, the filter or the range changes.
class TCellPass : public QObject {
    Q_OBJECT

public:
    using TVisit = std::function<void(int column, std::string_view cell)>;

    explicit TCellPass(QObject* parent = nullptr);

    // Walks the range's shown rows; the walk before is dropped. A range of at most
    // AtOnceCells() cells is walked now, Finished told before this returns; a larger one in
    // slices from the event loop.
    void Start(const grid::IReadOnlyTable& table, const grid::IShownRows& shown, grid::TCellRange range, TVisit visit);
    // Drops the walk; nothing more is told of it.
    void Cancel();
    [[nodiscard]] bool Running() const { return m_walk != nullptr; }
    // Of the rows in the range, the part passed over, 0 to 100.
    [[nodiscard]] int Percent() const;

    [[nodiscard]] static std::uint64_t AtOnceCells() { return m_atOnceCells; }
    // Tests make small ranges walk in slices.
    static void SetAtOnceCells(std::uint64_t cells) { m_atOnceCells = cells; }

signals:
    void Advanced(int percent);
    void Finished();
    // The cells could not be read (a table on disk whose file another program changed).
    void Failed(const QString& message);

private:
    // Walks for a slice of time; schedules the next slice or tells the end.
    void Slice();
    // Walks `cells` cells' worth of rows; false when the walk failed (and is dropped).
    bool Walk(std::uint64_t cells, bool& done);

    static constexpr int SliceMs = 15;
    static inline std::uint64_t m_atOnceCells = 100000;

    std::unique_ptr<grid::TCellWalk> m_walk;
    TVisit m_visit;
    QTimer m_next;
};

} // namespace quillon::ui
