// SPDX-License-Identifier: GPL-3.0-or-later
// "Lösbar?" and the guards' patrols in the editor: the search runs beside the event loop, can
// be cancelled, and offers only a win that still fits the world shown.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../game/drawn_worlds.h"
#include "game/rules/recording.h"
#include "game/solver/solver.h"
#include "ui/editor/editorfield.h"
#include "ui/editor/editorwindow.h"
#include "ui/editor/patroloverlay.h"
#include "ui/editor/solvewindow.h"
#include "ui/editor/testplaywindow.h"

using namespace kemuret;
using namespace kemuret::ui;

namespace {

WorldCodes codesOf(const std::string& line)
{
    return decodeWorld(line);
}

// Searches the whole object tree below the widget, not just its direct children, and takes the
// first action whose text matches exactly. A mnemonic ampersand or trailing dots in the menu text
// would make it miss. It gives null when nothing matches, so callers verify the pointer before
// triggering it.
QAction* action(QWidget* w, const QString& text)
{
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

}  // namespace

// The first five tests drive a SolveWindow by itself through its two callbacks: one receives the
// recording to show, the other answers whether the world is still the one searched. The last two
// go through an EditorWindow and its menu actions. A started search ends only while the event loop
// runs, so each test that starts one polls running() with QTRY_VERIFY before it reads the verdict
// or the result.
class TestSolveWindow : public QObject {
    Q_OBJECT
private slots:
    void aWinIsOfferedAndHandedOver();
    void itsWinsForgivenessIsShown();
    void cancelStopsTheSearchWhileTheWindowStaysAlive();
    void aChangedWorldGetsNoWin();
    void noWinSaysWhy();
    void editorRunsItOnTheWorldShown();
    void patrolsShowTheGuardsWay();
};

void TestSolveWindow::aWinIsOfferedAndHandedOver()
{
    // Declared before the window because the callback writes to it by reference; locals are
    // destroyed in reverse order, so it outlives the window.
    std::string shown;
    SolveWindow w(
        nullptr, [&](const std::string& r) { shown = r; }, [](int, const WorldCodes&) { return true; });
    const std::string line = kemuret::testing::trivialWorld();
    w.start(0, codesOf(line));
    w.show();
    QTRY_VERIFY(!w.running());
    QVERIFY2(
        w.verdictLabel()->text().startsWith(QStringLiteral("Lösbar: gewonnen nach 3 Ticks mit 2 Schritten")),
        qPrintable(w.verdictLabel()->text()));
    QVERIFY(w.showButton()->isEnabled());
    QVERIFY(!w.cancelButton()->isEnabled());
    QTest::mouseClick(w.showButton(), Qt::LeftButton);
    // Three dots are three ticks of waiting and each R is a step right, which is where the
    // verdict's "3 Ticks" and "2 Schritten" come from.
    QCOMPARE(QString::fromStdString(shown), QStringLiteral("...RR"));
    // Replaying the handed-over string against the original line shows that it really wins,
    // independent of what the window claims. The casts to int let a mismatch be printed as
    // numbers.
    QCOMPARE(static_cast<int>(replayWorld(line, shown).result), static_cast<int>(ReplayResult::WonExactly));
}

// Recomputes the forgiveness from the window's own recording and expects the same three
// percentages in the verdict, so no figure is fixed here and a change to the solver's counting
// need not touch this test.
void TestSolveWindow::itsWinsForgivenessIsShown()
{
    SolveWindow w(
        nullptr, [](const std::string&) {}, [](int, const WorldCodes&) { return true; });
    const std::string line = kemuret::testing::drawn({"########", "#@....$D"});
    w.start(0, codesOf(line));
    QTRY_VERIFY(!w.running());
    // The same figures as the report's for that win.
    const solver::Forgiveness f = solver::forgiveness(line, w.result().recording, {});
    // Without a single slip the percentages would have nothing to count, and the comparison below
    // would prove little.
    QVERIFY(f.slips() > 0);
    // The three-argument arg() fills all places in one pass, so a percent sign inside one figure
    // cannot be taken for a place of the next.
    const QString expected = QStringLiteral(
                                 "Ein Schritt einen Tick später gewinnt noch in %1 der Fälle, einen Tick "
                                 "früher in %2; nach %3 dieser Ausrutscher ist die Welt noch zu gewinnen.")
                                 .arg(QString::fromStdString(solver::percent(f.lateWins, f.late)),
                                      QString::fromStdString(solver::percent(f.earlyWins, f.early)),
                                      QString::fromStdString(solver::percent(f.saved(), f.slips())));
    QVERIFY2(w.verdictLabel()->text().contains(expected), qPrintable(w.verdictLabel()->text()));
}

// Needs a search long enough to report progress and still be running when the button is clicked; a
// world that is decided quickly would fail at the running() check. Cancelling must give a verdict
// of its own, "Unentschieden", and not claim that the world has no win.
void TestSolveWindow::cancelStopsTheSearchWhileTheWindowStaysAlive()
{
    SolveWindow w(
        nullptr, [](const std::string&) {}, [](int, const WorldCodes&) { return true; });
    solver::Options fewest;
    fewest.goal = solver::Goal::Fewest;
    w.start(0, codesOf(kemuret::testing::sealedCoinRoom()), fewest);
    w.show();
    // Progress arrives through the event loop while the search goes on.
    QTRY_VERIFY_WITH_TIMEOUT(w.progressBar()->value() > 0, 10000);
    QVERIFY(w.running());
    QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!w.running());
    QVERIFY2(w.verdictLabel()->text().contains(QStringLiteral("Unentschieden: Die Suche wurde abgebrochen.")),
             qPrintable(w.verdictLabel()->text()));
    QVERIFY(!w.showButton()->isEnabled());
}

