// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QGuiApplication>
#include <csignal>

#include "ui/application.h"
#include "ui/mainwindow.h"

int main(int argc, char* argv[])
{
    // Past a file-size limit (ulimit -f) a write fails with EFBIG instead of ending the
    // program: the editor then says why its save failed and keeps every change.
    std::signal(SIGXFSZ, SIG_IGN);
    // Pixel art stays crisp: a picture pixel is always a whole square of device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    kemuret::ui::setUpApplication();
    kemuret::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
