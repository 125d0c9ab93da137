// SPDX-License-Identifier: GPL-3.0-or-later
// The pause: P or the Pause key stop the guards and the hero for as long as it lasts,
// the field says so without a cell, value or digit changing, and what ends it.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ui/editor/testplaywindow.h"
#include "ui/game/gameview.h"
#include "ui/game/mainwindow.h"
#include "ui/widgets/panels.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;

namespace {

// The hero free to walk right, one guard far away walking its round.
const QStringList kGuardWorld{"4   2 5", "", "", "", "", "", "", "          6"};

// Everything the player can see or the game holds.
struct Seen {
    PlayState state;
    std::array<Picture, kCells> cells{};
    std::vector<int> digits;
    int world = 0, lives = 0, points = 0;
    bool operator==(const Seen&) const = default;
};

Seen seen(GameView& view)
{
    Seen s;
    s.state = view.game().snapshot();
    for (int i = 0; i < kCells; ++i) s.cells[static_cast<std::size_t>(i)] = view.field()->cell(i);
    for (auto [field, count] :
         {std::pair{StatusField::Points, 5}, {StatusField::Lives, 2}, {StatusField::World, 2}})
        for (int c = 0; c < count; ++c) s.digits.push_back(view.statusPanel()->digit(field, c));
    s.world = view.game().world();
    s.lives = view.game().lives();
    s.points = view.game().points();
    return s;
}

GuardState guard(GameView& view)
{
    return view.game().guard(0);
}

bool sameGuard(GuardState a, GuardState b)
{
    return a.x == b.x && a.y == b.y && a.heading == b.heading;
}

}  // namespace

class PauseTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        path = kemuret::testing::writeWorlds(dir.filePath(QStringLiteral("wache.gam")),
                                             {kGuardWorld, kGuardWorld});
        window = new MainWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::setActiveWindow(window);
        window->playWorld(path, 1);
        QVERIFY(window->game().hasHero());
        QCOMPARE(window->game().guardCount(), 1);
    }
    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    void keyStopsAndRestartsEverything_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("P") << int(Qt::Key_P);
        QTest::newRow("Pause") << int(Qt::Key_Pause);
    }
    void keyStopsAndRestartsEverything()
    {
        QFETCH(int, key);
        GameView& view = *window->view();
        // The guard walks before the pause...
        const GuardState start = guard(view);
        QTRY_VERIFY(!sameGuard(guard(view), start));

        QTest::keyClick(window->field(), Qt::Key(key));
        QVERIFY(view.paused());
        QVERIFY(view.pauseSign()->isVisible());
        QCOMPARE(view.pauseSign()->text(), QString::fromUtf8("Pause – P spielt weiter"));
        QVERIFY(view.field()->geometry().contains(view.pauseSign()->geometry()));
        const Seen before = seen(view);
        const GuardState pausedAt = guard(view);
        // ...not during it, steps included, for 15 ticks.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(window->field(), Qt::Key_Right);
            QTest::qWait(5 * kTickMilliseconds);
        }
        QVERIFY(seen(view) == before);
        QVERIFY(view.pauseSign()->isVisible());

        // The same key ends it: the guard walks on and the hero steps again.
        QTest::keyClick(window->field(), Qt::Key(key));
        QVERIFY(!view.paused());
        QVERIFY(!view.pauseSign()->isVisible());
        QTRY_VERIFY(!sameGuard(guard(view), pausedAt));
        const int x = view.game().hero().x;
        QTest::keyClick(window->field(), Qt::Key_Right);
        QCOMPARE(view.game().hero().x, x + 1);
    }

    // What ends a pause: "Neu", "Level neuladen" and any world loaded.
    void endedBy_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Neu (F1)") << 0;
        QTest::newRow("Level neuladen") << 1;
        QTest::newRow("a world loaded") << 2;
    }
    void endedBy()
    {
        QFETCH(int, command);
        kemuret::testing::writeWorlds(dir.filePath(QStringLiteral("game.dat")), {kGuardWorld});
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        window->view()->setPaused(true);
        switch (command) {
            case 0: QTest::keyClick(window->field(), Qt::Key_F1); break;
            case 1: window->findChild<QAction*>(QStringLiteral("menureload"))->trigger(); break;
            case 2: window->playWorld(path, 2); break;
        }
        QDir::setCurrent(cwd);
        QVERIFY(!window->view()->paused());
        QVERIFY(!window->view()->pauseSign()->isVisible());
        QVERIFY(window->game().hasHero());
    }

    // Test-play has a pause of its own; the game behind it is not touched.
    void testPlayPausesItsOwnGame()
    {
        auto* test =
            new TestPlayWindow({kemuret::encodeWorld(kemuret::testing::world(kGuardWorld))}, 1, nullptr);
        test->show();
        QVERIFY(QTest::qWaitForWindowExposed(test));
        QApplication::setActiveWindow(test);
        GameView* view = test->findChild<GameView*>();
        QVERIFY(view);
        QVERIFY(view->game().hasHero());
        QTest::keyClick(test->field(), Qt::Key_P);
        QVERIFY(view->paused());
        QVERIFY(!window->view()->paused());
        const Seen before = seen(*view);
        QTest::qWait(10 * kTickMilliseconds);
        QVERIFY(seen(*view) == before);
        QTest::keyClick(test->field(), Qt::Key_P);
        QTRY_VERIFY(!(seen(*view) == before));
        test->close();
    }

private:
    QTemporaryDir dir;
    QString path;
    MainWindow* window = nullptr;
};

QTEST_MAIN(PauseTest)
#include "test_pause.moc"
