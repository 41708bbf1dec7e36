/*
 * Paints the grid's cells and runs the life of the one open cell editor. createEditor notes the
 * editor and its cell, eventFilter hands that cell to the fill hook, and destroyEditor forgets the
 * editor again. The key handling writes nothing to the model itself: it emits commitData and
 * closeEditor, and the view that listens calls setModelData and destroyEditor in turn. commitData
 * has to go out first, while the editor still holds its text.
 */
#include "view/CellDelegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>

namespace quillon::view {

void TCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::optional<QColor> background = m_background ? m_background(index, option.rect) : std::nullopt;
    if (!background) {
        // A selected cell skips the alternate colour, as the base class paints the selection
        // there.
        if (m_alternate && (option.state & QStyle::State_Selected) == 0 && m_alternate(index))
            painter->fillRect(option.rect, option.palette.brush(QPalette::AlternateBase));
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, *background);
    QStyleOptionViewItem marked(option);
    // With these flags left on, the base class would paint the selection's or the alternate colour
    // over the fill.
    marked.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    marked.features &= ~QStyleOptionViewItem::Alternate;
    QStyledItemDelegate::paint(painter, marked, index);
}

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    m_editor = new TCellEditor(parent);
    // A persistent index follows its cell when rows or columns are inserted or removed during the
    // edit.
    m_editedIndex = index;
    return m_editor;
}

void TCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Once only: a later change notice for the cell must not overwrite what is being typed.
    auto* cellEditor = qobject_cast<TCellEditor*>(editor);
    if (cellEditor != nullptr && !cellEditor->IsLoaded())
        cellEditor->Load(index.data(Qt::EditRole).toString(), m_replaceOnOpen);
}

void TCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* cellEditor = qobject_cast<TCellEditor*>(editor))
        model->setData(index, cellEditor->Text(), Qt::EditRole);
}

void TCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    if (auto* cellEditor = qobject_cast<TCellEditor*>(editor))
        cellEditor->Place(option.rect, cellEditor->parentWidget()->rect());
}

void TCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The base class deletes the editor later, so the pointer is cleared by hand; an editor opened
    // since then keeps its place.
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool TCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<TCellEditor*>(object);
    if (editor == nullptr || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Alt is tested first, so Ctrl+Alt+Enter also types a line break.
        if (key->modifiers() & Qt::AltModifier) {
            editor->InsertLineBreak();
        } else if ((key->modifiers() & Qt::ControlModifier) && m_fill && m_fill(m_editedIndex, editor->Text())) {
            // The hook has dealt with the text, so no commitData goes out.
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        } else {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit CommittedWithEnter(key->modifiers() & Qt::ShiftModifier ? -1 : 1);
        }
        // Returning true keeps the key from the text edit, which would otherwise insert it.
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        emit commitData(editor);
        emit closeEditor(editor, key->key() == Qt::Key_Tab ? QAbstractItemDelegate::EditNextItem
                                                           : QAbstractItemDelegate::EditPreviousItem);
        return true;
    default:
        return QStyledItemDelegate::eventFilter(object, event);
    }
}

} // namespace quillon::view
