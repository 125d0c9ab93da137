// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/game/mainwindow.h"
#include "ui/program/application.h"

int main(int argc, char* argv[])
{
    // The command line before Qt: --help and --version need no display, and the zoom must
    // be set before the first screen is looked at.
    const kemuret::ui::CommandLine commandLine =
        kemuret::ui::parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    using Action = kemuret::ui::CommandLine::Action;
    switch (commandLine.action) {
        case Action::Help:
            std::fputs(kemuret::ui::helpText().c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case Action::Version:
            std::fputs(kemuret::ui::versionText(KEMURET_VERSION).c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case Action::Error: std::fputs(commandLine.error.c_str(), stderr); return kemuret::ui::kUsageExitCode;
        case Action::Play: break;
    }
    kemuret::ui::applyZoom(commandLine.zoom);

    // Past a file-size limit (ulimit -f) a write fails with EFBIG instead of ending the
    // program: the editor then says why its save failed and keeps every change.
    std::signal(SIGXFSZ, SIG_IGN);
    // Pixel art stays crisp: a picture pixel is always a whole square of device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Qt reads its own options, but none after "--": those are the FILE's.
    int qtArgc = std::min(argc, commandLine.argumentsForQt);
    QApplication app(qtArgc, argv);
    kemuret::ui::setUpApplication();
    kemuret::ui::MainWindow window;
    window.show();
    if (commandLine.file)
        kemuret::ui::playOnStart(window, *commandLine.file);
    return QApplication::exec();
}
