// SPDX-License-Identifier: GPL-3.0-or-later
// The two windows the CPU benchmark compares (bench/cpu.sh):
//   kemuret-cpu-window game   the game's main window playing a world of 41 walking guards
//   kemuret-cpu-window bare   a plain Qt window of the same size with an idle 100 ms timer
//   kemuret-cpu-window floor  the same window repainting one 20 x 20 cell every 100 ms: the
//                             least any change on screen costs (for finding where time goes)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "guard_field.h"
#include "ui/game/mainwindow.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    const bool game = std::strcmp(mode, "game") == 0, floor = std::strcmp(mode, "floor") == 0;
    if (!game && !floor && std::strcmp(mode, "bare") != 0) {
        std::fprintf(stderr, "Aufruf: kemuret-cpu-window game|bare|floor\n");
        return 2;
    }
    QTemporaryDir dir;
    kemuret::ui::MainWindow window;
    const QSize size = window.frameGeometry().size();
    if (game) {
        QFile f(dir.filePath(QStringLiteral("game.dat")));
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(QByteArray::fromStdString(kemuret::encodeWorlds({kemuret::bench::guardField()}))) < 0)
            return 1;
        f.close();
        QDir::setCurrent(dir.path());
        window.show();
        window.newGame();  // as "Neu" does: game.dat of the current folder
        return QApplication::exec();
    }
    // The bare window: nothing but a window of that size and a timer that does nothing.
    window.tickTimer()->stop();
    QWidget bare;
    bare.setWindowTitle(QStringLiteral("bare"));
    bare.resize(window.size());
    bare.move(window.x() + size.width() + 20, window.y());
    QTimer idle;
    idle.setInterval(100);
    QObject::connect(&idle, &QTimer::timeout, [&] {
        if (floor)
            bare.repaint(0, 0, 20, 20);
    });
    idle.start();
    bare.show();
    return QApplication::exec();
}
