// SPDX-License-Identifier: GPL-3.0-or-later
// Test-play: the edited world in a game of its own, from memory; the running game untouched.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../game/game_probe.h"
#include "ui/editor/editorwindow.h"
#include "ui/editor/testplaywindow.h"
#include "ui/game/mainwindow.h"
#include "ui/widgets/panels.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;
using kemuret::testing::GameProbe;
using kemuret::testing::world;

namespace {

// Hero, coin and door in a row: two steps right win it.
WorldCodes doorWorld()
{
    return world({"11111", "14251", "11111"});
}
// A guard in the open that moves or turns on every tick, the hero shut in.
WorldCodes guardWorld()
{
    return world({"11111", "1401", "1111", "", "", "", "", "", "..........6"});
}
// A guard beside the hero, facing him: the first tick catches him.
WorldCodes catchWorld()
{
    return world({"", ".64"});
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

struct Main {
    std::int16_t world, lives, points;
    std::string gamefile;
    PlayState play;
    bool operator==(const Main&) const = default;
};

Main stateOf(Game& g)
{
    return {g.world(), g.lives(), g.points(), g.worldFile(), g.snapshot()};
}

}  // namespace

class TestTestPlay : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        // The running game: a guard world with 3 lives and 7 points.
        const QString file = dir.filePath(QStringLiteral("running.gam"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(encodeWorlds({guardWorld()})));
        f.close();
        game = new MainWindow;
        game->show();
        QVERIFY(QTest::qWaitForWindowExposed(game));
        game->view()->run([&](Game& g) { return g.playFile(file.toStdString()); });
        GameProbe::setLives(game->game(), 3);
        GameProbe::setPoints(game->game(), 7);
        before = filesIn(dir.path());
    }
    void cleanup()
    {
        delete editor.data();
        delete game;
        game = nullptr;
    }

    void playsTheShownWorldFromMemoryAndLeavesTheGameAlone()
    {
        open({doorWorld(), guardWorld(), doorWorld()}, 1);
        TestPlayWindow* t = editor->testPlayWindow();
        QVERIFY(t);
        QCOMPARE(t->windowTitle(), QStringLiteral("Testspiel - Welt 2"));
        QCOMPARE(QApplication::activeModalWidget(), t);
        QCOMPARE(t->game().world(), 1);
        QCOMPARE(t->game().lives(), 5);
        QCOMPARE(t->game().points(), 0);
        QCOMPARE(t->game().guardCount(), 1);
        QCOMPARE(t->field()->cell(cellIndex(10, 8)), block(Guard));

        // The test game runs; the running game waits behind it.
        const Main main = stateOf(game->game());
        const PlayState start = t->game().snapshot();
        QTRY_VERIFY(t->game().snapshot() != start);
        QTest::qWait(250);
        QVERIFY(stateOf(game->game()) == main);

        QPointer<TestPlayWindow> alive(t);
        QTest::keyClick(t->field(), Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(editor->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), editor.data());  // back in the editor
        // World, lives, points and file as they were (the guards may have stepped on since).
        Main now = stateOf(game->game());
        now.play = main.play;
        QVERIFY(now == main);
        QCOMPARE(filesIn(dir.path()), before);  // no file written
        // The running game goes on.
        QTRY_VERIFY(game->game().snapshot() != main.play);
    }

