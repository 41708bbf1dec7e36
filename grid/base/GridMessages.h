#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillon::grid {

// A call outside the grid's contract: an index out of range and the like.
class EGridError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A table on disk whose file another program cut short: the rows from the file's row
// FirstLostRow() on (counted from 0) are gone from it.
class EFileCutShort : public EGridError {
public:
    EFileCutShort(const std::string& message, std::uint64_t firstLostRow)
        : EGridError(message), m_firstLostRow(firstLostRow) {}
    [[nodiscard]] std::uint64_t FirstLostRow() const { return m_firstLostRow; }

private:
    std::uint64_t m_firstLostRow;
};

// A save over the file a table on disk reads its rows from, where the folder takes no new
// file: the file is never written in place from itself.
class ENotWrittenInPlace : public EGridError {
public:
    using EGridError::EGridError;
};

namespace GridMessages {
std::string CellIndexOutOfRange(int col, int row);
std::string NotEnoughMemory(const std::string& fileName, const std::string& needed, const std::string& available);
std::string ChangeNeedsMemory(const std::string& needed, const std::string& available);
// `about` is the rows counted in the file's start and scaled to its size, 0 when not known.
std::string TooManyRows(const std::string& fileName, std::uint64_t about, std::uint64_t limit);
std::string TooManyColumns(const std::string& fileName, std::uint64_t limit);
std::string PastedCellsDoNotFit(std::uint64_t rowLimit, std::uint64_t columnLimit);
// 65536 as "65,536".
std::string Grouped(long long number);
// `offset` counts from 0; the message counts from 1.
std::string FileNotInEncoding(const std::string& fileName, const std::string& encoding, std::uint64_t offset);
// `row` and `col` count from 0; the message counts from 1.
std::string CellNotInEncoding(int row, int col, const std::string& encoding);
// Another program wrote into the file read, neither cutting it short nor putting another in its place.
std::string FileChangedWhileRead(const std::string& fileName);
// `row` counts from 0, as the file's rows; the message counts from 1, as the row numbers do.
std::string FileCutShort(const std::string& fileName, std::uint64_t row);
// Another file took the name of the one read.
std::string FileReplaced(const std::string& fileName);
// A table on disk's own file, in a folder that takes no new file.
std::string NotWrittenInPlace(const std::string& fileName);
std::string SortTemporaryFilesFailed(const std::string& folder);
// `offset` counts from 0; the message counts from 1.
std::string RegexNotValid(const std::string& problem, int offset);
// An undo or redo failed half way: `reason` is its error.
std::string HistoryCleared(const std::string& reason);
inline constexpr const char* GridIndexOutOfRange = "Grid index out of range.";
inline constexpr const char* FixedRowsTooMany = "FixedRows can't be >= RowCount";
inline constexpr const char* TextCountMismatch = "The number of texts does not match the cells.";
inline constexpr const char* JournalRecordMalformed = "A change in the recovery journal is damaged.";
inline constexpr const char* JournalChangeNotKept = "A change could not be kept in the recovery journal.";
inline constexpr const char* EmptyDelimiter = "The delimiter is empty.";
inline constexpr const char* JoinNeedsColumns = "Select two or more columns to join.";
inline constexpr const char* JournalStepMissing = "The recovery journal undoes a step that is not there.";
} // namespace GridMessages

// The names of the steps the Undo and Redo commands show ("Undo Remove rows").
namespace StepNames {
inline constexpr const char* EditCell = "Edit cell";
inline constexpr const char* EditCells = "Edit cells";
inline constexpr const char* ClearCells = "Clear cells";
inline constexpr const char* InsertColumns = "Insert columns";
inline constexpr const char* InsertRows = "Insert rows";
inline constexpr const char* RemoveColumns = "Remove columns";
inline constexpr const char* RemoveRows = "Remove rows";
inline constexpr const char* MoveColumn = "Move column";
inline constexpr const char* MoveColumns = "Move columns";
inline constexpr const char* MoveRow = "Move row";
inline constexpr const char* MoveRows = "Move rows";
inline constexpr const char* Sort = "Sort";
inline constexpr const char* ReplaceTable = "Replace table";
inline constexpr const char* FillCells = "Fill cells";
} // namespace StepNames

} // namespace quillon::grid
