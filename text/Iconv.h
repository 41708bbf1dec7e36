#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::text {

// One iconv conversion, opened once and closed with the object. Converting never replaces
// or drops a character: what cannot be converted stops the conversion and is reported.
class TIconv {
public:
    TIconv(const std::string& from, const std::string& to);
    ~TIconv();
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    [[nodiscard]] static bool Supports(const std::string& from, const std::string& to);

    enum class TStop {
        Done,       // all input converted
        OutputFull, // the output room is used up
        Cut,        // the input ends inside a character
        Invalid,    // a character that is not valid input or has no form in the output
    };
    // Converts from `in` into `out`, advancing both past what was converted.
    TStop Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft);
    // Converts the whole `text`; false when any of it cannot be converted.
    bool ConvertAll(std::string_view text, std::string& out);
    // Forgets any shift state, for a conversion that starts again.
    void Reset();

private:
    void* m_handle;
};

} // namespace quillon::text
