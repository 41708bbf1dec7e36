#include "ui/ProgressDialog.h"

#include <QCoreApplication>

#include <algorithm>

#include "io/Cancelled.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {

// The bar's steps: a file of any size fits in an int this way.
constexpr int Steps = 1000;

} // namespace

TProgressDialog::TProgressDialog(const QString& label, QWidget* owner)
    : QProgressDialog(label, Messages::CancelButton, 0, Steps, owner)
{
    setWindowTitle(Messages::ApplicationCaption);
    setWindowModality(Qt::ApplicationModal);
    setMinimumDuration(ShowAfterMs);
    // The dialog goes when the command ends, not when a phase of the work reaches its total.
    setAutoReset(false);
    setAutoClose(false);
    // Escape rejects a dialog, which for QProgressDialog only hides it: it cancels, as the
    // button does.
    connect(this, &QDialog::rejected, this, &QProgressDialog::cancel);
    // Starts the clock of minimumDuration.
    setValue(0);
}

void TProgressDialog::Advance(std::uint64_t done, std::uint64_t total)
{
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_nextUpdate) {
        m_nextUpdate = now + UpdateInterval;
        const double share = total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
        setValue(static_cast<int>(share * Steps));
        // Until the dialog shows, the window repaints but takes no clicks or keys, so that no
        // other command can start; once shown, the dialog keeps the input to itself.
        QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (wasCanceled())
        throw io::ECancelled();
}

} // namespace quillon::ui
