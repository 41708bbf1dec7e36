#pragma once

#include <functional>
#include <optional>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include "view/CellEditor.h"

namespace quillon::view {

// Paints the cells and edits them with a TCellEditor. Keys while editing: Enter commits and
// moves down, Shift+Enter up; Alt+Enter types a line break; Tab and Shift+Tab commit and edit
// the next or previous cell; Escape throws the typing away. Ctrl+Enter offers the text to the
// fill hook first (a range selected: every cell takes it), and where the hook does not take
// it, commits and moves down as Enter does.
class TCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Asked before each cell is painted: a colour it returns is painted under the cell's text
    // instead of the row's colour or the selection's.
    using TBackgroundHook = std::function<std::optional<QColor>(const QModelIndex&, const QRect&)>;
    void SetBackgroundHook(TBackgroundHook hook) { m_background = std::move(hook); }
    // Whether a cell's row takes the alternate colour; the view itself alternates none.
    using TAlternateHook = std::function<bool(const QModelIndex&)>;
    void SetAlternateHook(TAlternateHook hook) { m_alternate = std::move(hook); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // Given the edited cell and the text typed; true when it stored the text itself (or failed
    // to), so that the editor closes without committing.
    using TFillHook = std::function<bool(const QModelIndex&, const QString&)>;
    void SetFillHook(TFillHook hook) { m_fill = std::move(hook); }

    // The next editor opens with its text selected, so that the key that opened it replaces it.
    void SetReplaceOnOpen(bool replace) { m_replaceOnOpen = replace; }
    // The editor that is open, if any (none once the view has closed it), and the cell it edits.
    [[nodiscard]] TCellEditor* OpenEditor() const { return m_editor; }
    [[nodiscard]] QModelIndex EditedIndex() const { return m_editedIndex; }

signals:
    // The edit was committed with Enter (+1) or Shift+Enter (-1): the grid moves that way.
    void CommittedWithEnter(int rowStep);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    mutable QPointer<TCellEditor> m_editor;
    mutable QPersistentModelIndex m_editedIndex;
    bool m_replaceOnOpen = false;
    TBackgroundHook m_background;
    TAlternateHook m_alternate;
    TFillHook m_fill;
};

} // namespace quillon::view
