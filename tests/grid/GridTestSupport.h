#pragma once

// Helpers shared by the grid tests: whole tables in and out of a TGridTable, a temporary
// folder that removes itself, whole-file reads and writes, readable byte strings, and a
// model checker that turns every complaint of QAbstractItemModelTester into a failure.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "grid/GridTable.h"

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

// A fresh folder under the test temp dir, removed with everything in it at scope exit.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "quillon_grid_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::string File(const std::string& name) const { return (m_path / name).string(); }

    // The names in the folder (one level), so a test can see that no stray file was left.
    [[nodiscard]] std::set<std::string> Names(const std::string& sub = {}) const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? m_path : m_path / sub))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline void WriteWholeFile(const std::string& name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

inline std::string ReadWholeFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Control and non-ASCII bytes spelled out, so a failing comparison shows where CR and LF are.
inline std::string Visible(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r') {
            out += "<CR>";
        } else if (b == '\n') {
            out += "<LF>";
        } else if (b == '\t') {
            out += "<TAB>";
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", b);
            out += hex;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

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

// Runs `action` and returns the message of the `Error` it throws, or "" if none.
template <typename Error, typename Action>
std::string ErrorMessage(Action action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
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
