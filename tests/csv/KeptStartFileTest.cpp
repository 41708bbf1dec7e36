// A file read once from its start: the start kept in memory is served again from the origin,
// the rest follows from the file, and the whole comes out as the file holds it, from a file
// on disk as from a named pipe. A pipe cannot go back once the reading has passed the start.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CsvTestSupport.h"
#include "io/KeptStartFile.h"
#include "io/StreamErrors.h"
#include "tests/support/FifoFeeder.h"

namespace quillon::csv {
namespace {

using testing_support::ErrorMessage;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

constexpr std::size_t StartLimit = 1000;

// Past the start and across several of the file stream's 256 KiB blocks.
std::string Bytes()
{
    std::string bytes;
    for (int i = 0; bytes.size() < 600 * 1024; ++i)
        bytes.append(std::to_string(i)).append(",x\r\n");
    return bytes;
}

std::string ReadAll(io::TStream& stream)
{
    std::string read;
    while (stream.FillBuffer()) {
        read += stream.Buffered();
        stream.Skip(stream.Buffered().size());
    }
    return read;
}

class KeptStartFile : public ::testing::TestWithParam<bool> {
protected:
    // The file, or a pipe fed with it.
    std::unique_ptr<io::TKeptStartFile> Open(const std::string& bytes)
    {
        const std::string path = m_dir.File("in.csv");
        if (GetParam())
            m_pipe.emplace(path, bytes);
        else
            WriteWholeFile(path, bytes);
        return io::TKeptStartFile::Open(path, StartLimit);
    }

    TempFolder m_dir;
    std::optional<quillon::testing::TFifoFeeder> m_pipe;
};

TEST_P(KeptStartFile, GivesTheStartAndThenTheWholeFromTheOrigin)
{
    const std::string bytes = Bytes();
    const auto file = Open(bytes);
    EXPECT_EQ(file->Start(), bytes.substr(0, StartLimit));
    EXPECT_FALSE(file->StartIsWhole());
    file->SetOrigin(3);
    file->SeekToStart();
    EXPECT_TRUE(ReadAll(*file) == bytes.substr(3)) << "the bytes read differ from the file's";
}

TEST_P(KeptStartFile, GoesBackWithinTheStart)
{
    const std::string bytes = "a,b\r\nc,d\r\n";
    const auto file = Open(bytes);
    EXPECT_EQ(file->Start(), bytes);
    EXPECT_TRUE(file->StartIsWhole());
    EXPECT_EQ(ReadAll(*file), bytes);
    file->SeekToStart();
    EXPECT_EQ(ReadAll(*file), bytes);
}

TEST_P(KeptStartFile, GoesBackPastTheStartOnlyInAFileOnDisk)
{
    const std::string bytes = Bytes();
    const auto file = Open(bytes);
    EXPECT_TRUE(ReadAll(*file) == bytes);
    if (GetParam()) {
        EXPECT_EQ(ErrorMessage<io::EReadError>([&] { file->SeekToStart(); }), "Stream read error");
    } else {
        file->SeekToStart();
        EXPECT_TRUE(ReadAll(*file) == bytes) << "the second reading differs from the file";
    }
}

INSTANTIATE_TEST_SUITE_P(Csv, KeptStartFile, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "NamedPipe" : "FileOnDisk");
                         });

} // namespace
} // namespace quillon::csv
