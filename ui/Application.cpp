#include "ui/Application.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include "ui/FormMain.h"
#include "ui/QtDialogs.h"
#include "settings/SettingsLocation.h"

namespace quillon::ui {

namespace {

// Pictures for menus and tool buttons come from the freedesktop theme Tango where the
// desktop names none that has them.
void ChooseIconTheme()
{
    if (QIcon::hasThemeIcon(QStringLiteral("document-open")))
        return;
    QIcon::setThemeName(QStringLiteral("Tango"));
}

} // namespace

int RunEditor(int& argc, char** argv, const std::string& fileName)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(settings::ProgramName);
    ChooseIconTheme();
    TQtDialogs dialogs;
    TFormMain form(dialogs, settings::ProgramSettingsPath());
    TFormMain* window = &form;
    dialogs.SetOwner(window);
    form.show();
    form.OfferRecovery();
    if (!fileName.empty()) {
        const QString name = QString::fromLocal8Bit(fileName.c_str());
        QTimer::singleShot(0, window, [window, name] { window->OpenFromCommandLine(name); });
    }
    return QApplication::exec();
}

} // namespace quillon::ui
