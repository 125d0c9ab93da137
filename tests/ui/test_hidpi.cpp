// SPDX-License-Identifier: GPL-3.0-or-later
// HiDPI: at QT_SCALE_FACTOR=2 the main window is twice as large and its pixel art is the 1x
// picture enlarged pixel for pixel, never smoothed. The scale factor is fixed for a process,
// so the 1x grab comes from a second run of this program (`--grab-1x DIR OUT.png`).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "ui/game/mainwindow.h"
#include "ui/widgets/panels.h"
#include "world_rows.h"

using namespace kemuret::ui;

namespace {

// A world with every tile from the file (wall, coin, forest, hero, door, guard, stone).
QByteArray testWorld()
{
    using namespace kemuret;
    WorldCodes w{};
    for (int x = 0; x < 20; ++x) {
        w[static_cast<std::size_t>(x)] = Wall;
        w[static_cast<std::size_t>(280 + x)] = Wall;
    }
    const char* row = "1234567701233217654";
    for (int x = 0; row[x]; ++x)
        w[static_cast<std::size_t>(40 + x)] = static_cast<std::uint8_t>(charCode(row[x]));
    w[150] = Forest;
    w[299 - 40] = Stone;
    return testing::worldFileBytes({w});
}

// The main window with world 1 of DIR/game.dat loaded by "Neu", guards held still.
void loadWorld(MainWindow& window, const QString& dir)
{
    window.tickTimer()->stop();
    window.show();
    QDir::setCurrent(dir);
    window.newGame();
}

QImage grabWindow(MainWindow& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where a child widget (or, given, a part of it) lies in the window, in logical pixels.
QRect rectIn(const QWidget* window, const QWidget* w, QRect part = {})
{
    if (part.isNull())
        part = w->rect();
    return part.translated(w->mapTo(window, QPoint(0, 0)));
}

int grab1x(const QString& dir, const QString& out)
{
    MainWindow window;
    loadWorld(window, dir);
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    return grabWindow(window).save(out, "PNG") ? 0 : 4;
}

}  // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowIsTwiceAsLarge();
    void pixelArtIsEnlargedPixelForPixel_data();
    void pixelArtIsEnlargedPixelForPixel();

private:
    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
    QImage grab1_, grab2_;
};

void TestHiDpi::initTestCase()
{
    QVERIFY(dir_.isValid());
    QFile f(dir_.filePath(QStringLiteral("game.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testWorld());
    f.close();

    const QString out = dir_.filePath(QStringLiteral("grab1x.png"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--grab-1x"), dir_.path(), out});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    grab1_ = QImage(out).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!grab1_.isNull());

    window_ = std::make_unique<MainWindow>();
    loadWorld(*window_, dir_.path());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    grab2_ = grabWindow(*window_);
}

void TestHiDpi::windowIsTwiceAsLarge()
{
    QCOMPARE(window_->devicePixelRatio(), 2.0);
    QCOMPARE(grab2_.size(), grab1_.size() * 2);
    QCOMPARE(grab1_.size(), window_->size());
}

void TestHiDpi::pixelArtIsEnlargedPixelForPixel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("part");      // null: the whole widget
    QTest::addColumn<int>("minColours");  // so that an empty picture cannot pass
    const QRect cells = FieldWidget::cellRect(0).united(FieldWidget::cellRect(kemuret::kCells - 1));
    QTest::newRow("field cells") << "Panel3D2" << cells << 8;
    QTest::newRow("field with its border") << "Panel3D2" << QRect() << 8;
    QTest::newRow("points digit") << "pnum0" << QRect() << 2;
    QTest::newRow("lives digit") << "lnum0" << QRect() << 2;
    QTest::newRow("level digit") << "wnum0" << QRect() << 2;
    QTest::newRow("quit picture") << "Image1" << QRect() << 3;
}

void TestHiDpi::pixelArtIsEnlargedPixelForPixel()
{
    QFETCH(QString, name);
    QFETCH(QRect, part);
    QFETCH(int, minColours);
    const QWidget* w = window_->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    const QRect r = rectIn(window_.get(), w, part);
    const QImage small = grab1_.copy(r);
    const QImage big = grab2_.copy(QRect(r.topLeft() * 2, r.size() * 2));

    QSet<QRgb> colours;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) colours.insert(small.pixel(x, y));
    QVERIFY2(colours.size() >= minColours, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));

    QString firstDiff;
    for (int y = 0; y < big.height() && firstDiff.isEmpty(); ++y)
        for (int x = 0; x < big.width() && firstDiff.isEmpty(); ++x)
            if (big.pixel(x, y) != small.pixel(x / 2, y / 2))
                firstDiff = QStringLiteral("2x pixel (%1, %2) is #%3, the 1x pixel is #%4")
                                .arg(x)
                                .arg(y)
                                .arg(big.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                                .arg(small.pixel(x / 2, y / 2) & 0xffffff, 6, 16, QLatin1Char('0'));
    QVERIFY2(firstDiff.isEmpty(), qPrintable(firstDiff));
}

int main(int argc, char* argv[])
{
    // Pixel art stays crisp: a picture pixel is always a whole square of device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    if (argc == 4 && qstrcmp(argv[1], "--grab-1x") == 0) {
        qputenv("QT_SCALE_FACTOR", "1");
        QApplication app(argc, argv);
        return grab1x(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
