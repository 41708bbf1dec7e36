#include "export/OdsWriter.h"

#include <string_view>

#include <zip.h>

#include "export/OdsContent.h"
#include "export/ZipArchiveWriter.h"
#include "export/ZipStreamSource.h"

namespace quillon::exports {

namespace {

// On the table's XML deflate takes as long at levels 1 to 3, and level 3 makes the smallest
// file of the three; level 6 saves another 12 % for 70 % more time (bench_export_ods).
constexpr zip_uint32_t CompressionLevel = 3;

constexpr std::string_view MimeType = "application/vnd.oasis.opendocument.spreadsheet";

constexpr std::string_view Manifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
    " manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\""
    " manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
    " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

constexpr std::string_view Styles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " office:version=\"1.2\"><office:styles/></office:document-styles>\n";

constexpr std::string_view Meta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.2\">"
    "<office:meta><meta:generator>Quillon</meta:generator></office:meta></office:document-meta>\n";

} // namespace

void ExportOds(const grid::IReadOnlyTable& table, const std::string& fileName, io::IProgress& progress)
{
    // Both outlive the archive, which reads them until it is closed or discarded.
    TOdsContent content(table, progress);
    TZipStreamSource contentSource([&content](char* out, std::size_t length) { return content.Read(out, length); });

    TZipArchiveWriter archive(fileName);
    // The order readers expect: the media type first, stored, so that it can be read at a
    // fixed offset.
    archive.AddText("mimetype", MimeType, 0);
    archive.AddText("META-INF/manifest.xml", Manifest, CompressionLevel);
    archive.AddStream("content.xml", contentSource, CompressionLevel);
    archive.AddText("styles.xml", Styles, CompressionLevel);
    archive.AddText("meta.xml", Meta, CompressionLevel);
    archive.Close();
}

} // namespace quillon::exports
