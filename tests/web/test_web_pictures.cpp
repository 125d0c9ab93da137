// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's pictures against Qt's: every asset read by our own XPM reader equals
// QImage's reading of it pixel for pixel, and the digits equal the desktop's digits.
#include <QDir>
#include <QImage>
#include <QTest>

#include "ui/paint/pictures.h"
#include "web/tools/pictures.h"

using namespace kemuret;

namespace {

// Holds pictures made by the web code against Qt's, and feeds the XPM reader broken files that it
// must reject with an exception. Both comparing tests go through compare(), which brings the two
// sides to one pixel layout, using argb() for the web side. A failed check there returns from
// compare() only, so the calling loop still goes on to its next picture while the test counts as
// failed.
QRgb argb(std::uint32_t rgba)
{
    // The web pixel has red in its top byte and alpha in its lowest, QRgb has alpha on top:
    // 0x112233ff becomes 0xff112233.
    return qRgba(static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xff),
                 static_cast<int>((rgba >> 8) & 0xff), static_cast<int>(rgba & 0xff));
}

void compare(const web::Image& ours, const QImage& qt, const QString& what)
{
    // Must come first: a different size returns here, so the loops below never read outside the Qt
    // image.
    QCOMPARE(QSize(ours.width, ours.height), qt.size());
    // ARGB32 is not premultiplied, so the colours of half-transparent pixels compare directly.
    const QImage q = qt.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            const QRgb mine = argb(ours.rgba[static_cast<std::size_t>(y * ours.width + x)]);
            const QRgb theirs = q.pixel(x, y);
            // A transparent pixel has no colour worth comparing.
            if (qAlpha(mine) == 0 && qAlpha(theirs) == 0)
                continue;
            QVERIFY2(mine == theirs, qPrintable(QStringLiteral("%1 (%2, %3): %4 != %5")
                                                    .arg(what)
                                                    .arg(x)
                                                    .arg(y)
                                                    .arg(mine, 8, 16)
                                                    .arg(theirs, 8, 16)));
        }
}

}  // namespace

class WebPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void everyAssetReadsAsQtReadsIt()
    {
        const QDir assets(QStringLiteral(KEMURET_SOURCE_DIR "/assets"));
        const QStringList files = assets.entryList({QStringLiteral("*.xpm")}, QDir::Files, QDir::Name);
        // Without a lower bound, a wrong or empty folder would pass, as the loop would have
        // nothing to check.
        QVERIFY(files.size() >= 20);
        for (const QString& f : files) {
            const QImage qt(assets.filePath(f));
            QVERIFY2(!qt.isNull(), qPrintable(f));
            compare(web::readXpm(assets.filePath(f).toStdString()), qt, f);
        }
    }

    void digitsAreTheDesktopsDigits()
    {
        // The two numberings differ by one: web::digit(-1) is held against numberPixmap(0), and
        // web::digit(9) against numberPixmap(10).
        for (int k = 0; k <= 10; ++k)
            compare(web::digit(k - 1), ui::numberPixmap(k).toImage(), QString::number(k));
    }

    void badPicturesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("xpm");
        QTest::newRow("colour by name") << QByteArray("\"1 1 1 1\",\". c red\",\".\"");
        // An XPM header gives width, height, colours and characters per pixel, so this one
        // announces two pixels where the row has one.
        QTest::newRow("short row") << QByteArray("\"2 1 1 1\",\". c #000000\",\".\"");
        QTest::newRow("unknown key") << QByteArray("\"1 1 1 1\",\". c #000000\",\"x\"");
        QTest::newRow("missing rows") << QByteArray("\"1 2 1 1\",\". c #000000\",\".\"");
        QTest::newRow("bad header") << QByteArray("\"1 1\",\". c #000000\",\".\"");
    }
    void badPicturesAreRefused()
    {
        QFETCH(QByteArray, xpm);
        const QString path = QDir::temp().filePath(QStringLiteral("kemuret-web-bad.xpm"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("/* XPM */\nstatic const char* bad[] = {\n" + xpm + "};\n");
        // Closing flushes the text to disk before the reader opens the file by its path.
        f.close();
        bool refused = false;
        try {
            web::readXpm(path.toStdString());
        } catch (const std::runtime_error&) {
            refused = true;
        }
        // Removed before the check, since a failing QVERIFY returns at once and would leave the
        // file behind.
        QFile::remove(path);
        QVERIFY(refused);
    }
};

QTEST_MAIN(WebPicturesTest)
#include "test_web_pictures.moc"
