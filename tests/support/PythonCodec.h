#pragma once

// Text in other encodings, made by Python's codecs: an encoder that is not the one under test.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

namespace quillon::testing_support {

// `utf8` encoded with the Python codec `codec` ("cp1252", "utf-16-le", "shift_jis").
inline std::string EncodedByPython(std::string_view utf8, const std::string& codec)
{
    char in[] = "/tmp/quillon-codec-in-XXXXXX";
    char out[] = "/tmp/quillon-codec-out-XXXXXX";
    const int inFd = mkstemp(in);
    const int outFd = mkstemp(out);
    if (inFd < 0 || outFd < 0)
        throw std::runtime_error("no temporary file for the codec");
    ::close(outFd);
    const bool written = ::write(inFd, utf8.data(), utf8.size()) == static_cast<ssize_t>(utf8.size());
    ::close(inFd);
    const std::string command = "/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write("
                                "sys.stdin.buffer.read().decode(\"utf-8\").encode(sys.argv[1]))' "
        + codec + " < " + in + " > " + out;
    const bool encoded = written && std::system(command.c_str()) == 0;
    std::ifstream result(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
    ::unlink(in);
    ::unlink(out);
    if (!encoded)
        throw std::runtime_error("python3 could not encode in " + codec);
    return bytes;
}

} // namespace quillon::testing_support
