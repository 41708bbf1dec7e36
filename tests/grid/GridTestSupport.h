#pragma once

// Helpers shared by the grid tests: whole tables in and out of a TGridTable, readable
// tables, a model checker that turns every complaint of QAbstractItemModelTester into a
// failure, and a log of a model's change notifications. The file helpers every test folder
// shares (a temporary folder, whole-file reads and writes, readable byte strings, the
// message of an expected error) are in tests/support/TestFiles.h.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grid/GridTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::grid::testing_support {

using Table = std::vector<std::vector<std::string>>;

// Every cell of the table, row by row.
inline Table TableOf(const TGridTable& table)
{
    Table cells;
    for (int row = 0; row < table.RowCount(); ++row)
        cells.push_back(table.RowTexts(row));
    return cells;
}

// Sizes the table to `cells` (the first row's width) and fills it, then marks it unmodified.
inline void Fill(TGridTable& table, const Table& cells, int colCount = -1)
{
    table.SetColCount(colCount >= 0 ? colCount : (cells.empty() ? 0 : static_cast<int>(cells[0].size())));
    table.SetRowCount(static_cast<int>(cells.size()));
    for (std::size_t row = 0; row < cells.size(); ++row)
        for (std::size_t col = 0; col < cells[row].size(); ++col)
            table.SetCells(static_cast<int>(col), static_cast<int>(row), cells[row][col]);
    table.SetModified(false);
}

// The file helpers every test folder shares (TempFolder, ReadWholeFile, WriteWholeFile,
// Visible, ErrorMessage, FileSizeLimit) are reached through this namespace as well. The
// byte-string Visible is declared here outright so that it overloads the table form below.
using namespace quillon::testing;
using quillon::testing::Visible;

inline std::string Visible(const Table& table)
{
    std::string out = "{";
    for (const auto& row : table) {
        out += "{";
        for (std::size_t col = 0; col < row.size(); ++col)
            out.append(col > 0 ? "|" : "").append(Visible(row[col]));
        out += "}";
    }
    return out + "}";
}

// Attaches QAbstractItemModelTester to a model for the checker's lifetime. The tester only
// warns, under its own logging category; those warnings fail the running test here.
class ModelChecker {
public:
    explicit ModelChecker(QAbstractItemModel* model)
    {
        s_previous = qInstallMessageHandler(&Report);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelChecker()
    {
        m_tester.reset();
        qInstallMessageHandler(s_previous);
    }
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

private:
    static void Report(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category != nullptr && std::string_view(context.category) == "qt.modeltest"
            && type != QtDebugMsg && type != QtInfoMsg) {
            ADD_FAILURE() << "QAbstractItemModelTester: " << message.toStdString();
            return;
        }
        if (s_previous != nullptr)
            s_previous(type, context, message);
    }

    inline static QtMessageHandler s_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Spies on every change notification of a model, so a test can say which ones an
// operation sent and that it sent no others.
class SignalLog {
public:
    explicit SignalLog(const QAbstractItemModel* model)
        : DataChanged(model, &QAbstractItemModel::dataChanged),
          HeaderDataChanged(model, &QAbstractItemModel::headerDataChanged),
          LayoutAboutToBeChanged(model, &QAbstractItemModel::layoutAboutToBeChanged),
          LayoutChanged(model, &QAbstractItemModel::layoutChanged),
          ModelAboutToBeReset(model, &QAbstractItemModel::modelAboutToBeReset),
          ModelReset(model, &QAbstractItemModel::modelReset),
          RowsAboutToBeInserted(model, &QAbstractItemModel::rowsAboutToBeInserted),
          RowsInserted(model, &QAbstractItemModel::rowsInserted),
          RowsAboutToBeRemoved(model, &QAbstractItemModel::rowsAboutToBeRemoved),
          RowsRemoved(model, &QAbstractItemModel::rowsRemoved),
          RowsAboutToBeMoved(model, &QAbstractItemModel::rowsAboutToBeMoved),
          RowsMoved(model, &QAbstractItemModel::rowsMoved),
          ColumnsAboutToBeInserted(model, &QAbstractItemModel::columnsAboutToBeInserted),
          ColumnsInserted(model, &QAbstractItemModel::columnsInserted),
          ColumnsAboutToBeRemoved(model, &QAbstractItemModel::columnsAboutToBeRemoved),
          ColumnsRemoved(model, &QAbstractItemModel::columnsRemoved),
          ColumnsAboutToBeMoved(model, &QAbstractItemModel::columnsAboutToBeMoved),
          ColumnsMoved(model, &QAbstractItemModel::columnsMoved)
    {
    }

    // How many notifications of any kind arrived.
    [[nodiscard]] qsizetype Total() const
    {
        qsizetype total = 0;
        for (const QSignalSpy* spy : All())
            total += spy->count();
        return total;
    }

    QSignalSpy DataChanged;
    QSignalSpy HeaderDataChanged;
    QSignalSpy LayoutAboutToBeChanged;
    QSignalSpy LayoutChanged;
    QSignalSpy ModelAboutToBeReset;
    QSignalSpy ModelReset;
    QSignalSpy RowsAboutToBeInserted;
    QSignalSpy RowsInserted;
    QSignalSpy RowsAboutToBeRemoved;
    QSignalSpy RowsRemoved;
    QSignalSpy RowsAboutToBeMoved;
    QSignalSpy RowsMoved;
    QSignalSpy ColumnsAboutToBeInserted;
    QSignalSpy ColumnsInserted;
    QSignalSpy ColumnsAboutToBeRemoved;
    QSignalSpy ColumnsRemoved;
    QSignalSpy ColumnsAboutToBeMoved;
    QSignalSpy ColumnsMoved;

private:
    [[nodiscard]] std::vector<const QSignalSpy*> All() const
    {
        return {&DataChanged,         &HeaderDataChanged,        &LayoutAboutToBeChanged, &LayoutChanged,
                &ModelAboutToBeReset, &ModelReset,               &RowsAboutToBeInserted,  &RowsInserted,
                &RowsAboutToBeRemoved, &RowsRemoved,             &RowsAboutToBeMoved,     &RowsMoved,
                &ColumnsAboutToBeInserted, &ColumnsInserted,     &ColumnsAboutToBeRemoved, &ColumnsRemoved,
                &ColumnsAboutToBeMoved, &ColumnsMoved};
    }
};

} // namespace quillon::grid::testing_support
