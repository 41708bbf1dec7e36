/*
 * Throws out of line, so Stream.h does without StreamErrors.h.
 */
#include "io/Stream.h"

#include "io/StreamErrors.h"

namespace quillon::io {

void TStream::FailWrite()
{
    throw EWriteError();
}

} // namespace quillon::io
