/*
 * Visits a range of table cells without blocking the event loop for long. Start finishes a small
 * range at once; a larger one is walked in timed slices, each queued by a zero-interval
 * single-shot timer. Both ways go through Walk, which drops the walk and the visitor on completion
 * or failure.
 */
#include "ui/CellPass.h"

#include <exception>

#include <QElapsedTimer>

namespace quillon::ui {

TCellPass::TCellPass(QObject* parent) : QObject(parent)
{
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &TCellPass::Slice);
}

// Finished or Failed can be emitted before this returns, so connect to them first.
void TCellPass::Start(const grid::IReadOnlyTable& table, const grid::IShownRows& shown, grid::TCellRange range,
                      TVisit visit)
{
    Cancel();
    m_walk = std::make_unique<grid::TCellWalk>(table, shown, range);
    m_visit = std::move(visit);
    // A reversed range has width 0 and so takes the immediate path; columns 2 to 4 give 3.
    const std::uint64_t width = range.Right < range.Left ? 0 : static_cast<std::uint64_t>(range.Right - range.Left) + 1;
    if (width * m_walk->RowsInRange() <= m_atOnceCells) {
        bool done = false;
        if (Walk(~std::uint64_t(0), done))
            emit Finished();
        return;
    }
    m_next.start();
}

void TCellPass::Cancel()
{
    m_next.stop();
    m_walk.reset();
    m_visit = {};
}

int TCellPass::Percent() const
{
    if (!m_walk || m_walk->RowsInRange() == 0)
        return 0;
    return static_cast<int>(m_walk->RowsPassed() * 100 / m_walk->RowsInRange());
}

bool TCellPass::Walk(std::uint64_t cells, bool& done)
{
    try {
        done = m_walk->Step(cells, m_visit);
    } catch (const std::exception& error) {
        // Cleared before the signal, so that a slot may start a new pass without losing it here.
        Cancel();
        emit Failed(QString::fromUtf8(error.what()));
        return false;
    }
    if (done) {
        m_walk.reset();
        m_visit = {};
    }
    return true;
}

void TCellPass::Slice()
{
    QElapsedTimer clock;
    clock.start();
    constexpr std::uint64_t CellsPerStep = 16384;
    bool done = false;
    // The clock is read only between steps, so a slice can overrun SliceMs by up to one step.
    while (m_walk && !done && clock.elapsed() < SliceMs) {
        if (!Walk(CellsPerStep, done))
            return;
    }
    if (done) {
        emit Finished();
        return;
    }
    if (m_walk) {
        emit Advanced(Percent());
        m_next.start();
    }
}

} // namespace quillon::ui
