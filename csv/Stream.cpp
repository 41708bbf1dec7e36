#include "csv/Stream.h"

#include "csv/StreamErrors.h"

namespace quillon::csv {

void TStream::WriteBuffer(const char* data, std::size_t count)
{
    if (count == 0)
        return;
    if (Write(data, count) != count)
        throw EWriteError();
}

} // namespace quillon::csv
