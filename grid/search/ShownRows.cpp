/*
 * Answers questions about shown rows as if no filter existed, through one stateless object built
 * on first use and shared by all callers; a range with last below first gives no rows.
 */
#include "grid/search/ShownRows.h"

namespace quillon::grid {

namespace {

class TAllRowsShown final : public IShownRows {
public:
    [[nodiscard]] bool IsFiltered() const override { return false; }
    [[nodiscard]] bool IsRowShown(int) const override { return true; }
    [[nodiscard]] std::vector<int> ShownRowsIn(int first, int last) const override
    {
        std::vector<int> rows;
        for (int row = first; row <= last; ++row)
            rows.push_back(row);
        return rows;
    }
};

} // namespace

const IShownRows& AllRowsShown()
{
    static const TAllRowsShown all;
    return all;
}

} // namespace quillon::grid
