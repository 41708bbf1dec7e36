// The disk faults tests make the file streams meet: a write that crosses the limit writes
// what fits and then fails as a full disk does, a read past the limit fails, and a failed
// read is reported, never taken for the end of the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "CsvTestSupport.h"
#include "csv/CSVDocument.h"
#include "io/FileFaults.h"
#include "io/FileStream.h"
#include "io/StreamErrors.h"

namespace quillon::csv {
namespace {

using testing_support::ErrorMessage;
using testing_support::kFileBuffer;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// Bytes that show where a cut falls: each position holds a different letter than its neighbours.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

struct WriteFaultCase {
    const char* name;
    std::size_t chunk;   // bytes per WriteBuffer call
    std::size_t total;   // bytes written in all
    std::uint64_t limit; // the disk is full past this byte
};

void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }

class WriteFault : public ::testing::TestWithParam<WriteFaultCase> {};

TEST_P(WriteFault, FailsAsAFullDiskAndKeepsWhatFitted)
{
    const WriteFaultCase& c = GetParam();
    TempFolder dir;
    const std::string name = dir.File("full.csv");
    const std::string bytes = Pattern(c.total);
    std::string message;
    {
        const io::TFileFaults diskFull({.FailWritesPast = c.limit});
        const auto file = io::TFileStream::Create(name);
        message = ErrorMessage<io::EWriteError>([&] {
            for (std::size_t at = 0; at < bytes.size(); at += c.chunk)
                file->WriteBuffer(bytes.data() + at, std::min(c.chunk, bytes.size() - at));
            file->Close();
        });
    }
    EXPECT_EQ(message, "Stream write error: No space left on device (" + name + ")");
    const std::string onDisk = ReadWholeFile(name);
    EXPECT_EQ(onDisk.size(), c.limit);
    EXPECT_TRUE(onDisk == bytes.substr(0, c.limit)) << "the bytes before the fault differ";
}

INSTANTIATE_TEST_SUITE_P(
    Csv, WriteFault,
    ::testing::Values(
        // Small writes: the fault shows when the full buffer goes out, or when the rest does at Close.
        WriteFaultCase{"BufferedWritesCrossingTheLimit", 100, 3 * kFileBuffer, kFileBuffer + 1234},
        WriteFaultCase{"BufferedWritesFailingAtClose", 100, 5000, 777},
        WriteFaultCase{"NothingFits", 100, 5000, 0},
        // A block larger than the buffer goes straight to the file and fails inside itself.
        WriteFaultCase{"LargeBlockCrossingTheLimit", 2 * kFileBuffer, 2 * kFileBuffer, kFileBuffer / 2}),
    [](const ::testing::TestParamInfo<WriteFaultCase>& info) { return std::string(info.param.name); });

TEST(WriteFault, BelowTheLimitAndAfterTheFaultsWritingSucceeds)
{
    TempFolder dir;
    const std::string bytes = Pattern(kFileBuffer + 10);
    {
        const io::TFileFaults roomy({.FailWritesPast = bytes.size()});
        const auto file = io::TFileStream::Create(dir.File("fits.csv"));
        EXPECT_NO_THROW(file->WriteBuffer(bytes));
        EXPECT_NO_THROW(file->Close());
    }
    {
        const io::TFileFaults diskFull({.FailWritesPast = 10});
    }
    const auto file = io::TFileStream::Create(dir.File("after.csv"));
    EXPECT_NO_THROW(file->WriteBuffer(bytes));
    EXPECT_NO_THROW(file->Close());
    EXPECT_TRUE(ReadWholeFile(dir.File("fits.csv")) == bytes);
    EXPECT_TRUE(ReadWholeFile(dir.File("after.csv")) == bytes);
}

// The limits in force before come back when a guard ends, also for guards inside guards.
TEST(WriteFault, InnerGuardGivesBackTheOuterLimits)
{
    TempFolder dir;
    const io::TFileFaults outer({.FailWritesPast = 5});
    {
        const io::TFileFaults inner({.FailWritesPast = 1000});
        const auto file = io::TFileStream::Create(dir.File("inner.csv"));
        file->WriteBuffer(Pattern(20));
        EXPECT_NO_THROW(file->Close());
    }
    const auto file = io::TFileStream::Create(dir.File("outer.csv"));
    file->WriteBuffer(Pattern(20));
    EXPECT_EQ(ErrorMessage<io::EWriteError>([&] { file->Close(); }),
              "Stream write error: No space left on device (" + dir.File("outer.csv") + ")");
    EXPECT_EQ(ReadWholeFile(dir.File("outer.csv")), Pattern(5));
}

struct ReadFaultCase {
    const char* name;
    std::size_t size;    // the file's bytes
    std::uint64_t limit; // reading fails at this byte
};

void PrintTo(const ReadFaultCase& c, std::ostream* os) { *os << c.name; }

class ReadFault : public ::testing::TestWithParam<ReadFaultCase> {};

TEST_P(ReadFault, DeliversTheBytesBeforeTheFaultThenFails)
{
    const ReadFaultCase& c = GetParam();
    TempFolder dir;
    const std::string name = dir.File("bad sector.csv");
    const std::string bytes = Pattern(c.size);
    WriteWholeFile(name, bytes);

    const io::TFileFaults badSector({.FailReadsPast = c.limit});
    const auto file = io::TFileStream::OpenForReading(name);
    std::string got;
    const std::string message = ErrorMessage<io::EReadError>([&] {
        for (char ch = 0; file->ReadByte(ch) == 1;)
            got.push_back(ch);
    });
    EXPECT_EQ(message, "Stream read error");
    EXPECT_EQ(got.size(), c.limit);
    EXPECT_TRUE(got == bytes.substr(0, c.limit)) << "the bytes before the fault differ";
}

INSTANTIATE_TEST_SUITE_P(
    Csv, ReadFault,
    ::testing::Values(ReadFaultCase{"AtTheStart", 1000, 0},
                      ReadFaultCase{"InTheFirstBlock", 1000, 400},
                      ReadFaultCase{"InALaterBlock", 3 * kFileBuffer, 2 * kFileBuffer + 17}),
    [](const ::testing::TestParamInfo<ReadFaultCase>& info) { return std::string(info.param.name); });

// The document does not take the rows before the fault for the whole file.
TEST(ReadFault, ReadingADocumentFailsInsteadOfEndingEarly)
{
    TempFolder dir;
    const std::string name = dir.File("rows.csv");
    std::string bytes;
    for (int row = 0; row < 20000; ++row)
        bytes.append(std::to_string(row)).append(",cell\r\n");
    WriteWholeFile(name, bytes);

    const io::TFileFaults badSector({.FailReadsPast = bytes.size() / 2});
    TCSVDocument document;
    EXPECT_EQ(ErrorMessage<io::EReadError>([&] { document.ReadFromFile(name); }), "Stream read error");
}

// The end of the file comes before the faulty byte: the file reads whole.
TEST(ReadFault, LimitPastTheEndChangesNothing)
{
    TempFolder dir;
    const std::string name = dir.File("short.csv");
    WriteWholeFile(name, "a,b\r\nc,d\r\n");
    const io::TFileFaults badSector({.FailReadsPast = 11});
    TCSVDocument document;
    document.ReadFromFile(name);
    EXPECT_EQ(testing_support::TableOf(document), (testing_support::Table{{"a", "b"}, {"c", "d"}}));
}

} // namespace
} // namespace quillon::csv
