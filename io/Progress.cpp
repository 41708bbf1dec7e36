/*
 * Hands every caller the same static reporter, whose empty Advance never cancels the work.
 */
#include "io/Progress.h"

namespace quillon::io {

namespace {

class TNoProgress final : public IProgress {
public:
    void Advance(std::uint64_t, std::uint64_t) override {}
};

} // namespace

IProgress& NoProgress()
{
    static TNoProgress none;
    return none;
}

} // namespace quillon::io
