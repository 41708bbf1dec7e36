#pragma once

#include <QString>

namespace quillon::ui {

// Opens a web address in the user's browser, without waiting for it.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void OpenUrl(const QString& address) = 0;
};

// The desktop's default browser, through QDesktopServices: no shell, no command line made
// of the address. Fails with "Unable to open "address"" when the desktop cannot.
class TDesktopUrlOpener final : public IUrlOpener {
public:
    void OpenUrl(const QString& address) override;
};

} // namespace quillon::ui
