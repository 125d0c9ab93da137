#include <QApplication>
#include <QGuiApplication>

#include "ui/mainwindow.h"
#include "ui/pictures.h"

int main(int argc, char* argv[])
{
    // Pixel art stays crisp: a picture pixel is always a whole square of device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kemuret"));
    QApplication::setApplicationDisplayName(QStringLiteral("Der Tempel des Kemuret"));
    QApplication::setWindowIcon(kemuret::ui::gameIcon());
    // Lets Wayland docks match the window to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kemuret.Kemuret"));
    kemuret::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
