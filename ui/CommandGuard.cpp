#include "ui/CommandGuard.h"

#include <exception>

#include "ui/Messages.h"

namespace quillon::ui {

bool RunGuarded(IDialogs& dialogs, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        dialogs.ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs.ShowError(Messages::UnknownError);
    }
    return false;
}

} // namespace quillon::ui
