/*
 * Throws the write error that inline WriteBuffer reports through FailWrite.
 */
#include "csv/Stream.h"

#include "csv/StreamErrors.h"

namespace quillon::csv {

void TStream::FailWrite()
{
    throw EWriteError();
}

} // namespace quillon::csv
