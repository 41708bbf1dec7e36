#pragma once

#include <array>

#include <QDialog>
#include <QStringList>

#include "grid/sort/SortKey.h"

class QComboBox;

namespace quillon::ui {

// The Sort dialog: "Sort by" and two "Then by" keys, each a column, a direction and a kind
// (text, number, natural). A key left at "(none)" ends the list, and the keys after it are
// put out of reach.
class TSortDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int KeyCount = 3;

    TSortDialog(const QStringList& columns, const grid::TSortKeys& initial, QWidget* parent = nullptr);

    [[nodiscard]] grid::TSortKeys Keys() const;

private:
    struct TKeyRow {
        QComboBox* Column;
        QComboBox* Order;
        QComboBox* Kind;
    };

    // Puts the rows after the first "(none)" out of reach.
    void EnableRows();
    // The column a row names, -1 for "(none)".
    [[nodiscard]] int ColumnOf(int row) const;

    std::array<TKeyRow, KeyCount> m_rows{};
};

} // namespace quillon::ui
