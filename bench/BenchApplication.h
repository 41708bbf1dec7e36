#pragma once

// The application the benchmarks of widgets need.

#include <QApplication>

namespace quillon::bench {

// Offscreen unless QT_QPA_PLATFORM says otherwise. It lives until the process ends: as a
// static object it was destroyed at exit after Qt's own statics, and the program crashed there
// once its results were out.
inline void StartApplication()
{
    static int argc = 1;
    static char name[] = "quillon_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QApplication* const application = new QApplication(argc, argv);
    (void)application;
}

} // namespace quillon::bench
