#pragma once

#include <cstddef>

namespace quillon::view::testing_support {

// While one lives, every operator new of at least `bytes` throws std::bad_alloc: the large
// allocations a change makes fail, the small ones Qt and the test make go on. For tests of
// what a failed allocation leaves behind.
class TFailingAllocations {
public:
    explicit TFailingAllocations(std::size_t bytes);
    ~TFailingAllocations();
    TFailingAllocations(const TFailingAllocations&) = delete;
    TFailingAllocations& operator=(const TFailingAllocations&) = delete;
};

} // namespace quillon::view::testing_support
