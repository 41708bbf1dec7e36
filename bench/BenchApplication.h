#pragma once

// The application the benchmarks of widgets need.

#include <QApplication>

namespace quillon::bench {

// Offscreen unless QT_QPA_PLATFORM says otherwise. Made before the widgets measured, it goes
// after them at exit.
inline void StartApplication()
{
    static int argc = 1;
    static char name[] = "quillon_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}

} // namespace quillon::bench
