/*
 * Ties one callback to a model's change signals. Removals, layout changes and resets report twice,
 * before and after, while insertions, moves and edits report once, when done, so `changed` must
 * bear repeated calls for a single change.
 */
#include "ui/ModelChanges.h"

#include <QAbstractItemModel>

namespace quillon::ui {

void OnAnyChange(const QAbstractItemModel& model, QObject& context, const std::function<void()>& changed)
{
    using M = QAbstractItemModel;
    // Each connection keeps its own copy of the function, so the caller's may go after this
    // returns. The connections end with `context`, so whatever `changed` refers to must live as
    // long.
    const auto call = [changed] { changed(); };
    QObject::connect(&model, &M::dataChanged, &context, call);
    QObject::connect(&model, &M::headerDataChanged, &context, call);
    QObject::connect(&model, &M::rowsInserted, &context, call);
    QObject::connect(&model, &M::rowsRemoved, &context, call);
    QObject::connect(&model, &M::rowsMoved, &context, call);
    QObject::connect(&model, &M::columnsInserted, &context, call);
    QObject::connect(&model, &M::columnsRemoved, &context, call);
    QObject::connect(&model, &M::columnsMoved, &context, call);
    QObject::connect(&model, &M::layoutChanged, &context, call);
    QObject::connect(&model, &M::modelReset, &context, call);
    // And as they begin: a pass must not read a table half changed.
    QObject::connect(&model, &M::rowsAboutToBeRemoved, &context, call);
    QObject::connect(&model, &M::columnsAboutToBeRemoved, &context, call);
    QObject::connect(&model, &M::layoutAboutToBeChanged, &context, call);
    QObject::connect(&model, &M::modelAboutToBeReset, &context, call);
}

} // namespace quillon::ui
