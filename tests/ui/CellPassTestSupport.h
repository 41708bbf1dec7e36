#pragma once

// For the tests of what the window counts between its events: letting those events run
// until a pass is over, and making small tables walk in slices as large ones do.

#include <cstdint>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "ui/CellPass.h"

namespace quillon::ui::testing_support {

// Runs the window's events until `controller` is no longer busy; a pass never ends only
// when something is wrong, so the rounds are counted, not timed.
template <typename Controller>
void Settle(const Controller& controller)
{
    for (int round = 0; round < 100000 && controller.Busy(); ++round)
        QCoreApplication::processEvents();
    ASSERT_FALSE(controller.Busy());
}

// Ranges of more than `cells` cells are walked in slices while it lives.
class TSlicedFrom {
public:
    explicit TSlicedFrom(std::uint64_t cells) : m_previous(TCellPass::AtOnceCells()) { TCellPass::SetAtOnceCells(cells); }
    ~TSlicedFrom() { TCellPass::SetAtOnceCells(m_previous); }
    TSlicedFrom(const TSlicedFrom&) = delete;
    TSlicedFrom& operator=(const TSlicedFrom&) = delete;

private:
    std::uint64_t m_previous;
};

} // namespace quillon::ui::testing_support
