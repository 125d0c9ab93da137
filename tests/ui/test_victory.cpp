// SPDX-License-Identifier: GPL-3.0-or-later
// The victory window: its content, and that winning shows it without stopping the game.
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/game/mainwindow.h"
#include "ui/paint/pictures.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/twips.h"
#include "ui/windows/victorywindow.h"
#include "world_rows.h"

using namespace kemuret::ui;

namespace {

// deleteLater() only posts an event, and a test function that never returns to the event loop
// would still see the closed window. This delivers the pending deletions for all objects at once,
// so the QPointer and findChildren checks that follow are meaningful.
void drainDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A one-world file: the hero, a coin and the door side by side, a guard with room to walk.
QString writeOneWorld(const QTemporaryDir& dir)
{
    // The braces zero every cell, and zero is an empty one; only the four cells set below hold
    // anything.
    kemuret::WorldCodes cells{};
    cells[0] = kemuret::Hero;
    cells[1] = kemuret::Coin;
    cells[2] = kemuret::Door;
    // Row 7, column 10, or index 150, far from the hero in row 0.
    cells[7 * 20 + 10] = kemuret::Guard;
    const QString path = dir.filePath(QStringLiteral("sieg.gam"));
    QFile f(path);
    // An empty path tells the caller that the file could not be written; the test checks for it
    // before playing.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(kemuret::testing::worldFileBytes({cells}));
    return path;
}

}  // namespace

// The first three tests open a VictoryWindow alone and close it by the button, the close box or a
// key; each time it must delete itself. The last two let a MainWindow own it and check when it
// appears and that there is never a second one.
class TestVictory : public QObject {
    Q_OBJECT
private slots:
    void window();
    void closeBoxReleasesIt();
    void returnOnOkClosesIt_data();
    void returnOnOkClosesIt();
    void winningShowsItWhileTheGameGoesOn();
    void secondWinLeavesOneWindow();
};

void TestVictory::window()
{
    // On the heap because the window deletes itself once closed; a local object would be destroyed
    // twice.
    QPointer<VictoryWindow> w = new VictoryWindow;
    w->show();
    QCOMPARE(w->windowTitle(), QStringLiteral("Super"));
    QCOMPARE(w->size(), QSize(143, 127));
    // Equal minimum and maximum sizes mean that the user cannot resize it.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->geometry().topLeft(), QPoint(254, 247));
    const Qt::WindowFlags f = w->windowFlags();
    QVERIFY(f.testFlag(Qt::WindowTitleHint) && f.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(f.testFlag(Qt::WindowSystemMenuHint));
    // No icon of its own, not even the pyramid of the main window it belongs to.
    QVERIFY(w->windowIcon().isNull());
    QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->palette().color(QPalette::Window), QColor(0, 0, 0));
    QVERIFY(w->autoFillBackground());

    auto* face = w->findChild<PictureBox*>(QStringLiteral("Image2"));
    QVERIFY(face);
    // Twips become pixels at 15 to one, so 585 by 960 gives 39 by 64, exactly the size of the
    // picture.
    QCOMPARE(face->geometry(), twRect(780, 120, 585, 960));
    QCOMPARE(face->pixmap().size(), QSize(39, 64));
    QCOMPARE(face->pixmap().toImage(), assetPixmap(QStringLiteral("victory_face.xpm")).toImage());

    auto* text = w->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(text);
    QCOMPARE(text->text().toUtf8(), QByteArray("Du hast es geschafft!"));
    QCOMPARE(text->geometry(), twRect(0, 1200, 2175, 255));
    // The alignment also carries vertical flags; the mask leaves just the horizontal part to
    // compare.
    QCOMPARE(text->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    // An unfilled label lets the window's black show behind the white text.
    QVERIFY(!text->autoFillBackground());
    const QFontMetrics fm(text->font());
    QVERIFY(fm.horizontalAdvance(text->text()) <= text->width() && fm.height() <= text->height());

    for (QWidget* c :
         {static_cast<QWidget*>(face), static_cast<QWidget*>(text), static_cast<QWidget*>(w->okButton())}) {
        QCOMPARE(c->font().pixelSize(), 11);
        QVERIFY(c->font().bold());
    }
    QCOMPARE(w->okButton()->text(), QStringLiteral("O.K."));
    QCOMPARE(w->okButton()->geometry(), twRect(480, 1560, 1335, 255));
    // With the button as the sole widget that takes focus, the keyboard has one place to go.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c != w->okButton())
            QCOMPARE(c->focusPolicy(), Qt::NoFocus);
    }
    QVERIFY(w->okButton()->focusPolicy() & Qt::TabFocus);

    w->okButton()->click();
    drainDeletes();
    QVERIFY(w.isNull());
}

