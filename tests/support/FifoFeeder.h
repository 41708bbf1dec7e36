#pragma once

// A named pipe in place of a file, fed from a thread of the test: it writes its bytes once, as
// soon as a reader opens the pipe, and closes it, so that the reader meets the end of the data
// and nothing can be read a second time. A reader that opens the pipe again would wait for a
// writer for ever; once the bytes are out and the guard's time has passed, the thread opens
// the pipe for writing over and over, which lets any such open return and read nothing, so a
// test fails on the missing table instead of hanging.

#include <atomic>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::testing {

class TFifoFeeder {
public:
    // Makes the pipe at `path` (which must not exist) and starts feeding it `bytes`.
    TFifoFeeder(std::string path, std::string bytes, std::chrono::seconds guard = std::chrono::seconds(20))
        : m_path(std::move(path)), m_bytes(std::move(bytes)), m_guard(guard)
    {
        if (::mkfifo(m_path.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed for " + m_path);
        // A reader that stops early must not end the test process.
        std::signal(SIGPIPE, SIG_IGN);
        m_thread = std::thread([this] { Feed(); });
    }
    ~TFifoFeeder()
    {
        m_stop = true;
        m_thread.join();
    }
    TFifoFeeder(const TFifoFeeder&) = delete;
    TFifoFeeder& operator=(const TFifoFeeder&) = delete;

    // Whether the bytes were all written to a reader.
    [[nodiscard]] bool Fed() const { return m_fed; }

private:
    // Opens the pipe for writing once a reader has it open; -1 when stopped first.
    int OpenForWriting()
    {
        while (!m_stop) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                return fd;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }

    void Feed()
    {
        const int fd = OpenForWriting();
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, 0); // blocking writes from here on
        std::string_view left = m_bytes;
        while (!left.empty()) {
            const ssize_t put = ::write(fd, left.data(), left.size());
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                break;
            left.remove_prefix(static_cast<std::size_t>(put));
        }
        ::close(fd);
        m_fed = left.empty();
        const auto deadline = std::chrono::steady_clock::now() + m_guard;
        while (!m_stop && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!m_stop) {
            const int again = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (again >= 0)
                ::close(again);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string m_path;
    std::string m_bytes;
    std::chrono::seconds m_guard;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fed{false};
    std::thread m_thread;
};

} // namespace quillon::testing
