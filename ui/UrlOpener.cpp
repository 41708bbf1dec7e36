#include "ui/UrlOpener.h"

#include <stdexcept>

#include <QDesktopServices>
#include <QUrl>

namespace quillon::ui {

void TDesktopUrlOpener::OpenUrl(const QString& address)
{
    // The address is already percent-encoded: taken as it stands, not encoded again.
    const QUrl url = QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        throw std::runtime_error(std::string("Unable to open \"").append(address.toStdString()).append("\""));
}

} // namespace quillon::ui
