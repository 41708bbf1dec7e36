#include "export/TemporaryFile.h"

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "io/StreamErrors.h"
#include "io/TemporaryFolder.h"
#include "export/ExportErrors.h"

namespace quillon::exports {

std::string TTemporaryFile::Folder()
{
    return io::TemporaryFolder();
}

TTemporaryFile::TTemporaryFile(const std::string& prefix)
{
    const std::string folder = Folder();
    // mkostemp makes a new file (O_EXCL), so no name someone else put there, a link neither,
    // is ever written through.
    std::string pattern = folder + "/" + prefix + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw io::EStreamError(TemporaryFilesFailed(folder));
    ::close(fd);
    m_path = pattern;
}

TTemporaryFile::~TTemporaryFile()
{
    ::unlink(m_path.c_str());
}

} // namespace quillon::exports
