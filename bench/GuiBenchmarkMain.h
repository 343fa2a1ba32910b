// The main of a benchmark program that builds widgets: an offscreen Qt
// application around Google Benchmark's own run, in a private home so that
// the program's settings file of the user who runs it is left alone.
#pragma once

#include "foundation/modStartup.h"
#include "platform/ui/MsgBox.h"
#include "platform/win32/Registry.h"
#include "shell/modMain.h"

#include "common/PrivateHome.h"

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <functional>

inline int runGuiBenchmarks(int argc, char **argv, const std::function<void()> &atEnd = {})
{
    const PrivateHome home(QStringLiteral("zel-bench-home"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANG", "ja_JP.UTF-8");
    QApplication app(argc, argv);
    ui::installMsgBox();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}

// The program's own start-up, on the program folder the build makes, so that
// the main window's first activation finds its folders.
inline void startProgram()
{
    modMain::InstallProjectServices();
    const QString programFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/");
    win32::setHivePath(win32::HKEY_LOCAL_MACHINE, programFolder + QStringLiteral("machine.reg"));
    modStartup::Start(programFolder);
}
