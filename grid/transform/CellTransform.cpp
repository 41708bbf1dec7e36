/*
 * Works out new texts for the cells of a range without writing to the table. TransformedCells
 * walks the rows and hands each cell to Transformed, which decodes it, lets TransformedText choose
 * the mapping, and encodes the result again. Title case builds on the same lowering as lower case,
 * so both treat Greek sigma alike. Only cells whose bytes change are collected.
 */
#include "grid/transform/CellTransform.h"

#include <QChar>
#include <QString>

#include "grid/model/RowWalk.h"
#include "text/Utf8Check.h"

namespace quillon::grid {

namespace {

// Apostrophes, straight or curly, keep a word going, so "DON'T" becomes "Don't" and not "Don'T".
bool InWord(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'\'' || c == U'\u2019';
}

constexpr char16_t CapitalSigma = u'\u03A3';

// The letter nearest to `at` in the direction `step`, marks passed over; none at the text's end.
bool LetterBeside(const QString& text, qsizetype at, qsizetype step)
{
    for (qsizetype i = at + step; i >= 0 && i < text.size(); i += step) {
        const QChar c = text.at(i);
        if (c.isSurrogate())
            return true; // letters beyond the Basic Multilingual Plane are letters enough here
        if (!c.isMark())
            return c.isLetter();
    }
    return false;
}

// Lower case, with Greek's capital sigma becoming the final sigma at a word's end, which
// QString::toLower leaves to the caller.
QString Lowered(const QString& text)
{
    if (!text.contains(CapitalSigma))
        return text.toLower();
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    // Neighbours are looked up in the whole original text, not in the piece being lowered. In
    // "ΣΟΦΟΣ" the first sigma has no letter before it and becomes σ; the last has one before and
    // none after, and becomes ς.
    for (qsizetype at = text.indexOf(CapitalSigma); at >= 0; at = text.indexOf(CapitalSigma, at + 1)) {
        out += QStringView(text).mid(from, at - from).toString().toLower();
        const bool final = LetterBeside(text, at, -1) && !LetterBeside(text, at, 1);
        out += final ? QChar(u'\u03C2') : QChar(u'\u03C3');
        from = at + 1;
    }
    out += QStringView(text).mid(from).toString().toLower();
    return out;
}

// Each word's first letter in title case, the rest in lower case.
QString TitleCased(const QString& text)
{
    // Lowering comes first and over the whole text, so that a final sigma is judged with its
    // neighbours in view; the loop then only has to raise first letters.
    const QString lower = Lowered(text);
    QString out;
    out.reserve(lower.size());
    bool wordGoesOn = false;
    for (qsizetype at = 0; at < lower.size();) {
        char32_t c = lower.at(at).unicode();
        qsizetype length = 1;
        // A surrogate pair is joined into one code point, since half of it would not be recognised
        // as a letter. The length counts the units read, apart from the units written.
        if (QChar::isHighSurrogate(c) && at + 1 < lower.size() && lower.at(at + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(lower.at(at), lower.at(at + 1));
            length = 2;
        }
        if (!wordGoesOn && QChar::isLetter(c))
            c = QChar::toTitleCase(c);
        // Digits start a word too: in "3RD" the 3 sets this, so the r after it stays small and the
        // result is "3rd".
        wordGoesOn = InWord(c);
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(static_cast<char16_t>(c));
        }
        at += length;
    }
    return out;
}

QString TransformedText(const QString& text, TTextTransform transform)
{
    switch (transform) {
    case TTextTransform::Upper:
        return text.toUpper();
    case TTextTransform::Lower:
        return Lowered(text);
    case TTextTransform::Title:
        return TitleCased(text);
    case TTextTransform::Trim:
        return text.trimmed();
    }
    return text;
}

} // namespace

std::optional<std::string> Transformed(std::string_view cell, TTextTransform transform)
{
    // Decoding invalid bytes would put replacement characters in their place, and encoding again
    // would not bring the bytes back.
    if (cell.empty() || !text::IsValidUtf8(cell))
        return std::nullopt;
    const QString text = QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
    const QByteArray bytes = TransformedText(text, transform).toUtf8();
    const std::string_view result(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (result == cell)
        return std::nullopt;
    return std::string(result);
}

TReplacements TransformedCells(const TGridTable& table, const TCellRange& range, TTextTransform transform,
                               io::IProgress& progress, const IShownRows& shown)
{
    TReplacements found;
    const auto rows = static_cast<std::uint64_t>(range.Bottom - range.Top + 1);
    WalkRows(table.Rows(), static_cast<std::size_t>(range.Top), [&](std::size_t row, const csv::TCSVRow& cells) {
        // Returning false ends the walk below the range; returning true only moves on to the next
        // row.
        if (row > static_cast<std::size_t>(range.Bottom))
            return false;
        progress.AdvanceAtRow(row - static_cast<std::size_t>(range.Top), rows);
        if (!shown.IsRowShown(static_cast<int>(row)))
            return true;
        for (int col = range.Left; col <= range.Right; ++col) {
            if (auto text = Transformed(cells.TextView(col), transform)) {
                // Positions and texts are parallel lists: the nth text belongs to the nth
                // position, so both grow together.
                found.Cells.push_back({col, static_cast<int>(row)});
                found.Texts.AppendNewCell(*text);
                ++found.Count;
            }
        }
        return true;
    });
    progress.Advance(rows, rows);
    found.Texts.ShrinkToFit();
    return found;
}

} // namespace quillon::grid
