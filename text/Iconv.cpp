/*
 * Wraps one iconv descriptor, kept as a void pointer, for converting text block by block or as a
 * whole string. Convert makes a single iconv call and turns its result into a TStop; ConvertAll
 * resets the descriptor, repeats Convert through a stack buffer until the input is used up, then
 * flushes. Both work on the descriptor's shift state, so a ConvertAll between two Convert calls
 * discards the state the second one would continue from.
 */
#include "text/Iconv.h"

#include <cerrno>
#include <stdexcept>

#include <iconv.h>

namespace quillon::text {

namespace {

iconv_t HandleOf(void* handle)
{
    return static_cast<iconv_t>(handle);
}

const iconv_t NoHandle = reinterpret_cast<iconv_t>(-1);

} // namespace

TIconv::TIconv(const std::string& from, const std::string& to) : m_handle(iconv_open(to.c_str(), from.c_str()))
{
    // Throwing from the constructor means the destructor does not run, so the failed handle never
    // reaches iconv_close.
    if (HandleOf(m_handle) == NoHandle)
        throw std::runtime_error("No conversion from " + from + " to " + to + ".");
}

TIconv::~TIconv()
{
    iconv_close(HandleOf(m_handle));
}

bool TIconv::Supports(const std::string& from, const std::string& to)
{
    const iconv_t handle = iconv_open(to.c_str(), from.c_str());
    if (handle == NoHandle)
        return false;
    iconv_close(handle);
    return true;
}

TIconv::TStop TIconv::Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
{
    // iconv takes a non-const input pointer but does not write through it.
    char* input = const_cast<char*>(in);
    const std::size_t result = iconv(HandleOf(m_handle), &input, &inLeft, &out, &outLeft);
    in = input;
    if (result != static_cast<std::size_t>(-1)) {
        // glibc counts characters it converted irreversibly; with no //TRANSLIT there are none,
        // but a count is a loss all the same.
        return result == 0 ? TStop::Done : TStop::Invalid;
    }
    // errno is meaningful only after the -1 result; EILSEQ falls to the default.
    switch (errno) {
    case E2BIG:
        return TStop::OutputFull;
    case EINVAL:
        return TStop::Cut;
    default:
        return TStop::Invalid;
    }
}

bool TIconv::ConvertAll(std::string_view text, std::string& out)
{
    Reset();
    out.clear();
    const char* in = text.data();
    std::size_t inLeft = text.size();
    char buffer[4096];
    for (;;) {
        char* at = buffer;
        std::size_t room = sizeof buffer;
        // Empty input skips Convert but still reaches the flush. After OutputFull, in and inLeft
        // already stand past the converted part, so the next round resumes there.
        const TStop stop = inLeft == 0 ? TStop::Done : Convert(in, inLeft, at, room);
        out.append(buffer, static_cast<std::size_t>(at - buffer));
        if (stop == TStop::Done) {
            // Stateful encodings end in their initial shift state.
            at = buffer;
            room = sizeof buffer;
            if (iconv(HandleOf(m_handle), nullptr, nullptr, &at, &room) == static_cast<std::size_t>(-1))
                return false;
            out.append(buffer, static_cast<std::size_t>(at - buffer));
            return true;
        }
        // On failure out keeps what was converted before the stop.
        if (stop != TStop::OutputFull)
            return false;
    }
}

void TIconv::Reset()
{
    iconv(HandleOf(m_handle), nullptr, nullptr, nullptr, nullptr);
}

} // namespace quillon::text
