// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window opens: beside its parent where there is room, wholly on the screen always.
#include <QTest>

#include "ui/windows/placement.h"

using namespace kemuret::ui;

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void besideTheParent_data()
    {
        QTest::addColumn<QRect>("parent");
        QTest::addColumn<QRect>("expected");
        // A 150 x 80 window on a 1000 x 800 screen, 8 pixels from its parent.
        QTest::newRow("room on the right") << QRect(100, 100, 200, 100) << QRect(308, 100, 150, 80);
        QTest::newRow("parent at the right edge") << QRect(800, 100, 200, 100) << QRect(642, 100, 150, 80);
        QTest::newRow("parent as wide as the screen") << QRect(0, 100, 1000, 100) << QRect(0, 208, 150, 80);
        QTest::newRow("wide parent at the bottom") << QRect(0, 650, 1000, 150) << QRect(0, 562, 150, 80);
        QTest::newRow("parent above the top edge") << QRect(100, -50, 200, 100) << QRect(308, 0, 150, 80);
        QTest::newRow("parent low on the right edge")
            << QRect(850, 760, 150, 100) << QRect(692, 720, 150, 80);
        // Nowhere beside it: over it, on the screen.
        QTest::newRow("parent filling the screen") << QRect(0, 0, 1000, 800) << QRect(850, 0, 150, 80);
    }
    void besideTheParent()
    {
        QFETCH(QRect, parent);
        QFETCH(QRect, expected);
        const QRect area(0, 0, 1000, 800);
        QCOMPARE(besideRect(QSize(150, 80), parent, area, 8), expected);
    }

    void keptOnTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("inside") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
        QTest::newRow("past the right and bottom") << QRect(900, 700, 300, 200) << QRect(700, 600, 300, 200);
        QTest::newRow("caption above the top") << QRect(-40, -25, 300, 200) << QRect(0, 0, 300, 200);
        // Larger than the screen: the caption stays on it.
        QTest::newRow("larger than the screen") << QRect(500, 300, 1200, 900) << QRect(0, 0, 1200, 900);
    }
    void keptOnTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        QCOMPARE(keptInside(frame, QRect(0, 0, 1000, 800)), expected);
    }

    // A screen that does not start at the origin: a second one to the right of the first.
    void onASecondScreen()
    {
        const QRect second(1920, 0, 1280, 1024);
        QCOMPARE(keptInside(QRect(3100, 900, 300, 200), second), QRect(2900, 824, 300, 200));
        QCOMPARE(besideRect(QSize(300, 200), QRect(1900, 100, 400, 300), second, 8),
                 QRect(2308, 100, 300, 200));
    }
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
