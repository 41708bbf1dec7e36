#pragma once

#include <bitset>
#include <string>
#include <string_view>

namespace quillon::csv {

// The dialect shared by the reader, the writer and the document: delimiter, quote
// character, row terminator and three switches, plus two caches the writer uses.
class TCSVHandler {
public:
    TCSVHandler();
    virtual ~TCSVHandler() = default;
    TCSVHandler(const TCSVHandler&) = delete;
    TCSVHandler& operator=(const TCSVHandler&) = delete;

    [[nodiscard]] char SeparatorChar() const { return m_separatorChar; }
    void SetSeparatorChar(char value);
    [[nodiscard]] char QuoteMark() const { return m_quoteMark; }
    void SetQuoteMark(char value);

    [[nodiscard]] const std::string& RowTerminator() const { return m_rowTerminator; }
    void SetRowTerminator(std::string value) { m_rowTerminator = std::move(value); }
    [[nodiscard]] bool TrimCellSpaces() const { return m_trimCellSpaces; }
    void SetTrimCellSpaces(bool value) { m_trimCellSpaces = value; }
    [[nodiscard]] bool QuoteSpacedCells() const { return m_quoteSpacedCells; }
    void SetQuoteSpacedCells(bool value) { m_quoteSpacedCells = value; }
    [[nodiscard]] bool EvenRowWidths() const { return m_evenRowWidths; }
    void SetEvenRowWidths(bool value) { m_evenRowWidths = value; }
    // Line breaks inside quoted cells stay as they are (CR LF, a lone LF or CR) where the
    // reader would turn each into the row terminator and the writer would write it as one.
    // Off by default.
    [[nodiscard]] bool KeepCellLineBreaks() const { return m_keepCellLineBreaks; }
    void SetKeepCellLineBreaks(bool value) { m_keepCellLineBreaks = value; }

    // The bytes whose presence in a cell forces quoting: LF, CR, delimiter, quote character.
    [[nodiscard]] const std::bitset<256>& QuoteTriggers() const { return m_quoteTriggers; }
    [[nodiscard]] bool IsQuoteTrigger(char c) const { return m_quoteTriggers.test(static_cast<unsigned char>(c)); }
    // The quote character twice: a quote inside a quoted cell.
    [[nodiscard]] const std::string& QuotePair() const { return m_quotePair; }

    // Copies the dialect of `other` and rebuilds the caches.
    void TakeSettings(const TCSVHandler& other);

protected:
    void RefreshQuoteTriggers();

private:
    char m_separatorChar;
    char m_quoteMark;
    std::string m_rowTerminator;
    std::bitset<256> m_quoteTriggers;
    std::string m_quotePair;
    bool m_trimCellSpaces;
    bool m_quoteSpacedCells;
    bool m_evenRowWidths;
    bool m_keepCellLineBreaks = false;
};

// Every line break in `text` (CR LF, lone CR, lone LF) replaced by `terminator`.
[[nodiscard]] std::string ConvertLineBreaks(std::string_view text, std::string_view terminator);

// True when `text` holds a CR or an LF.
[[nodiscard]] bool HasLineBreak(std::string_view text);

} // namespace quillon::csv
