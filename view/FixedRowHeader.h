#pragma once

#include <QHeaderView>

namespace quillon::view {

// The grid's horizontal header, which shows the fixed row 0. When a row command has moved the
// current cell into that row, its section is marked as the current cell.
class TFixedRowHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit TFixedRowHeader(QWidget* parent = nullptr) : QHeaderView(Qt::Horizontal, parent) {}

    // -1: no section is marked.
    void SetMarkedSection(int section);
    [[nodiscard]] int MarkedSection() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_marked = -1;
};

} // namespace quillon::view
