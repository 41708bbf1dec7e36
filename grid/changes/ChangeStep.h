#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QString>

#include "grid/model/TableChange.h"

namespace quillon::grid {

// What one user action did to the table: its changes in the order they were made, and the
// name the Undo and Redo commands show ("Remove rows").
class TChangeStep {
public:
    explicit TChangeStep(QString name) : m_name(std::move(name)) {}

    [[nodiscard]] const QString& Name() const { return m_name; }
    [[nodiscard]] bool IsEmpty() const { return m_changes.empty(); }
    [[nodiscard]] std::size_t HeldBytes() const;
    [[nodiscard]] bool ChangesColumns() const;

    // Room for one more change, made before the change so that adding it cannot fail.
    void ReserveOneMore()
    {
        if (m_changes.size() == m_changes.capacity())
            m_changes.reserve(std::max<std::size_t>(4, m_changes.size() * 2));
    }
    void Add(std::unique_ptr<TTableChange> change) { m_changes.push_back(std::move(change)); }
    // Takes the changes back, last first; Redo makes them again, first first. Either is all
    // or nothing: when a change fails, the ones already done are reversed and the error goes
    // on, so the table is as it was; only when reversing fails too does ETableHalfChanged
    // leave it partly changed.
    // `before` sees each change just before it runs.
    using TChangeVisitor = std::function<void(const TTableChange& change, bool undo)>;
    void Undo(TGridTable& table, const TChangeVisitor& before = {});
    void Redo(TGridTable& table, const TChangeVisitor& before = {});

private:
    QString m_name;
    std::vector<std::unique_ptr<TTableChange>> m_changes;
};

// A step failed part of the way and could not be reversed: the table is neither as before
// nor as after it. The text is the first failure's.
class ETableHalfChanged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the table hands each finished step: the undo history.
class IChangeRecorder {
public:
    virtual ~IChangeRecorder() = default;

    // A step is about to make its first change (the view's state before it can be taken now).
    virtual void StepStarting() = 0;
    // The step is complete. An empty step changed nothing.
    virtual void StepFinished(std::unique_ptr<TChangeStep> step) = 0;
    // The table was replaced by a load: no recorded step applies to it any more.
    virtual void TableReplaced() = 0;
};

} // namespace quillon::grid