    void arrowKeysSteerItAndTheDoorLeadsToTheNextWorld()
    {
        open({guardWorld(), doorWorld(), catchWorld()}, 1);
        TestPlayWindow* t = editor->testPlayWindow();
        QVERIFY(t);
        QTest::keyClick(t->field(), Qt::Key_Right);
        QTest::keyClick(t->field(), Qt::Key_Right);
        QCOMPARE(t->game().world(), 2);
        QCOMPARE(t->game().points(), 11);
        QCOMPARE(t->field()->cell(cellIndex(1, 1)), block(Guard));
        // The game's own rules go on: caught five times, then Game Over and the tested world again.
        GameProbe::setLives(t->game(), 0);
        int livesLost = 0;
        connect(t->view(), &GameView::played,
                [&](const Outcome& o) { livesLost += o.has(Outcome::LifeLost); });
        QString text;
        bool heldDuringBox = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !text.isEmpty())
                return;
            text = box->text();
            const PlayState during = t->game().snapshot();
            // The test game's ticks wait for the box too.
            QTimer::singleShot(300, box, [&heldDuringBox, during, t, box] {
                heldDuringBox = t->game().snapshot() == during && t->game().lives() == -1;
                box->button(QMessageBox::Ok)->click();
            });
        });
        poll.start(10);
        QTRY_COMPARE(text, QStringLiteral("Game Over"));
        QTRY_COMPARE(t->game().world(), 1);
        QVERIFY(heldDuringBox);
        QCOMPARE(t->game().lives(), 5);
        QCOMPARE(livesLost, 1);
        QCOMPARE(t->field()->cell(cellIndex(2, 1)), block(Coin));
    }

    void quitPictureAndCloseBoxEndOnlyTheTest()
    {
        QSignalSpy ending(game, &MainWindow::ending);
        for (int way = 0; way < 2; ++way) {
            open({doorWorld()}, 0);
            QPointer<TestPlayWindow> t = editor->testPlayWindow();
            QVERIFY(t);
            if (way == 0)
                QTest::mouseClick(t->statusPanel()->quitPicture(), Qt::LeftButton);
            else
                QVERIFY(t->close());
            QTRY_VERIFY(t.isNull());
            QVERIFY(!QApplication::activeModalWidget());
            QVERIFY(editor->isVisible() && game->isVisible());
        }
        QCOMPARE(ending.count(), 0);
    }

    void aRecordingIsPlayedAtTheSpeedOfTheGame()
    {
        open({doorWorld()}, 0);
        TestPlayWindow* t = editor->testPlayWindow();
        QVERIFY(t);
        int won = 0;
        connect(t->view(), &GameView::played, [&](const Outcome& o) { won += o.has(Outcome::WorldWon); });
        t->replay("...RR");
        QVERIFY(t->replaying());
        QTest::keyClick(t->field(), Qt::Key_Right);  // the keys wait while it plays
        QCOMPARE(t->game().hero().x, 1);
        QTest::qWait(150);
        QCOMPARE(t->game().hero().x, 1);  // three ticks must pass before the steps
        QTRY_COMPARE(won, 1);
        QVERIFY(!t->replaying());
        // Played out: the player has the keys again (the victory world starts afresh).
        const int x = t->game().hero().x;
        QTest::keyClick(t->field(), Qt::Key_Right);
        QCOMPARE(t->game().hero().x, x + 1);
    }

    void editorStartsTheRecordingItIsGiven()
    {
        int won = 0;
        open({doorWorld()}, 0, "RR");
        connect(editor->testPlayWindow()->view(), &GameView::played,
                [&](const Outcome& o) { won += o.has(Outcome::WorldWon); });
        QTRY_COMPARE(won, 1);
    }

private:
    void open(std::vector<WorldCodes> worlds, int shown, std::string recording = {})
    {
        if (!editor) {
            editor = new EditorWindow(dir.filePath(QStringLiteral("edited.gam")), std::move(worlds));
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            editor->showWorld(shown);
        }
        QApplication::setActiveWindow(editor);
        if (recording.empty())
            QTest::keyClick(editor, Qt::Key_F9);
        else
            editor->startTestPlay(std::move(recording));
        QVERIFY(editor->testPlayWindow());
        QVERIFY(QTest::qWaitForWindowExposed(editor->testPlayWindow()));
    }

    QTemporaryDir dir;
    MainWindow* game = nullptr;
    QPointer<EditorWindow> editor;
    QStringList before;
};

QTEST_MAIN(TestTestPlay)
#include "test_testplay.moc"
