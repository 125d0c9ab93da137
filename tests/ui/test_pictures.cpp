// SPDX-License-Identifier: GPL-3.0-or-later
// The picture stores: sizes, shared artwork and the seven-segment digits.
#include <QImage>
#include <QTest>

#include "ui/paint/pictures.h"

using namespace kemuret;
using namespace kemuret::ui;

// Checks the pixmap stores by size, by comparing pictures with one another and pixel by pixel.
// Contents are compared as QImage, since a QPixmap offers neither comparison nor access to its
// pixels. The tests share no state and can run in any order; the digit test takes its rows from
// the _data function before it.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void everyPictureHasItsSize()
    {
        for (int id = 0; id < kPictureCount; ++id) {
            const QPixmap& p = picture(static_cast<Picture>(id));
            // Checked before the size so that a missing picture is reported with its id.
            QVERIFY2(!p.isNull(), qPrintable(QString::number(id)));
            QCOMPARE(p.size(), QSize(20, 20));
        }
        // Number 0 is the blank display and k shows the digit k - 1, so 10 is the "9".
        for (int k = 0; k <= 10; ++k) QCOMPARE(numberPixmap(k).size(), QSize(6, 11));
        QCOMPARE(computerPixmap().size(), QSize(30, 26));
        QCOMPARE(assetPixmap(QStringLiteral("pyramid_icon.xpm")).size(), QSize(32, 32));
        QVERIFY(!gameIcon().isNull());
    }

    void heroAndSoldierTilesAreTheirFrontViews()
    {
        QCOMPARE(blockPixmap(Hero).toImage(), playerPixmap(Down).toImage());
        QCOMPARE(blockPixmap(Guard).toImage(), waechterPixmap(Down).toImage());
        // The front view must also differ from the back view, or one picture used for both would
        // pass the two checks above.
        QVERIFY(blockPixmap(Hero).toImage() != playerPixmap(Up).toImage());
        QVERIFY(blockPixmap(Door).toImage() != doorPixmap().toImage());
    }

    void emptyFieldIsPlainBlack()
    {
        const QImage img = blockPixmap(Empty).toImage();
        // The comparison includes alpha, so a transparent pixel would fail as well.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) QCOMPARE(img.pixelColor(x, y), QColor(Qt::black));
    }

    // Which pixels are lit, as rows of '#' (lit), '.' (unlit segment) and ' ' (black).
    void digitsFollowTheSegmentRule_data()
    {
        // The picture's number, one more than the digit in the row's name. In the 11 rows of text,
        // 0, 5 and 10 are the horizontal segments, 1 to 4 the upper sides and 6 to 9 the lower
        // ones. The "2" thus lights top, upper right, middle, lower left and bottom.
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("blank") << 0 << QStringList{" .... ", ".    .", ".    .", ".    .", ".    .", " .... ",
                                                   ".    .", ".    .", ".    .", ".    .", " .... "};
        QTest::newRow("8") << 9 << QStringList{" #### ", "#    #", "#    #", "#    #", "#    #", " #### ",
                                               "#    #", "#    #", "#    #", "#    #", " #### "};
        QTest::newRow("1") << 2 << QStringList{" .... ", ".    #", ".    #", ".    #", ".    #", " .... ",
                                               ".    #", ".    #", ".    #", ".    #", " .... "};
        QTest::newRow("7") << 8 << QStringList{" #### ", ".    #", ".    #", ".    #", ".    #", " .... ",
                                               ".    #", ".    #", ".    #", ".    #", " .... "};
        QTest::newRow("2") << 3 << QStringList{" #### ", ".    #", ".    #", ".    #", ".    #", " #### ",
                                               "#    .", "#    .", "#    .", "#    .", " #### "};
    }
    void digitsFollowTheSegmentRule()
    {
        QFETCH(int, number);
        QFETCH(QStringList, rows);
        const QImage img = numberPixmap(number).toImage();
        for (int y = 0; y < 11; ++y) {
            QString got;
            for (int x = 0; x < 6; ++x) {
                const QColor c = img.pixelColor(x, y);
                // Full green is lit and black is background; whatever else turns up becomes '.',
                // so the check below has to prove that it is the dim green of an unlit segment.
                got += c == QColor(0, 255, 0)   ? QLatin1Char('#')
                       : c == QColor(Qt::black) ? QLatin1Char(' ')
                                                : QLatin1Char('.');
                if (got.back() == QLatin1Char('.'))
                    QCOMPARE(c.green() > 90 && c.green() < 140 && c.red() == 0, true);
            }
            // Compared as text, so a failure prints the whole row of pixels.
            QCOMPARE(got, rows[y]);
        }
    }
};

// Pixmaps need a running application object, which this macro creates before the tests start.
QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