// The second callback reads the flag by reference. The win is offered while it says true; after it
// flips, editorChanged() must withdraw the offer and mark the verdict as out of date, without a
// new search.
void TestSolveWindow::aChangedWorldGetsNoWin()
{
    bool same = true;
    SolveWindow w(
        nullptr, [](const std::string&) {}, [&](int, const WorldCodes&) { return same; });
    w.start(0, codesOf(kemuret::testing::trivialWorld()));
    QTRY_VERIFY(!w.running());
    QVERIFY(w.showButton()->isEnabled());
    same = false;
    w.editorChanged();
    QVERIFY(!w.showButton()->isEnabled());
    QVERIFY(w.verdictLabel()->text().contains(QStringLiteral("seitdem geändert")));
}

// Here the search runs to its end, so the verdict may say "Nicht lösbar" and name the guards as
// the reason, unlike the undecided verdict after a cancel.
void TestSolveWindow::noWinSaysWhy()
{
    SolveWindow w(
        nullptr, [](const std::string&) {}, [](int, const WorldCodes&) { return true; });
    w.start(0, codesOf(kemuret::testing::guardPlug()));
    QTRY_VERIFY(!w.running());
    QVERIFY2(w.verdictLabel()->text().startsWith(QStringLiteral("Nicht lösbar: Alle erreichbaren Zustände")),
             qPrintable(w.verdictLabel()->text()));
    QVERIFY(w.verdictLabel()->text().contains(QStringLiteral("die Wächter versperren den Weg")));
    QVERIFY(!w.showButton()->isEnabled());
}

