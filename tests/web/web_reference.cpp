// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop game's own drawing of a world, for the browser tests to hold the web page
// against: the real main window on Qt's offscreen platform at 1x, "Neu" chosen, then the
// playing field and the status panel grabbed as Qt paints them.
//
//   kemuret-web-reference WORLDS_DIR OUT_DIR   writes OUT_DIR/field.png and OUT_DIR/status.png
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdio>

#include "ui/game/mainwindow.h"
#include "ui/program/application.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kemuret-web-reference WORLDS_DIR OUT_DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication app(argc, argv);
    kemuret::ui::setUpApplication();
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    // "Neu" looks for game.dat in the current folder, as on the desktop.
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "kemuret-web-reference: no folder %s\n", argv[1]);
        return 1;
    }
    kemuret::ui::MainWindow window;
    window.show();
    QApplication::processEvents();
    auto* menunew = window.findChild<QAction*>(QStringLiteral("menunew"));
    if (!menunew) {
        std::fprintf(stderr, "kemuret-web-reference: no \"Neu\" in the menu\n");
        return 1;
    }
    menunew->trigger();
    QApplication::processEvents();
    QDir().mkpath(out);
    for (const char* name : {"Panel3D2", "Panel3D3"}) {
        auto* panel = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (!panel)
            return 1;
        const QImage img = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString file =
            out + (QLatin1String(name) == QLatin1String("Panel3D2") ? "/field.png" : "/status.png");
        if (!img.save(file)) {
            std::fprintf(stderr, "kemuret-web-reference: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
