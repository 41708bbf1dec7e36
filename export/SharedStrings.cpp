#include "export/SharedStrings.h"

#include <QChar>

#include <algorithm>
#include <utility>

#include "export/BiffBuilder.h"

namespace quillon::exports {

namespace {

constexpr std::uint16_t SstRecord = 0x00FC;
constexpr std::uint16_t ContinueRecord = 0x003C;
constexpr std::uint16_t ExtSstRecord = 0x00FF;

// [MS-XLS] 2.5.293 XLUnicodeRichExtendedString: cch (2 bytes) and the flags byte.
constexpr std::size_t StringHeader = 3;
constexpr std::uint8_t HighByte = 0x01;

bool NeedsHighByte(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit > 0xFF; });
}

} // namespace

TSharedStrings::TSharedStrings()
    : m_indexes(0, TTextHash{this}, TTextEqual{this}),
      // Stateless: a sequence cut at the end of a cell is that cell's U+FFFD, not the start
      // of the next cell. A leading U+FEFF is cell text, not a byte-order mark.
      m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
{
}

std::uint32_t TSharedStrings::Add(std::string_view utf8)
{
    // Decoded after the last text: kept there when new, dropped when already known.
    const std::size_t start = m_units.size();
    m_units.resize(start + static_cast<std::size_t>(m_decoder.requiredSpace(static_cast<qsizetype>(utf8.size()))));
    auto* const begin = reinterpret_cast<QChar*>(m_units.data() + start);
    const QChar* const end =
        m_decoder.appendToBuffer(begin, QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    m_units.resize(start + static_cast<std::size_t>(end - begin));
    const std::u16string_view text(m_units.data() + start, m_units.size() - start);
    if (const auto found = m_indexes.find(text); found != m_indexes.end()) {
        m_units.resize(start);
        return *found;
    }
    const std::uint32_t index = Count();
    m_starts.push_back(m_units.size());
    m_indexes.insert(index);
    return index;
}

void TSharedStrings::Write(TBiffBuilder& out, std::uint32_t references) const
{
    constexpr std::size_t Max = TBiffBuilder::MaxRecordData;
    const std::uint32_t count = Count();
    // [MS-XLS] 2.4.107 ExtSST: the strings fall into sets of this many, at most 128 sets.
    const std::uint32_t perSet = std::max<std::uint32_t>(count / 128 + 1, 8);
    // Each set's first string: its position in the stream and in its record (header included).
    std::vector<std::pair<std::uint32_t, std::uint16_t>> sets;

    const auto continueRecord = [&out] {
        out.EndRecord();
        // [MS-XLS] 2.4.58 Continue
        out.BeginRecord(ContinueRecord);
    };

    // [MS-XLS] 2.4.265 SST: its 8 bytes of counts count toward the record's limit.
    out.BeginRecord(SstRecord);
    out.U32(references);
    out.U32(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::u16string_view text = Text(index);
        const bool wide = NeedsHighByte(text);
        const std::size_t unitBytes = wide ? 2 : 1;
        // A string's header never ends a record: it starts where its first character (both
        // halves of a surrogate pair) fits beside it.
        std::size_t lead = text.empty() ? 0 : unitBytes;
        if (wide && QChar::isHighSurrogate(text[0]))
            lead *= 2;
        if (out.RecordDataSize() + StringHeader + lead > Max)
            continueRecord();
        if (index % perSet == 0)
            sets.emplace_back(static_cast<std::uint32_t>(out.Size()),
                              static_cast<std::uint16_t>(4 + out.RecordDataSize()));
        out.U16(static_cast<std::uint16_t>(text.size()));
        out.U8(wide ? HighByte : 0);
        std::size_t done = 0;
        for (;;) {
            std::size_t take = std::min((Max - out.RecordDataSize()) / unitBytes, text.size() - done);
            // A surrogate pair stays in one record, for readers that decode each record's
            // part of a string on its own.
            if (done + take < text.size() && take > 0 && QChar::isHighSurrogate(text[done + take - 1]))
                --take;
            const std::u16string_view part = text.substr(done, take);
            if (wide)
                out.Uncompressed(part);
            else
                out.Compressed(part);
            done += take;
            if (done == text.size())
                break;
            // A string that goes on in the next record repeats its flags byte there.
            continueRecord();
            out.U8(wide ? HighByte : 0);
        }
    }
    out.EndRecord();

    out.BeginRecord(ExtSstRecord);
    out.U16(static_cast<std::uint16_t>(perSet));
    // Its ISSTInf entries: position, offset, a reserved word.
    for (const auto& [position, offset] : sets) {
        out.U32(position);
        out.U16(offset);
        out.U16(0);
    }
    out.EndRecord();
}

} // namespace quillon::exports
