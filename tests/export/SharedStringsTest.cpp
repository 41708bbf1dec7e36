// The workbook's shared strings where they cross the 8,224-byte record limit: the test walks
// the "Workbook" stream's records itself (the OLE2 file opened by xlrd's compdoc) and checks
// byte by byte that every record is within the limit, that no string header (its character
// count and flags byte) is split or ends a record, that a string going on in a Continue
// record starts it with its flags byte, and that no surrogate pair is split; xlrd then reads
// the texts back. The strings are laid out so that a header lands at every awkward place at
// the end of the SST record and of a Continue record, for 8-bit and 16-bit strings.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/XlsWriter.h"
#include "TextTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports {
namespace {

using quillon::testing::TempFolder;
using testing_support::TRows;
using testing_support::TTextTable;

constexpr int RecordLimit = 8224;
// The SST record's data begins with two counts; a string's header is 3 bytes.
constexpr int SstCounts = 8;
constexpr int Header = 3;

constexpr const char* RecordWalk = R"(
import json, struct, sys, xlrd
from xlrd import compdoc
with open(sys.argv[1], "rb") as f:
    stream = compdoc.CompDoc(f.read()).get_named_stream("Workbook")
records, pos = [], 0
while pos + 4 <= len(stream):
    kind, length = struct.unpack("<HH", stream[pos:pos + 4])
    records.append((kind, stream[pos + 4:pos + 4 + length]))
    pos += 4 + length
problems = ["stream ends inside a record"] if pos != len(stream) else []
first = [k for k, (kind, _) in enumerate(records) if kind == 0xFC][0]
parts = [records[first][1]]
for kind, data in records[first + 1:]:
    if kind != 0x3C:
        break
    parts.append(data)
count = struct.unpack("<I", parts[0][4:8])[0]
strings, part, at = [], 0, 8
for s in range(count):
    if problems:
        break
    data = parts[part]
    if at == len(data) and part + 1 < len(parts):
        part, at = part + 1, 0
        data = parts[part]
    if at + 3 > len(data):
        problems.append("string %d: header split at the end of record %d" % (s, part))
        break
    cch, flags = struct.unpack("<HB", data[at:at + 3])
    at += 3
    if flags not in (0, 1):
        problems.append("string %d: flags %d" % (s, flags))
        break
    if cch > 0 and at == len(data):
        problems.append("string %d: header ends record %d" % (s, part))
        break
    units, wide = b"", flags
    while len(units) < 2 * cch:
        if at == len(data):
            part, at = part + 1, 0
            if part == len(parts):
                problems.append("string %d: cut off" % s)
                break
            data = parts[part]
            if data[0] not in (0, 1):
                problems.append("string %d: Continue record %d starts with %d, not a flags byte" % (s, part, data[0]))
                break
            wide, at = data[0], 1
        take = min(cch - len(units) // 2, (len(data) - at) // (2 if wide else 1))
        if take == 0:
            problems.append("string %d: a character split at the end of record %d" % (s, part))
            break
        chunk = data[at:at + take * (2 if wide else 1)]
        at += len(chunk)
        units += chunk if wide else b"".join(bytes([c, 0]) for c in chunk)
        if len(units) < 2 * cch and 0xD800 <= struct.unpack("<H", units[-2:])[0] < 0xDC00:
            problems.append("string %d: surrogate pair split at the end of record %d" % (s, part))
    strings.append(units.decode("utf-16-le", "replace"))
if not problems and (part != len(parts) - 1 or at != len(parts[-1])):
    problems.append("bytes after the last string")
longest = max(len(data) for _, data in records)
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
cells = [sheet.cell_value(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols)]
print(json.dumps({"problems": problems, "longest": longest, "strings": strings, "cells": cells}))
)";

struct TWalk {
    std::vector<std::string> Problems;
    int Longest = 0;
    std::vector<std::string> Strings; // as the walk decodes them
    std::vector<std::string> Cells;   // as xlrd reads them, row by row
};

TWalk Walk(const std::string& file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(RecordWalk),
                                                      QString::fromStdString(file)});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        throw std::runtime_error(std::string("record walk failed: ").append(python.readAllStandardError().toStdString()));
    const QJsonObject dump = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    TWalk walk;
    const auto texts = [](const QJsonValue& list) {
        std::vector<std::string> out;
        for (const QJsonValue text : list.toArray())
            out.push_back(text.toString().toStdString());
        return out;
    };
    walk.Problems = texts(dump["problems"]);
    walk.Longest = dump["longest"].toInt();
    walk.Strings = texts(dump["strings"]);
    walk.Cells = texts(dump["cells"]);
    return walk;
}

