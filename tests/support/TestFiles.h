#pragma once

// File helpers shared by every test folder, free of Qt: a temporary folder that removes
// itself, whole-file reads and writes, a readable form of byte strings for failure messages,
// the message of an expected error, a guard that lowers the file size limit and one that
// sets an environment variable (the cache folder, the temporary folder).

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/resource.h>

namespace quillon::testing {

// A fresh folder under the test temp dir, removed with everything in it at scope exit.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "quillon_test_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        // A test may have taken the owner's rights away; give them back so removal succeeds.
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::string File(const std::string& name) const { return (m_path / name).string(); }

    // The names in the folder (one level), so a test can see that no stray file was left.
    [[nodiscard]] std::set<std::string> Names(const std::string& sub = {}) const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? m_path : m_path / sub))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline void WriteWholeFile(const std::string& name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

inline std::string ReadWholeFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Control and non-ASCII bytes spelled out, so a failing comparison shows where CR, LF and a
// byte-order mark are.
inline std::string Visible(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r') {
            out += "<CR>";
        } else if (b == '\n') {
            out += "<LF>";
        } else if (b == '\t') {
            out += "<TAB>";
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", b);
            out += hex;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Runs `action` and returns the message of the `Error` it throws, or "" if none.
template <typename Error, typename Action>
std::string ErrorMessage(Action action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Lowers the process's file size limit for the guard's lifetime, with SIGXFSZ ignored so that
// a write past the limit fails (EFBIG) instead of ending the process. The old limit and the
// old SIGXFSZ disposition come back however the test ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    [[nodiscard]] bool Ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

// Sets an environment variable for the guard's lifetime and puts the old value back.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentGuard()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// XDG_CACHE_HOME, where the program keeps the copy of a file it rewrites in place.
class CacheHomeGuard : public EnvironmentGuard {
public:
    explicit CacheHomeGuard(const std::string& value) : EnvironmentGuard("XDG_CACHE_HOME", value) {}
};

} // namespace quillon::testing
