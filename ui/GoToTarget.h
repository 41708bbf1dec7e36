#pragma once

#include <optional>
#include <variant>

#include <QString>
#include <QStringList>

namespace quillon::ui {

// Where Go to leads: a table row (counted from 0) and, when one was given, a column.
struct TGoToTarget {
    int Row = 0;
    std::optional<int> Col;
    friend bool operator==(const TGoToTarget&, const TGoToTarget&) = default;
};

// Reads what was typed into Go to: a row number as the row numbers count them (from 1), then,
// after a comma, semicolon, tab or spaces, a column by its number (from 1) or by its header
// text (the first row's, case not minded). The message that says what is wrong otherwise.
[[nodiscard]] std::variant<TGoToTarget, QString> ReadGoTo(const QString& typed, int rowCount, const QStringList& headers);

} // namespace quillon::ui