std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

const std::string Zhe = "\xD0\x96"; // U+0416: a 16-bit string

enum class TWidth { Narrow, Wide };

// A string of `count` characters, 8-bit or 16-bit.
std::string Text(TWidth width, int count)
{
    return width == TWidth::Narrow ? Repeat("x", count) : Repeat(Zhe, count);
}

struct TBoundaryCase {
    std::string Name;
    std::vector<std::string> Texts; // one a row, each distinct, in the order the SST holds them
};

void PrintTo(const TBoundaryCase& c, std::ostream* os) { *os << c.Name; }

class SharedStringsAtRecordEnds : public ::testing::TestWithParam<TBoundaryCase> {};

TEST_P(SharedStringsAtRecordEnds, NoHeaderIsSplitAndEveryTextReadsBack)
{
    const TBoundaryCase& c = GetParam();
    TRows rows;
    for (const std::string& text : c.Texts)
        rows.push_back({text});
    TempFolder dir;
    const std::string file = dir.File("sst.xls");
    ExportXls(TTextTable(rows), file);

    const TWalk walk = Walk(file);
    EXPECT_EQ(walk.Problems, std::vector<std::string>{});
    EXPECT_LE(walk.Longest, RecordLimit);
    ASSERT_EQ(walk.Strings.size(), c.Texts.size());
    ASSERT_EQ(walk.Cells.size(), c.Texts.size());
    for (std::size_t i = 0; i < c.Texts.size(); ++i) {
        EXPECT_EQ(walk.Strings[i], c.Texts[i]) << "string " << i;
        EXPECT_EQ(walk.Cells[i], c.Texts[i]) << "cell " << i;
    }
}

// A first 8-bit string that leaves `left` bytes of the SST record (`inContinue`: of the
// Continue record it goes on in), then a string of each width, then a short one.
std::vector<TBoundaryCase> BoundaryCases()
{
    std::vector<TBoundaryCase> cases;
    for (const bool inContinue : {false, true}) {
        for (int left = 0; left <= 5; ++left) {
            for (const TWidth next : {TWidth::Narrow, TWidth::Wide}) {
                // In the Continue record the first string's flags byte comes first.
                int first = RecordLimit - SstCounts - Header - left;
                if (inContinue)
                    first = RecordLimit - SstCounts - Header + RecordLimit - 1 - left;
                cases.push_back({std::string(inContinue ? "Continue" : "Sst") + "Leaves" + std::to_string(left)
                                     + (next == TWidth::Narrow ? "Then8Bit" : "Then16Bit"),
                                 {Text(TWidth::Narrow, first), Text(next, 6), "end"}});
            }
        }
    }
    // A 16-bit string over five records, its flags byte repeated in each, then an 8-bit one
    // over three.
    cases.push_back({"LongStringsOverManyRecords", {Text(TWidth::Wide, 20000), Text(TWidth::Narrow, 20000), "end"}});
    // Strings of every length from 1 to 400, 8-bit and 16-bit by turns: headers at every
    // offset of many records.
    TBoundaryCase sweep{"EveryOffset", {}};
    for (int length = 1; length <= 400; ++length)
        sweep.Texts.push_back(Text(length % 2 == 0 ? TWidth::Wide : TWidth::Narrow, length));
    cases.push_back(sweep);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Xls, SharedStringsAtRecordEnds, ::testing::ValuesIn(BoundaryCases()),
                         [](const ::testing::TestParamInfo<TBoundaryCase>& info) { return info.param.Name; });

} // namespace
} // namespace quillon::exports
