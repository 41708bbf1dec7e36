/*
 * Builds the rows of boxes that make up a list of sort keys, and reads the list back. The
 * constructor fills the boxes from the given keys, EnableRows then follows each change of column,
 * and Keys collects the result. EnableRows and Keys both stop at the first row whose ColumnOf is
 * negative, so what is greyed out is also left out.
 */
#include "ui/SortDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quillon::ui {

namespace {

// The kinds as the list offers them, in the order of grid::TSortKind.
const char* const KindNames[] = {"Text", "Number", "Natural (file2 before file10)"};

} // namespace

TSortDialog::TSortDialog(const QStringList& columns, const grid::TSortKeys& initial, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SortDialog1"));
    setWindowTitle(tr("Sort"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Column"), this), 0, 1);
    grid->addWidget(new QLabel(tr("Order"), this), 0, 2);
    grid->addWidget(new QLabel(tr("Sort as"), this), 0, 3);
    for (int row = 0; row < KeyCount; ++row) {
        TKeyRow& key = m_rows[static_cast<std::size_t>(row)];
        grid->addWidget(new QLabel(row == 0 ? tr("Sort by") : tr("Then by"), this), row + 1, 0);
        key.Column = new QComboBox(this);
        key.Column->setObjectName(QStringLiteral("SortColumn%1").arg(row + 1));
        // The first row gets no "(none)", as a sort needs at least one column.
        if (row > 0)
            key.Column->addItem(tr("(none)"), -1);
        for (int col = 0; col < columns.size(); ++col)
            key.Column->addItem(columns[col], col);
        key.Order = new QComboBox(this);
        key.Order->setObjectName(QStringLiteral("SortOrder%1").arg(row + 1));
        key.Order->addItems({tr("Ascending"), tr("Descending")});
        key.Kind = new QComboBox(this);
        key.Kind->setObjectName(QStringLiteral("SortKind%1").arg(row + 1));
        for (const char* kind : KindNames)
            key.Kind->addItem(tr(kind));
        grid->addWidget(key.Column, row + 1, 1);
        grid->addWidget(key.Order, row + 1, 2);
        grid->addWidget(key.Kind, row + 1, 3);
        if (static_cast<std::size_t>(row) < initial.size()) {
            const grid::TSortKey& given = initial[static_cast<std::size_t>(row)];
            // findData gives -1 for a column that is not listed; the first entry is taken then,
            // which is "(none)" in the later rows.
            key.Column->setCurrentIndex(std::max(key.Column->findData(given.Col), 0));
            key.Order->setCurrentIndex(given.Ascending ? 0 : 1);
            key.Kind->setCurrentIndex(static_cast<int>(given.Kind));
        }
        // Connected only after this row's boxes are filled. Filling them changes the current
        // index, and EnableRows would then reach rows whose boxes are still null.
        connect(key.Column, &QComboBox::currentIndexChanged, this, &TSortDialog::EnableRows);
    }
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    EnableRows();
}

int TSortDialog::ColumnOf(int row) const
{
    // Uses the item's data, not its index: in the later rows "(none)" has index 0, so column 0
    // sits at index 1.
    return m_rows[static_cast<std::size_t>(row)].Column->currentData().toInt();
}

void TSortDialog::EnableRows()
{
    // With columns 2, (none) and 5, the second row keeps only its column box enabled and the third
    // is disabled whole. The 5 stays selected there, and counts again once the second row names a
    // column.
    bool reachable = true;
    for (int row = 0; row < KeyCount; ++row) {
        const TKeyRow& key = m_rows[static_cast<std::size_t>(row)];
        key.Column->setEnabled(reachable);
        const bool used = reachable && ColumnOf(row) >= 0;
        key.Order->setEnabled(used);
        key.Kind->setEnabled(used);
        reachable = used;
    }
}

grid::TSortKeys TSortDialog::Keys() const
{
    grid::TSortKeys keys;
    for (int row = 0; row < KeyCount && ColumnOf(row) >= 0; ++row) {
        const TKeyRow& key = m_rows[static_cast<std::size_t>(row)];
        // The kind is the index in KindNames cast back, so that list and grid::TSortKind must
        // change together.
        keys.push_back({ColumnOf(row), key.Order->currentIndex() == 0, static_cast<grid::TSortKind>(key.Kind->currentIndex())});
    }
    return keys;
}

} // namespace quillon::ui
