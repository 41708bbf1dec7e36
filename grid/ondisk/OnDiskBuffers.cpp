/*
 * Keeps one process-wide set of sizes, which readers see by reference and a scoped object
 * replaces, then restores from its own copy.
 */
#include "grid/ondisk/OnDiskBuffers.h"

namespace quillon::grid {

namespace {

TOnDiskBuffers& Sizes()
{
    static TOnDiskBuffers sizes;
    return sizes;
}

} // namespace

const TOnDiskBuffers& TOnDiskBuffers::InForce()
{
    return Sizes();
}

TOnDiskBuffersFor::TOnDiskBuffersFor(const TOnDiskBuffers& sizes) : m_previous(Sizes())
{
    Sizes() = sizes;
}

TOnDiskBuffersFor::~TOnDiskBuffersFor()
{
    Sizes() = m_previous;
}

} // namespace quillon::grid
