// SPDX-License-Identifier: GPL-3.0-or-later
// The field's grid through Qt's painter: cells set before it is shown, in a batch and
// outside one all reach the screen, and only the cells that changed are painted again.
#include <QPaintEvent>
#include <QTest>

#include "ui/paint/pictures.h"
#include "ui/paint/tilegrid.h"

using namespace kemuret;
using namespace kemuret::ui;

namespace {

// Counts what it is asked to paint.
class CountingGrid : public TileGrid {
public:
    CountingGrid() : TileGrid(1, nullptr) { setFixedSize(2 + kColumns * 20, 2 + kRows * 20); }
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        painted += e->region();
        TileGrid::paintEvent(e);
    }
};

QImage cellImage(const TileGrid& g, int index)
{
    const QImage all = const_cast<TileGrid&>(g).grab().toImage().convertToFormat(QImage::Format_RGB32);
    return all.copy(g.cellRect(index));
}

QImage pictureImage(Picture p)
{
    return picture(p).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestTileGrid : public QObject {
    Q_OBJECT

private slots:
    void cellsReachTheScreenHoweverTheyAreSet()
    {
        CountingGrid g;
        // Off X11 this keeps Qt's painting: the request must not lose any cell.
        g.drawOnServer();
        g.setCell(0, block(Wall));  // before the grid is ever shown
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(!g.testAttribute(Qt::WA_PaintOnScreen));
        QCOMPARE(cellImage(g, 0), pictureImage(block(Wall)));

        // In a batch: painted when the last batch closes, and only the changed cells.
        g.painted = QRegion();
        {
            TileGrid::Batch outer(g);
            {
                TileGrid::Batch inner(g);
                g.setCell(21, heroPicture(Left));
            }
            QVERIFY(g.painted.isEmpty());
            g.setCell(299, block(Coin));
        }
        QCOMPARE(g.painted, QRegion(g.cellRect(21)) + g.cellRect(299));
        QCOMPARE(cellImage(g, 21), pictureImage(heroPicture(Left)));
        QCOMPARE(cellImage(g, 299), pictureImage(block(Coin)));

        // Outside a batch: once control is back in the event loop, a run of cells at once.
        g.painted = QRegion();
        g.setCell(40, block(Stone));
        g.setCell(41, block(Stone));
        g.setCell(41, block(Door));
        QVERIFY(g.painted.isEmpty());
        QTRY_VERIFY(!g.painted.isEmpty());
        QCOMPARE(g.painted, QRegion(g.cellRect(40).united(g.cellRect(41))));
        QCOMPARE(cellImage(g, 41), pictureImage(block(Door)));

        // The same picture again is no change.
        g.painted = QRegion();
        {
            TileGrid::Batch batch(g);
            g.setCell(40, block(Stone));
        }
        QVERIFY(g.painted.isEmpty());
    }
};

QTEST_MAIN(TestTileGrid)
#include "test_tilegrid.moc"
