/*
 * Gives the process one folder on disk, made at the first call to Instance and shared by the files
 * written through it; writing a name again replaces its content.
 */
#include "fuzz/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace quillon::fuzz {

TScratchFolder& TScratchFolder::Instance()
{
    static TScratchFolder folder;
    return folder;
}

TScratchFolder::TScratchFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp").append("/quillon_fuzz_XXXXXX");
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder from " + pattern);
    m_path = pattern;
}

TScratchFolder::~TScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TScratchFolder::File(std::string_view name) const
{
    return std::string(m_path).append("/").append(name);
}

std::string TScratchFolder::Write(std::string_view name, std::string_view bytes) const
{
    const std::string path = File(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // In one read: a byte at a time costs more than the export it checks.
    std::ostringstream bytes;
    // An empty file sets failbit on bytes here, which throws nothing; the result is an empty
    // string.
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

} // namespace quillon::fuzz
