#include "settings/IniFile.h"

#include <new>

#include <QFile>

// Debian's SimpleIni keeps its template bodies behind SI_IMPLEMENTATION; only this file
// sees them. No character conversion: names and values are bytes.
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include "io/ReplacingFile.h"
#include "io/StreamErrors.h"

namespace quillon::settings {

namespace {

// SimpleIni ends its lines in LF (keeping the CR of a comment read from a CR LF file) and
// puts two empty lines between sections; the file ends every line in CR LF and has one.
std::string WithCrLfAndSingleEmptyLines(const std::string& text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    bool lastEmpty = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t length = end - start;
        if (length > 0 && text[start + length - 1] == '\r')
            --length;
        const bool empty = length == 0;
        if (!(empty && lastEmpty))
            result.append(text, start, length).append("\r\n");
        lastEmpty = empty;
        start = end + 1;
    }
    return result;
}

} // namespace

struct TIniFile::TEntries {
    CSimpleIniA Ini;
};

TIniFile::~TIniFile() = default;

TIniFile::TIniFile(QString path, TStart start) : m_path(std::move(path)), m_entries(std::make_unique<TEntries>())
{
    CSimpleIniA& ini = m_entries->Ini;
    ini.SetSpaces(false);
    QFile file(m_path);
    if (start == TStart::Empty || !file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw io::EFOpenError(m_path.toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || ini.LoadData(bytes.constData(), bytes.size()) < 0)
        throw io::EFOpenError(m_path.toStdString());
}

std::optional<std::string> TIniFile::Read(const char* section, const char* key) const
{
    const char* value = m_entries->Ini.GetValue(section, key, nullptr);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

void TIniFile::Write(const char* section, const char* key, const std::string& value)
{
    if (m_entries->Ini.SetValue(section, key, value.c_str()) < 0)
        throw std::bad_alloc();
}

void TIniFile::Delete(const char* section, const char* key)
{
    m_entries->Ini.Delete(section, key, true);
}

void TIniFile::Save() const
{
    std::string text;
    if (m_entries->Ini.Save(text) < 0)
        throw std::bad_alloc();
    io::TReplacingFile file(m_path.toStdString());
    file.Stream().WriteBuffer(WithCrLfAndSingleEmptyLines(text));
    file.Commit();
}

} // namespace quillon::settings
