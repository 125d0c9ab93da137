#include <QApplication>
#include <QGuiApplication>

#include "ui/application.h"
#include "ui/mainwindow.h"

int main(int argc, char* argv[])
{
    // Pixel art stays crisp: a picture pixel is always a whole square of device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    kemuret::ui::setUpApplication();
    kemuret::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
