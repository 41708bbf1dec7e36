#include "text/FileIntro.h"

#include "text/EncodingGuess.h"
#include "text/SeparatorGuess.h"
#include "text/TextDecoding.h"

namespace quillon::text {

namespace {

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

std::unique_ptr<io::TKeptStartFile> OpenForLoading(const std::string& fileName)
{
    return io::TKeptStartFile::Open(fileName, EncodingSampleLimit);
}

TFileIntro IntroOf(const io::TKeptStartFile& file, const std::optional<TTextEncoding>& encoding)
{
    const std::string_view sample = file.Start();
    const bool complete = file.StartIsWhole();
    TFileIntro intro;
    intro.Encoding = encoding ? GivenWithItsMark(*encoding, sample) : RecogniseEncoding(sample, complete);
    intro.EncodingGiven = encoding.has_value();
    std::string text;
    // A given encoding the file is not in fails at the loading, which tells where; the
    // intro keeps what decodes.
    DecodeText(sample.substr(intro.Encoding.Mark().size()), intro.Encoding, !complete, text);
    const std::size_t lineEnd = text.find_first_of("\r\n");
    intro.FirstLine = text.substr(0, std::min(lineEnd, FirstLineLimit));
    intro.LineEnding = LineEndingOf(text);
    return intro;
}

TFileIntro ReadFileIntro(const std::string& fileName, const std::optional<TTextEncoding>& encoding)
{
    return IntroOf(*OpenForLoading(fileName), encoding);
}

} // namespace quillon::text
