/*
 * Opens a zip package read-only and, while still in the constructor, reads each entry once to
 * check that its XML is closed, so an object that exists has passed that check. Name and Read then
 * serve entries by index, from 0 up to but not including m_parts, out of the same open archive.
 * Failures end in Fail, which throws with the folder's message.
 */
#include "export/XlsxPackage.h"

#include <string_view>

#include "io/StreamErrors.h"
#include "export/ExportErrors.h"

namespace quillon::exports {

namespace {

// Whether the XML ends with the end tag of the element it begins with, after its declaration.
bool EndsWithItsRootClosed(std::string_view xml)
{
    std::size_t at = xml.find('<');
    // Steps over tags starting with "<?" or "<!": in `<?xml version="1.0"?><a b="1">` the name
    // taken is "a", so the text must end in "</a>", trailing white space aside.
    while (at != std::string_view::npos && at + 1 < xml.size() && (xml[at + 1] == '?' || xml[at + 1] == '!'))
        at = xml.find('<', at + 1);
    if (at == std::string_view::npos)
        return false;
    const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", at + 1);
    if (nameEnd == std::string_view::npos)
        return false;
    const std::string endTag = "</" + std::string(xml.substr(at + 1, nameEnd - at - 1)) + ">";
    const std::size_t last = xml.find_last_not_of(" \t\r\n");
    return last != std::string_view::npos && xml.substr(0, last + 1).ends_with(endTag);
}

} // namespace

TXlsxPackage::TXlsxPackage(const std::string& path, const std::string& folder) : m_folder(folder)
{
    int error = 0;
    m_archive.reset(zip_open(path.c_str(), ZIP_RDONLY, &error));
    // An archive that did not open counts as -1, so it fails together with one that has no
    // entries.
    const zip_int64_t parts = m_archive ? zip_get_num_entries(m_archive.get(), 0) : -1;
    if (parts <= 0)
        Fail();
    m_parts = static_cast<zip_uint64_t>(parts);
    // A few kilobytes: each is read whole.
    for (zip_uint64_t part = 0; part < m_parts; ++part)
        if (Name(part) == nullptr || !EndsWithItsRootClosed(Read(part)))
            Fail();
}

const char* TXlsxPackage::Name(zip_uint64_t part) const
{
    return zip_get_name(m_archive.get(), part, 0);
}

std::string TXlsxPackage::Read(zip_uint64_t part) const
{
    zip_stat_t entry;
    zip_stat_init(&entry);
    if (zip_stat_index(m_archive.get(), part, 0, &entry) != 0 || (entry.valid & ZIP_STAT_SIZE) == 0)
        Fail();
    std::string bytes(entry.size, '\0');
    zip_file_t* file = zip_fopen_index(m_archive.get(), part, 0);
    const zip_int64_t read = file == nullptr ? -1 : zip_fread(file, bytes.data(), bytes.size());
    if (file != nullptr)
        zip_fclose(file);
    // A failed open or read gives -1 and a truncated one too few bytes; neither equals the size.
    if (read != static_cast<zip_int64_t>(bytes.size()))
        Fail();
    return bytes;
}

void TXlsxPackage::Fail() const
{
    throw io::EStreamError(TemporaryFilesFailed(m_folder));
}

} // namespace quillon::exports
