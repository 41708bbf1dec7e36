#include "grid/FileIntro.h"

#include <filesystem>

#include "csv/FileStream.h"
#include "grid/EncodingGuess.h"
#include "grid/SeparatorGuess.h"
#include "grid/TextDecoding.h"

namespace quillon::grid {

namespace {

std::string ReadSample(const std::string& fileName, bool& complete)
{
    const auto file = csv::TFileStream::OpenForReading(fileName);
    std::string sample;
    while (sample.size() < EncodingSampleLimit && file->FillBuffer()) {
        const std::string_view block = file->Buffered().substr(0, EncodingSampleLimit - sample.size());
        sample += block;
        file->Skip(block.size());
    }
    // Whether more follows is told by the file's size, not by reading past the sample.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    complete = sample.size() < EncodingSampleLimit || (!error && size <= sample.size());
    return sample;
}

TTextEncoding GivenWithItsMark(TTextEncoding given, std::string_view sample)
{
    // Mark() gives the mark's bytes only while the flag is set.
    given.ByteOrderMark = given.IsUtf8() || given.IsUtf16();
    given.ByteOrderMark = given.ByteOrderMark && sample.starts_with(given.Mark());
    return given;
}

} // namespace

TLineEnding LineEndingOf(std::string_view text)
{
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted; // a doubled quote inside a quoted cell flips twice
        else if (!quoted && c == '\n')
            return TLineEnding::Lf;
        else if (!quoted && c == '\r')
            return TLineEnding::CrLf;
    }
    return TLineEnding::CrLf;
}

TFileIntro ReadFileIntro(const std::string& fileName, const std::optional<TTextEncoding>& encoding)
{
    bool complete = false;
    const std::string sample = ReadSample(fileName, complete);
    TFileIntro intro;
    intro.Encoding = encoding ? GivenWithItsMark(*encoding, sample) : RecogniseEncoding(sample, complete);
    std::string text;
    // A given encoding the file is not in fails at the loading, which tells where; the
    // intro keeps what decodes.
    DecodeText(std::string_view(sample).substr(intro.Encoding.Mark().size()), intro.Encoding, !complete, text);
    const std::size_t lineEnd = text.find_first_of("\r\n");
    intro.FirstLine = text.substr(0, std::min(lineEnd, FirstLineLimit));
    intro.LineEnding = LineEndingOf(text);
    return intro;
}

} // namespace quillon::grid
