#include "export/OdsWriter.h"

#include <memory>
#include <new>
#include <string_view>

#include <zip.h>

#include "csv/StreamErrors.h"
#include "export/OdsContent.h"
#include "export/ZipFileTarget.h"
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

using TArchive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

// The user's message for libzip's error: a file that could not be made or put in place, or
// one that could not be written.
[[noreturn]] void Fail(int code, const std::string& fileName)
{
    switch (code) {
    case ZIP_ER_MEMORY:
        throw std::bad_alloc();
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_CLOSE:
        throw csv::EWriteError();
    default:
        throw csv::EFCreateError(fileName);
    }
}

void SetCompression(zip_t* archive, zip_int64_t index, zip_int32_t method, zip_uint32_t level,
                    const std::string& fileName)
{
    if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, level) != 0)
        Fail(zip_error_code_zip(zip_get_error(archive)), fileName);
}

void AddText(zip_t* archive, const char* name, std::string_view text, zip_int32_t method, const std::string& fileName)
{
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    zip_int64_t index = -1;
    if (source != nullptr) {
        index = zip_file_add(archive, name, source, ZIP_FL_ENC_GUESS);
        if (index < 0)
            zip_source_free(source);
    }
    SetCompression(archive, index, method, method == ZIP_CM_STORE ? 0 : CompressionLevel, fileName);
}

} // namespace

void ExportOds(const grid::IReadOnlyTable& table, const std::string& fileName, csv::IProgress& progress)
{
    // Both outlive the archive, which reads them until it is closed or discarded.
    TOdsContent content(table, progress);
    TZipStreamSource contentSource([&content](char* out, std::size_t length) { return content.Read(out, length); });

    // The archive goes to a temporary file beside the target, renamed over it by Commit() once
    // complete, as every file the program writes.
    TZipFileTarget target(fileName);
    zip_error_t openError;
    zip_error_init(&openError);
    TArchive archive(target.OpenArchive(&openError), &zip_discard);
    const int openCode = zip_error_code_zip(&openError);
    zip_error_fini(&openError);
    if (!archive)
        Fail(openCode, fileName);

    // The order readers expect: the media type first, stored, so that it can be read at a
    // fixed offset.
    AddText(archive.get(), "mimetype", MimeType, ZIP_CM_STORE, fileName);
    AddText(archive.get(), "META-INF/manifest.xml", Manifest, ZIP_CM_DEFLATE, fileName);
    SetCompression(archive.get(), contentSource.AddTo(archive.get(), "content.xml"), ZIP_CM_DEFLATE,
                   CompressionLevel, fileName);
    AddText(archive.get(), "styles.xml", Styles, ZIP_CM_DEFLATE, fileName);
    AddText(archive.get(), "meta.xml", Meta, ZIP_CM_DEFLATE, fileName);

    if (zip_close(archive.get()) != 0) {
        contentSource.RethrowFailure();
        target.RethrowFailure();
        Fail(zip_error_code_zip(zip_get_error(archive.get())), fileName);
    }
    // Closed: the archive is freed.
    static_cast<void>(archive.release());
    target.Commit();
}

} // namespace quillon::exports
