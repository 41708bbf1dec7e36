// Encodings by the names people give them, and the line ending a file's start shows.

#include <gtest/gtest.h>

#include "text/FileIntro.h"
#include "text/TextEncoding.h"

namespace quillon::text {
namespace {

// --- names ---------------------------------------------------------------------------------

TEST(EncodingNames, AreTakenInTheirCommonSpellings)
{
    struct TName {
        const char* given;
        const char* label; // nothing: unknown
    };
    // A BOM suffix is part of the name here: it is accepted after UTF-8 and UTF-16 BE but makes
    // Windows-1252 unknown. Matching ignores case, and "utf8" shows that the hyphen may be left
    // out.
    const TName names[] = {{"UTF-8", "UTF-8"},           {"utf8", "UTF-8"},
                           {"UTF-8 BOM", "UTF-8 BOM"},   {"utf-16le", "UTF-16 LE"},
                           {"UTF-16 BE BOM", "UTF-16 BE BOM"}, {"cp1252", "Windows-1252"},
                           {"windows-1251", "Windows-1251"}, {"shift_jis", "Shift_JIS"},
                           {"ISO-8859-7", "ISO-8859-7"}, {"Windows-1252 BOM", nullptr},
                           {"klingon", nullptr},         {"", nullptr}};
    for (const TName& name : names) {
        const auto encoding = EncodingNamed(name.given);
        // An unknown name turns into "none" on both sides, so a name wrongly accepted and one
        // wrongly refused both fail in this one comparison.
        EXPECT_EQ(encoding ? encoding->Label() : "none", name.label != nullptr ? name.label : "none") << name.given;
    }
}

// --- line endings --------------------------------------------------------------------------

TEST(LineEndings, TheFirstLineBreakOutsideQuotesDecides)
{
    EXPECT_EQ(LineEndingOf("a,b\nc\r\n"), TLineEnding::Lf);
    EXPECT_EQ(LineEndingOf("a,b\r\nc\n"), TLineEnding::CrLf);
    // Both CR LF pairs lie inside quotes, the second because the doubled quote before it does not
    // close the cell. The first break that counts is the LF before c.
    EXPECT_EQ(LineEndingOf("\"a\r\nb\",\"x\"\"\r\n\"\nc"), TLineEnding::Lf);
    // A lone CR decides too and counts as CrLf; the LF after b comes too late.
    EXPECT_EQ(LineEndingOf("a\rb\n"), TLineEnding::CrLf);
    EXPECT_EQ(LineEndingOf("no line break"), TLineEnding::CrLf);
}

} // namespace
} // namespace quillon::text
