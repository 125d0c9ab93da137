// SPDX-License-Identifier: GPL-3.0-or-later
// The game's field as the X server shows it: its cells are copied there from pictures kept on
// the server, so what the player sees must be exactly what Qt paints for the same cells, while
// guards walk, after the window is uncovered, and at any scale.
#include <xcb/xcb.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "bench/guard_field.h"
#include "ui/game/mainwindow.h"
#include "ui/program/application.h"
#include "ui/widgets/panels.h"

using namespace kemuret;
using namespace kemuret::ui;

namespace {

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window's pixels as the server has them, after everything Qt sent so far: a reply on
// Qt's own connection comes after the server has carried out its earlier requests.
QImage serverPixels(QWidget* w)
{
    xcb_connection_t* c = qtConnection();
    const QSize size = w->size() * w->devicePixelRatio();
    const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(w->winId()),
                                      0, 0, static_cast<std::uint16_t>(size.width()),
                                      static_cast<std::uint16_t>(size.height()), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->depth != 24)
        return {};
    const QImage view(xcb_get_image_data(reply.get()), size.width(), size.height(), size.width() * 4,
                      QImage::Format_RGB32);
    return view.copy();
}

// What Qt paints for the widget's cells, in device pixels.
QImage qtPixels(QWidget* w)
{
    QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1);
    return img;
}

}  // namespace

class TestX11Field : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        setUpApplication();
        QVERIFY(dir.isValid());
        QFile f(dir.filePath(QStringLiteral("game.dat")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(QByteArray::fromStdString(encodeWorlds({bench::guardField()}))) > 0);
        f.close();
        QVERIFY(QDir::setCurrent(dir.path()));
    }

    void theServerShowsWhatQtPaintsWhileGuardsWalk()
    {
        MainWindow window;
        // The server answers for pixels on the screen only; at 2x the window's own place
        // would leave part of the field outside.
        window.move(0, 0);
        window.show();
        window.newGame();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FieldWidget* field = window.field();
        QVERIFY2(field->testAttribute(Qt::WA_PaintOnScreen), "the field is not drawn on the server");
        QTest::qWait(300);
        const QImage start = serverPixels(field);
        QVERIFY(!start.isNull());
        QCOMPARE(start, qtPixels(field));

        // Two seconds of ticks: cells change all over the field.
        QTest::qWait(2000);
        window.tickTimer()->stop();
        QCoreApplication::processEvents();
        const QImage walked = serverPixels(field);
        QVERIFY2(walked != start, "the guards did not walk");
        QCOMPARE(walked, qtPixels(field));

        // Uncovered: the server clears the window and asks for all of it again.
        xcb_clear_area(qtConnection(), 1, static_cast<xcb_window_t>(field->winId()), 0, 0, 0, 0);
        xcb_flush(qtConnection());
        QTRY_COMPARE(serverPixels(field), walked);
    }
};

QTEST_MAIN(TestX11Field)
#include "test_x11_field.moc"
