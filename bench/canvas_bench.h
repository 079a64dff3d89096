// The main of the benchmarks that draw: fonts need a GUI application, the offscreen platform
// keeps them off any display.
#pragma once

#include <QGuiApplication>

#include "bench/ratio_reporter.h"
#include "render/fonts.h"

namespace kandrel::bench {

inline int RunCanvasBenchmarks(int argc, char** argv, const std::string& baseline,
                               int repetitions = 1) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    RunWithRatios(argc, argv, baseline, repetitions);
    return 0;
}

}  // namespace kandrel::bench
