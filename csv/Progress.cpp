/*
 * Supplies one shared, stateless progress whose Advance ignores its numbers and so never cancels.
 */
#include "csv/Progress.h"

namespace quillon::csv {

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

} // namespace quillon::csv
