#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace quillon::ui {

// One entry of a file dialog's type list.
struct TFileFilter {
    QString Display;
    QStringList Patterns;
};

// "display|p1;p2|display|p1" as a list of entries.
[[nodiscard]] std::vector<TFileFilter> ParseFilterText(const QString& filter);

// The open dialog's and the save dialog's type lists, and the delimiter each index stands
// for (nothing for automatic recognition and for an index outside the list).
namespace FileFilters {
extern const QString Open;
extern const QString Save;
inline constexpr int OpenAutomatic = 1;
[[nodiscard]] std::optional<char> OpenDelimiter(int filterIndex);
[[nodiscard]] std::optional<char> SaveDelimiter(int filterIndex);
inline const QString SaveDefaultExt = QStringLiteral(".*.csv|.*.tab|.*.tsv");
} // namespace FileFilters

// Where a save dialog for `currentFile` starts: its name in its folder, with the extension of
// the type `filterIndex` (1-based) of `filter` chosen, or the first type's for an index outside
// the list. Nothing for a table without a file.
[[nodiscard]] QString SaveDialogStart(const QString& currentFile, const QString& filter, int filterIndex);

// A dropped file is opened only with one of these extensions, in any letter case.
[[nodiscard]] bool ExtensionAccepted(const QString& fileName);

} // namespace quillon::ui
