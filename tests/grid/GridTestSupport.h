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
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "grid/changes/ChangeStep.h"
#include "grid/model/GridTable.h"
#include "grid/search/ShownRows.h"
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

// Writes `texts` down column `col` from row `firstRow`, as one change.
inline void SetColumnTexts(TGridTable& table, int col, int firstRow, const std::vector<std::string>& texts)
{
    if (!texts.empty())
        table.SetRectTexts({col, firstRow, col, firstRow + static_cast<int>(texts.size()) - 1}, texts);
}

// Whether the table's file starts with a byte-order mark, which a save writes again.
inline bool HasByteOrderMark(const TGridTable& table)
{
    return table.Format().Encoding.ByteOrderMark;
}

// `cols` x `rows`, every cell naming its origin, "r<row>c<col>", so that any move shows.
inline Table NamedCells(int cols, int rows)
{
    Table cells(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            cells[row].push_back(std::string("r").append(std::to_string(row)).append("c").append(std::to_string(col)));
    return cells;
}

// Replaces the table by `cells` (as wide as the first row), as a load does: not a step.
inline void Fill(TGridTable& table, const Table& cells, int colCount = -1, bool byteOrderMark = false)
{
    csv::TRowList rows(cells.size());
    const int width = colCount >= 0 ? colCount : (cells.empty() ? 0 : static_cast<int>(cells[0].size()));
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (int col = 0; col < width; ++col)
            rows[row].AppendNewCell(col < static_cast<int>(cells[row].size()) ? cells[row][static_cast<std::size_t>(col)] : "");
    }
    table.AdoptRows(std::move(rows), width, text::TTextFormat{text::TTextEncoding::Utf8(byteOrderMark)});
}

// Rows shown: a fixed set, as a filter leaves them.
class TShownSet final : public IShownRows {
public:
    explicit TShownSet(std::set<int> rows) : m_rows(std::move(rows)) {}
    [[nodiscard]] bool IsFiltered() const override { return true; }
    [[nodiscard]] bool IsRowShown(int tableRow) const override { return m_rows.count(tableRow) > 0; }
    [[nodiscard]] std::vector<int> ShownRowsIn(int first, int last) const override
    {
        return {m_rows.lower_bound(first), m_rows.upper_bound(last)};
    }

private:
    std::set<int> m_rows;
};

// A recorder that keeps the steps the table finishes, so that a test can count them, read
// their names, and undo and redo them on the table itself.
class StepLog : public IChangeRecorder {
public:
    explicit StepLog(TGridTable& table) : m_table(table) { m_table.SetRecorder(this); }
    ~StepLog() override { m_table.SetRecorder(nullptr); }
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    void StepStarting() override { ++Started; }
    void StepFinished(std::unique_ptr<TChangeStep> step) override
    {
        if (step && !step->IsEmpty())
            Steps.push_back(std::move(step));
    }
    void TableReplaced() override
    {
        ++Replaced;
        Steps.clear();
    }

    [[nodiscard]] std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& step : Steps)
            names.push_back(step->Name().toStdString());
        return names;
    }

    std::vector<std::unique_ptr<TChangeStep>> Steps;
    int Started = 0;
    int Replaced = 0;

private:
    TGridTable& m_table;
};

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
// warns, under its own logging category; those warnings fail the running test here. Several
// checkers may live at once, one for each model of a chain.
class ModelChecker {
public:
    explicit ModelChecker(QAbstractItemModel* model)
    {
        if (s_checkers++ == 0)
            s_previous = qInstallMessageHandler(&Report);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelChecker()
    {
        m_tester.reset();
        if (--s_checkers == 0)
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
    inline static int s_checkers = 0;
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

    // The notifications that arrived, by name, as many times as each came, in a fixed order.
    [[nodiscard]] std::vector<std::string> Names() const
    {
        static constexpr const char* SpyNames[] = {
            "dataChanged",         "headerDataChanged",        "layoutAboutToBeChanged", "layoutChanged",
            "modelAboutToBeReset", "modelReset",               "rowsAboutToBeInserted",  "rowsInserted",
            "rowsAboutToBeRemoved", "rowsRemoved",             "rowsAboutToBeMoved",     "rowsMoved",
            "columnsAboutToBeInserted", "columnsInserted",     "columnsAboutToBeRemoved", "columnsRemoved",
            "columnsAboutToBeMoved", "columnsMoved"};
        std::vector<std::string> names;
        const std::vector<const QSignalSpy*> spies = All();
        for (std::size_t i = 0; i < spies.size(); ++i)
            names.insert(names.end(), static_cast<std::size_t>(spies[i]->count()), SpyNames[i]);
        return names;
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
