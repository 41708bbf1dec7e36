#include "grid/model/CellText.h"

#include <algorithm>
#include <limits>

#include <QStringDecoder>

#include "text/Utf8Check.h"

namespace quillon::grid {

namespace {

constexpr char32_t NotUtf8 = 0xFFFD;
constexpr char32_t LineBreak = '\n';

// One character of a cell: its code point (LineBreak for CR LF, CR or LF; NotUtf8 for a
// byte that starts no valid UTF-8 sequence) and how many bytes it took.
struct TCharacter {
    char32_t CodePoint;
    std::size_t Length;
};

TCharacter NextCharacter(std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead == '\r')
        return {LineBreak, at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2u : 1u};
    if (lead < 0x80)
        return {lead == '\n' ? LineBreak : lead, 1};
    const std::size_t length = text::Utf8SequenceLength(bytes, at);
    if (length == 0)
        return {NotUtf8, 1};
    return {text::Utf8CodePoint(bytes, at, length), length};
}

qsizetype UnitsOf(char32_t codePoint)
{
    return codePoint > 0xFFFF ? 2 : 1;
}

// Decodes at most `limit` UTF-16 units of `bytes`, each line break as `lineBreak`; returns
// whether the whole text fitted.
bool Decode(std::string_view bytes, char16_t lineBreak, qsizetype limit, QString& out)
{
    out.reserve(static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(limit))));
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (out.size() >= limit)
            return false;
        const auto plain = static_cast<unsigned char>(bytes[at]);
        if (plain < 0x80 && plain != '\r' && plain != '\n') {
            out.append(QChar(plain));
            ++at;
            continue;
        }
        const TCharacter c = NextCharacter(bytes, at);
        if (c.CodePoint == LineBreak) {
            out.append(QChar(lineBreak));
        } else if (c.CodePoint > 0xFFFF) {
            out.append(QChar(QChar::highSurrogate(c.CodePoint)));
            out.append(QChar(QChar::lowSurrogate(c.CodePoint)));
        } else {
            out.append(QChar(static_cast<char16_t>(c.CodePoint)));
        }
        at += c.Length;
    }
    return true;
}

// The byte offset where the UTF-16 unit `unit` of the decoded text starts (the end for the
// unit after the last). A unit inside a surrogate pair maps to the start of its character.
std::size_t ByteOffsetOfUnit(std::string_view bytes, qsizetype unit)
{
    std::size_t at = 0;
    qsizetype units = 0;
    while (at < bytes.size()) {
        const TCharacter c = NextCharacter(bytes, at);
        units += UnitsOf(c.CodePoint);
        if (units > unit)
            return at;
        at += c.Length;
    }
    return at;
}

// Typed text as cell bytes: UTF-8, each line break (LF, CR LF, CR, paragraph separator) as CR LF.
void AppendTyped(std::string& out, QStringView typed)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator)
            continue;
        out += typed.mid(start, i - start).toUtf8().toStdString();
        out += "\r\n";
        if (c == u'\r' && i + 1 < typed.size() && typed[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    out += typed.mid(start).toUtf8().toStdString();
}

} // namespace

QString CellToDisplay(std::string_view cell)
{
    QString text;
    if (!Decode(cell, LineBreakMark, DisplayedCharacters, text))
        text.append(QChar(CutMark));
    return text;
}

QString CellToEdit(std::string_view cell)
{
    QString text;
    if (text::IsValidUtf8(cell)) {
        // Qt's decoder is many times faster, which a cell of megabytes needs; it must keep a
        // byte-order mark as the character it is.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = decoder(QByteArrayView(cell.data(), static_cast<qsizetype>(cell.size())));
        UnifyLineBreaks(text);
        return text;
    }
    Decode(cell, u'\n', std::numeric_limits<qsizetype>::max(), text);
    return text;
}

void UnifyLineBreaks(QString& text)
{
    if (!text.contains(u'\r'))
        return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
}

std::string EditToCell(const QString& edited, std::string_view original)
{
    const QString before = CellToEdit(original);
    if (edited == before)
        return std::string(original);
    const qsizetype shorter = std::min(before.size(), edited.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == edited[prefix])
        ++prefix;
    if (prefix > 0 && before[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == edited[edited.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && before[before.size() - suffix].isLowSurrogate())
        --suffix;

    std::string cell(original.substr(0, ByteOffsetOfUnit(original, prefix)));
    AppendTyped(cell, QStringView(edited).mid(prefix, edited.size() - prefix - suffix));
    cell.append(original.substr(ByteOffsetOfUnit(original, before.size() - suffix)));
    return cell;
}

} // namespace quillon::grid