void TestSolveWindow::editorRunsItOnTheWorldShown()
{
    QTemporaryDir dir;
    // The unsolvable world comes first and the solvable one second. After nextWorld() a verdict of
    // "Lösbar:" therefore shows that the search took the world shown and not the first one. The
    // title counts from 1, so index 1 is "Welt 2".
    auto* e = new EditorWindow(
        dir.filePath(QStringLiteral("w.gam")),
        {codesOf(kemuret::testing::guardPlug()), codesOf(kemuret::testing::trivialWorld())}, {});
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e));
    e->nextWorld();
    QAction* solvable = action(e, QStringLiteral("Lösbar?"));
    QVERIFY(solvable);
    solvable->trigger();
    QVERIFY(e->solveWindow());
    QTRY_VERIFY(!e->solveWindow()->running());
    QVERIFY(e->solveWindow()->windowTitle().endsWith(QStringLiteral("Welt 2")));
    QVERIFY(e->solveWindow()->verdictLabel()->text().startsWith(QStringLiteral("Lösbar:")));
    // "Lösung zeigen" plays the win in test-play at the game's pace, through the door.
    QTest::mouseClick(e->solveWindow()->showButton(), Qt::LeftButton);
    TestPlayWindow* play = e->testPlayWindow();
    QVERIFY(play);
    QVERIFY(play->replaying());
    int won = 0, lost = 0;
    // Connected before control returns to the event loop, so no tick of the replay can be missed.
    // Counting lost lives as well makes sure the win came on the first attempt.
    QObject::connect(play->view(), &GameView::played, [&](const Outcome& o) {
        won += o.has(Outcome::WorldWon);
        lost += o.has(Outcome::LifeLost);
    });
    QTRY_COMPARE_WITH_TIMEOUT(won, 1, 5000);
    QCOMPARE(lost, 0);
    play->close();
    QTRY_VERIFY(!e->testPlayWindow());
    // Painting goes on as before; the verdict then says it is out of date.
    QTest::mouseClick(e->field(), Qt::RightButton, {}, EditorField::cellRect(cellIndex(1, 1)).center());
    QVERIFY(e->solveWindow()->verdictLabel()->text().contains(QStringLiteral("seitdem geändert")));
    // A QPointer turns null when its object is destroyed, which lets the test check after the
    // delete that the solve window went with the editor; a plain pointer would dangle.
    QPointer<SolveWindow> solve = e->solveWindow();
    delete e;
    QVERIFY(solve.isNull());
}

void TestSolveWindow::patrolsShowTheGuardsWay()
{
    QTemporaryDir dir;
    // Cells are numbered row * 20 + column, so the guard in row 1, column 1 stands on 21. The
    // corridor runs over 21, 22 and 23 and ends at the wall on 24.
    const std::string line = kemuret::testing::drawn({"######", "#G..#", "####", "#@$D"});
    auto* e = new EditorWindow(dir.filePath(QStringLiteral("w.gam")), {codesOf(line)}, {});
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e));
    // Taken before the overlay is switched on, as the reference for the two pixel checks.
    const QImage before = e->field()->grab().toImage();
    QAction* show = action(e, QStringLiteral("Wege der Wächter zeigen"));
    QVERIFY(show);
    show->trigger();
    QVERIFY(e->patrolOverlay()->isVisible());
    QCOMPARE(e->patrolOverlay()->patrols(), solver::patrols(line));
    QCOMPARE(e->patrolOverlay()->patrols().at(0), (std::vector<int>{21, 22, 23}));
    const QImage after = e->field()->grab().toImage();
    // Cell 22 is the middle of the corridor and must look different once the way is drawn. Column
    // 2, row 3 holds the coin, off any patrol, and must keep its pixel.
    const QPoint walked = EditorField::cellRect(22).center(),
                 never = EditorField::cellRect(cellIndex(2, 3)).center();
    QVERIFY(before.pixel(walked) != after.pixel(walked));
    QCOMPARE(before.pixel(never), after.pixel(never));
    // A wall painted into the corridor shortens the patrol at once.
    e->chooseTile(Wall);
    QTest::mouseClick(e->field(), Qt::LeftButton, {}, EditorField::cellRect(23).center());
    QCOMPARE(e->patrolOverlay()->patrols().at(0), (std::vector<int>{21, 22}));
    // The same action switches the overlay off again.
    show->trigger();
    QVERIFY(!e->patrolOverlay()->isVisible());
    delete e;
}

QTEST_MAIN(TestSolveWindow)
#include "test_solvewindow.moc"