void TestVictory::closeBoxReleasesIt()
{
    QPointer<VictoryWindow> w = new VictoryWindow;
    w->show();
    QVERIFY(w->close());
    drainDeletes();
    QVERIFY(w.isNull());
}

// Qt reports the main Return key and the keypad's Enter as different keys, so the test runs once
// for each row.
void TestVictory::returnOnOkClosesIt_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestVictory::returnOnOkClosesIt()
{
    QFETCH(int, key);
    QPointer<VictoryWindow> w = new VictoryWindow;
    w->show();
    // The application has a focus widget only while one of its windows is active, so the focus
    // check has to wait for that.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->okButton());
    QTest::keyClick(w->okButton(), Qt::Key(key));
    drainDeletes();
    QVERIFY(w.isNull());
}

void TestVictory::winningShowsItWhileTheGameGoesOn()
{
    QTemporaryDir dir;
    const QString path = writeOneWorld(dir);
    QVERIFY(!path.isEmpty());
    MainWindow main;
    main.show();
    main.playWorld(path, 1);
    // Rules out a window left from the start, so the one found later comes from the win.
    QVERIFY(main.findChildren<VictoryWindow*>().isEmpty());
    main.view()->run([](kemuret::Game& g) { return g.step(kemuret::Right); });  // the coin: the door opens
    main.view()->run(
        [](kemuret::Game& g) { return g.step(kemuret::Right); });  // through the door, past the last world
    // Looked up without a turn of the event loop: the window must be open as soon as run()
    // returns. One that blocked in a loop of its own would keep run() from returning.
    auto* w = main.findChild<VictoryWindow*>();
    QVERIFY(w && w->isVisible());
    QCOMPARE(main.game().world(), 1);
    QCOMPARE(main.game().lives(), 5);
    QCOMPARE(main.game().points(), 0);
    // Two steps had taken the hero to column 2; column 0 again, with 5 lives and no points, shows
    // that the game has started over.
    QCOMPARE(main.game().hero().x, 0);

    // Nothing waits for the window: the guard goes on walking.
    QVERIFY(main.tickTimer()->isActive());
    const int x = main.game().guard(0).x, y = main.game().guard(0).y;
    // Polling runs the event loop and thus the tick timer; a change in either coordinate counts,
    // since the guard may walk in any direction.
    QTRY_VERIFY(main.game().guard(0).x != x || main.game().guard(0).y != y);
}

void TestVictory::secondWinLeavesOneWindow()
{
    MainWindow main;
    main.show();
    main.showVictory();
    auto* first = main.findChild<VictoryWindow*>();
    QVERIFY(first);
    main.showVictory();
    QCOMPARE(main.findChildren<VictoryWindow*>().size(), 1);
    QCOMPARE(main.findChild<VictoryWindow*>(), first);
    QVERIFY(first->isVisible());

    first->okButton()->click();
    // Until the deletion is delivered, the closed window would still be found among the children.
    drainDeletes();
    QVERIFY(main.findChildren<VictoryWindow*>().isEmpty());
    // After the first window is gone, the main window must make a new one and not reach for the
    // deleted one.
    main.showVictory();
    QCOMPARE(main.findChildren<VictoryWindow*>().size(), 1);
}

QTEST_MAIN(TestVictory)
#include "test_victory.moc"
