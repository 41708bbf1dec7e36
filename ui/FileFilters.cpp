/*
 * Holds the file types of the open and save dialogs and turns a chosen type into a delimiter or a
 * suggested file name. Filter texts and delimiters are tied by position alone: adding, removing or
 * moving an entry means changing the delimiter array and the index limits with it.
 */
#include "ui/FileFilters.h"

#include <QDir>
#include <QFileInfo>

namespace quillon::ui {

std::vector<TFileFilter> ParseFilterText(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    std::vector<TFileFilter> entries;
    // Parts are taken in pairs, and a last one without a partner is dropped. "A|*.a;*.b" gives one
    // entry with two patterns.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
    return entries;
}

namespace FileFilters {

const QString Open = QStringLiteral(
    "Automatic recognition (*.csv;*.tab;*.tsv;*.txt)|*.csv;*.tab;*.tsv;*.txt|"
    "Comma-separated file (*.csv)|*.csv|Semicolon-separated file (*.csv)|*.csv|"
    "Pipe-separated file (*.csv)|*.csv|Asterisk-separated file (*.csv)|*.csv|"
    "Colon-separated file (*.csv)|*.csv|Dollar sign-separated file (*.csv)|*.csv|"
    "Tab-separated file (*.tab;*.tsv)|*.tab;*.tsv");

const QString Save = QStringLiteral(
    "Comma-separated file (*.csv)|*.csv|Semicolon-separated file (*.csv)|*.csv|"
    "Pipe-separated file (*.csv)|*.csv|Asterisk-separated file (*.csv)|*.csv|"
    "Colon-separated file (*.csv)|*.csv|Dollar sign-separated file (*.csv)|*.csv|"
    "Tab-separated file (*.tab)|*.tab|Tab-separated file (*.tsv)|*.tsv");

namespace {
// The delimiters in the order both lists name them.
constexpr char Delimiters[] = {',', ';', '|', '*', ':', '$', '\t', '\t'};
} // namespace

std::optional<char> OpenDelimiter(int filterIndex)
{
    // Entry 1 is automatic recognition and has no delimiter, so the array starts at entry 2: index
    // 3 gives Delimiters[1], the semicolon.
    if (filterIndex < 2 || filterIndex > 8)
        return std::nullopt;
    return Delimiters[filterIndex - 2];
}

std::optional<char> SaveDelimiter(int filterIndex)
{
    // This list has no automatic entry, so index 1 is the comma. Indexes 7 and 8 both give a tab
    // and differ only in the extension, hence the array's two tabs.
    if (filterIndex < 1 || filterIndex > 8)
        return std::nullopt;
    return Delimiters[filterIndex - 1];
}

} // namespace FileFilters

QString SaveDialogStart(const QString& currentFile, const QString& filter, int filterIndex)
{
    if (currentFile.isEmpty())
        return {};
    const std::vector<TFileFilter> entries = ParseFilterText(filter);
    // An index outside the list, 0 included, counts as the first entry.
    const std::size_t entry = filterIndex >= 1 && static_cast<std::size_t>(filterIndex) <= entries.size()
                                  ? static_cast<std::size_t>(filterIndex - 1)
                                  : 0;
    const QFileInfo file(currentFile);
    // Only the last extension is replaced: "sales.2.csv" with save type 7 is suggested as
    // "sales.2.tab" in the same folder.
    QString name = file.completeBaseName();
    if (entry < entries.size() && !entries[entry].Patterns.isEmpty())
        name += entries[entry].Patterns.first().mid(1); // "*.csv" gives ".csv"
    return file.dir().filePath(name);
}

bool ExtensionAccepted(const QString& fileName)
{
    // Compares the last four characters without regard to case, so "DATA.CSV" passes; a shorter
    // name comes back whole and matches none.
    const QString extension = fileName.right(4).toLower();
    return extension == QLatin1String(".csv") || extension == QLatin1String(".tab")
        || extension == QLatin1String(".tsv") || extension == QLatin1String(".txt");
}

} // namespace quillon::ui
