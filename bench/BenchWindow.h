#pragma once

// The editor's window as the benchmarks of whole commands use it.

#include <memory>
#include <string>

#include <QApplication>
#include <QTemporaryDir>

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "ui/FormMain.h"

namespace quillon::bench {

// A window made as the program makes it, its settings in `folder`, shown at 1000 x 700 and
// answering through `dialogs` (which it owns as their parent).
template <typename Dialogs>
std::unique_ptr<ui::TFormMain> ShownWindow(Dialogs& dialogs, const QTemporaryDir& folder)
{
    StartApplication();
    auto form = std::make_unique<ui::TFormMain>(dialogs, folder.filePath(QStringLiteral("settings.ini")));
    dialogs.SetOwner(form.get());
    form->resize(1000, 700);
    form->show();
    QApplication::processEvents();
    return form;
}

} // namespace quillon::bench
