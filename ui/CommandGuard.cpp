#include "ui/CommandGuard.h"

#include <exception>

#include "io/Cancelled.h"
#include "ui/Messages.h"

namespace quillon::ui {

bool RunGuarded(IDialogs& dialogs, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const io::ECancelled&) {
        // The user stopped the work, which left everything as it was: nothing to report.
    } catch (const std::exception& error) {
        dialogs.ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs.ShowError(Messages::UnknownError);
    }
    return false;
}

} // namespace quillon::ui
