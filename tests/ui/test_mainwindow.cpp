// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout, menus, focus, keys, message boxes and the modal tick rule.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../game/game_probe.h"
#include "file_dialog.h"
#include "ui/game/mainwindow.h"
#include "ui/paint/pictures.h"
#include "ui/widgets/panels.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;
using kemuret::testing::GameProbe;

namespace {

// A world line from rows of up to 20 characters; blanks are empty fields.
QString writeWorlds(const QTemporaryDir& dir, const QString& name, const QList<QStringList>& worlds)
{
    // The returned path is good only while `dir` lives, because QTemporaryDir removes its folder
    // when it is destroyed. The tests therefore keep `dir` as a local until their last check.
    return kemuret::testing::writeWorlds(dir.filePath(name), worlds);
}

// Runs `inspect` on the next modal box as soon as it is open, then presses `button` on it.
void answerNextBox(std::function<void(QMessageBox*)> inspect, QMessageBox::StandardButton button)
{
    // Call this before the action that opens the box: that action blocks in the box's own event
    // loop, and the zero timer fires from there. Both arguments are captured by value since this
    // function has returned by then. The box gets up to 200 waits of 10 ms, about two seconds, to
    // become the active modal widget.
    QTimer::singleShot(0, [inspect, button] {
        QMessageBox* box = nullptr;
        for (int i = 0; i < 200 && !box; ++i) {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                QTest::qWait(10);
        }
        // A failed check here leaves only the lambda, though it still marks the running test as
        // failed.
        QVERIFY2(box, "no message box appeared");
        if (inspect)
            inspect(box);
        // The click ends the box's event loop, so the blocked call in the test returns. A check
        // that fails inside `inspect` returns from `inspect` alone, so the box is still closed and
        // the test cannot hang on it. `button` has to be one the box really has.
        box->button(button)->click();
    });
}

// Looks the action up by object name, not by its visible text, and gives null when no action has
// that name.
QAction* action(MainWindow& w, const char* name)
{
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

// Each test gets its own window from init() and loses it in cleanup(), so points, lives and focus
// do not carry over. Tests that need a certain world write it to a temporary folder and load it
// through playFile() or a menu action. Anything that opens a modal box or dialog blocks, so its
// answer is queued beforehand.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window = new MainWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Focus and modal checks go through QApplication, which reports a focus widget only for an
        // active window.
        QApplication::setActiveWindow(window);
    }
    void cleanup()
    {
        // QTest runs cleanup() after a failed test too, so the window is freed even when a check
        // returned early.
        delete window;
        window = nullptr;
    }

    void layoutIsAtItsTwips()
    {
        // The widths add up: the status panel starts at 416 and is 89 wide, so it ends at 505 and
        // leaves an 8 pixel margin of the 513.
        QCOMPARE(window->panel()->size(), QSize(513, 319));
        QCOMPARE(window->centralWidget(), window->panel());
        // The playing field is two pixels wider so that its last column shows whole.
        QCOMPARE(window->field()->geometry(), QRect(8, 8, 405, 305));
        // Cell 299 is column 19, row 14. At a pitch of 20 from an origin of 1 it starts at x 381
        // and its last pixel is 400, which is below 405 - 2 = 403.
        QVERIFY(FieldWidget::cellRect(299).right() < window->field()->width() - 2);
        QCOMPARE(FieldWidget::cellRect(0), QRect(1, 1, 20, 20));
        // With 20 cells to a row, 21 is column 1, row 1, so this pins both the pitch and the row
        // length.
        QCOMPARE(FieldWidget::cellRect(21), QRect(21, 21, 20, 20));
        QCOMPARE(window->statusPanel()->geometry(), QRect(416, 8, 89, 305));
        // Geometry is relative to the direct parent. The name must exist, as the result of
        // findChild is used unchecked.
        auto geo = [this](const char* name) {
            return window->statusPanel()->findChild<QWidget*>(QString::fromLatin1(name))->geometry();
        };
        QCOMPARE(geo("Shape1"), QRect(8, 8, 73, 41));
        QCOMPARE(geo("Label2"), QRect(8, 72, 73, 17));
        // Digit places count from the right: pnum0 is at x 56 and pnum4 four steps of 8 pixels to
        // its left, at 24.
        QCOMPARE(geo("pnum4"), QRect(24, 32, 6, 11));
        QCOMPARE(geo("pnum0"), QRect(56, 32, 6, 11));
        QCOMPARE(geo("lnum1"), QRect(36, 88, 6, 11));
        QCOMPARE(geo("wnum0"), QRect(44, 144, 6, 11));
        QCOMPARE(geo("Image1"), QRect(28, 240, 30, 26));
        QCOMPARE(window->statusPanel()->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("Level"));
        // The window cannot be resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
    }

    void frameHasNoButtonsAndNoSystemMenu()
    {
        const Qt::WindowFlags f = window->windowFlags();
        QVERIFY(!(f & Qt::WindowCloseButtonHint));
        QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(f & Qt::WindowSystemMenuHint));
        QCOMPARE(window->windowTitle(), QStringLiteral("Der Tempel des Kemuret"));
    }

    void menuTreeAndShortcuts()
    {
        const QList<QAction*> top = window->menuBar()->actions();
        QCOMPARE(top.size(), 2);
        QCOMPARE(top[0]->text(), QStringLiteral("Spiel"));
        QCOMPARE(top[1]->text(), QStringLiteral("Info"));
        QStringList spiel;
        for (QAction* a : top[0]->menu()->actions())
            spiel << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(spiel, (QStringList{"Neu", "Level neuladen", "-", "Editor", "-", "Ende"}));
        QStringList editor;
        // Index 3 is "Editor" because the separator at index 2 counts as an action; the list
        // checked above guarantees that the entry is there.
        for (QAction* a : top[0]->menu()->actions()[3]->menu()->actions()) editor << a->text();
        QCOMPARE(editor, (QStringList{"Spiel laden...", "Spiel erzeugen..."}));
        QStringList info;
        for (QAction* a : top[1]->menu()->actions())
            info << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(info, (QStringList{"Hilfe", "-", QString::fromUtf8("Über...")}));
        QCOMPARE(action(*window, "menunew")->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(action(*window, "menuend")->shortcut(), QKeySequence(Qt::Key_F5));
    }

    void focusStaysOnTheField()
    {
        // Activation arrives asynchronously from the window system, so the first check is retried;
        // the later ones follow synchronous events.
        QTRY_COMPARE(QApplication::focusWidget(), window->field());
        QTest::keyClick(window->field(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->field());
        QTest::keyClick(window->field(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), window->field());
        QTest::mouseClick(window->field(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(QApplication::focusWidget(), window->field());
        // This point lies above Image1, which starts at y 240. A click on the quit picture would
        // open a modal question instead.
        QTest::mouseClick(window->statusPanel(), Qt::LeftButton, {}, QPoint(40, 200));
        QCOMPARE(QApplication::focusWidget(), window->field());
    }

    void newShowsWorldOneAndItsDigits()
    {
        QTemporaryDir dir;
        writeWorlds(dir, QStringLiteral("game.dat"), {{"4 2 5"}});
        // "Neu" looks for game.dat in the current folder. The old folder is restored right after
        // the trigger, before any check can return early and leave later tests in a folder about
        // to be removed.
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        action(*window, "menunew")->trigger();
        QDir::setCurrent(old);
        Game& g = window->game();
        QCOMPARE(g.world(), 1);
        QCOMPARE(g.lives(), 5);
        QCOMPARE(g.points(), 0);
        StatusPanel* s = window->statusPanel();
        // Place 0 is the units. The value is a picture index, the digit plus one, with 0 for
        // blank: 5 lives give 6.
        QCOMPARE(s->digit(StatusField::Points, 0), 1);  // the digit 0
        QCOMPARE(s->digit(StatusField::Points, 1), 0);  // blank
        QCOMPARE(s->digit(StatusField::Lives, 0), 6);   // the digit 5
        QCOMPARE(s->digit(StatusField::World, 0), 2);   // the digit 1
        QCOMPARE(s->digit(StatusField::World, 1), 0);
        // The hero is painted at cell 0.
        const QImage grab = window->field()->grab().toImage();
        // Images of different formats do not compare equal, so the block is brought to the format
        // of the grab first.
        const QImage hero = blockPixmap(Hero).toImage().convertToFormat(grab.format());
        QCOMPARE(grab.copy(FieldWidget::cellRect(0)), hero);
    }

    void arrowKeysStepWhateverModifiersAreHeld()
    {
        QTemporaryDir dir;
        // Cells 1 to 4 are empty, just enough for the four steps to the right below; the next
        // thing in the row is at cell 5.
        playFile(writeWorlds(dir, QStringLiteral("keys.gam"), {{"4    2 5"}}));
        QWidget* f = window->field();
        QTest::keyClick(f, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(window->game().hero().x, 1);
        QTest::keyClick(f, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(window->game().hero().x, 2);
        // Each auto-repeated key-down is one more step.
        for (int i = 0; i < 2; ++i) {
            // The last argument marks the event as auto-repeat, which keyClick does not do.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(f, &repeat);
        }
        QCOMPARE(window->game().hero().x, 4);
        QTest::keyClick(f, Qt::Key_Tab);
        QTest::keyClick(f, Qt::Key_Left);
        QCOMPARE(window->game().hero().x, 3);
        // Keys other than the arrows must leave the hero where the step to the left put him, still
        // facing left.
        QTest::keyClick(f, Qt::Key_Space);
        QTest::keyClick(f, Qt::Key_A);
        QCOMPARE(window->game().hero().x, 3);
        QCOMPARE(window->game().cell(3).picture, heroPicture(Left));
    }

    void endAsksAndNoKeepsTheGame()
    {
        QSignalSpy ending(window, &MainWindow::ending);
        answerNextBox(
            [](QMessageBox* box) {
                // Compared letter for letter; the quit picture asks with a different string,
                // checked in the next test.
                QCOMPARE(box->text(), QStringLiteral("Wollen sie wircklich beenden?"));
                QCOMPARE(box->windowTitle(), QStringLiteral("Der Tempel des Kemuret"));
                QCOMPARE(box->icon(), QMessageBox::Question);
                QCOMPARE(box->textFormat(), Qt::PlainText);
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
                QVERIFY(box->button(QMessageBox::No));
            },
            QMessageBox::No);
        action(*window, "menuend")->trigger();
        // trigger() returns only after the box is answered, so the count is final here.
        QCOMPARE(ending.count(), 0);
        QVERIFY(window->isVisible());
    }

    void quitPictureAsksWithItsOwnTextAndYesEnds()
    {
        QSignalSpy ending(window, &MainWindow::ending);
        answerNextBox(
            [](QMessageBox* box) { QCOMPARE(box->text(), QStringLiteral("Wollen sie wirklich beenden? ")); },
            QMessageBox::Yes);
        QTest::mouseClick(window->statusPanel()->quitPicture(), Qt::LeftButton);
        QCOMPARE(ending.count(), 1);
    }

    // "Spiel laden..." asks with its caption and filter in the current folder; cancelled, the
    // game goes on untouched; a file chosen starts a new game on it at world 1.
    void loadGameAsksInTheCurrentFolderAndCancelKeepsTheGame()
    {
        QTemporaryDir dir;
        // World 2 has its hero at cell 1, so a 4 at cell 0 later proves that world 1 was loaded.
        const QString first = writeWorlds(dir, QStringLiteral("a.gam"), {{"4 2 5"}, {" 4 2 5"}});
        playFile(first);
        // Serves as a marker: 12 points must survive the cancelled dialog and drop to 0 when a
        // game is started.
        GameProbe::setPoints(window->game(), 12);
        QString title, directory;
        QStringList filters;
        bool accept = false;
        // Capturing by reference is fine because trigger() blocks until the dialog closes, while
        // the locals are still alive. `accept` is read when the timer fires, so one lambda serves
        // both rounds.
        auto answerDialog = [&] {
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(d);
                title = d->windowTitle();
                filters = d->nameFilters();
                directory = d->directory().absolutePath();
                if (accept) {
                    QVERIFY(kemuret::testing::typeAndAccept(d, first));
                } else {
                    d->reject();
                }
            });
        };
        answerDialog();
        action(*window, "menuloadgame")->trigger();
        QCOMPARE(title, QString::fromUtf8("Wähle ein Spiel!"));
        QCOMPARE(filters, QStringList{QStringLiteral("Spiel (*.gam)")});
        QCOMPARE(directory, QDir::current().absolutePath());
        QCOMPARE(window->game().points(), 12);
        accept = true;
        answerDialog();
        action(*window, "menuloadgame")->trigger();
        QCOMPARE(window->game().points(), 0);
        QCOMPARE(window->game().world(), 1);
        QCOMPARE(window->game().cell(0).code, 4);
    }

    void loadFailureNamesThePathAsPlainText()
    {
        QTemporaryDir dir;
        // The file is never created, so loading fails. Its name holds markup that would vanish
        // from the message if the box rendered it as rich text.
        const QString path = dir.filePath(QStringLiteral("<b>fett</b>.gam"));
        answerNextBox(
            [path](QMessageBox* box) {
                QCOMPARE(box->textFormat(), Qt::PlainText);
                QCOMPARE(box->icon(), QMessageBox::NoIcon);
                QCOMPARE(box->text(),
                         QStringLiteral("Die Datei Game.dat wurde nicht gefunden. Gesucht wurde:\n") + path);
            },
            QMessageBox::Ok);
        playFile(path);
    }

    // Qt's timer keeps firing inside the box: one catch must still cost one life only.
    void ticksWaitWhileGameOverIsOpen()
    {
        QTemporaryDir dir;
        // One guard stands right beside the hero, so a single tick is enough for a catch.
        playFile(writeWorlds(dir, QStringLiteral("catch.gam"), {{"64 2 5", "6"}}));
        // With no lives in reserve the next catch takes the count to -1, which brings up "Game
        // Over".
        GameProbe::setLives(window->game(), 0);
        // A start value that fails the check below if the box is never inspected.
        int livesDuringBox = -2;
        answerNextBox(
            [this, &livesDuringBox](QMessageBox* box) {
                QCOMPARE(box->text(), QStringLiteral("Game Over"));
                QTest::qWait(450);  // four or more ticks of Timer1
                livesDuringBox = window->game().lives();
            },
            QMessageBox::Ok);
        // Blocks until the box is answered; meanwhile the window's own timer goes on firing.
        window->view()->tick();
        // A second catch during the wait would have taken the count below -1.
        QCOMPARE(livesDuringBox, -1);
        QCOMPARE(window->game().lives(), 5);
        QCOMPARE(window->game().world(), 1);
        // The guards of the reloaded world start from their places.
        QCOMPARE(window->game().guard(0).x, 0);
    }

    void opensWithItsClientAreaAtItsScreenPosition()
    {
        // Measured at the panel's corner rather than the window's, so the frame and the menu bar
        // above it are not part of the offset.
        QCOMPARE(window->panel()->mapToGlobal(QPoint(0, 0)), QPoint(151, 167));
    }

    void closingByOtherMeansEndsTheProgramWithoutAsking()
    {
        QSignalSpy ending(window, &MainWindow::ending);
        // No answer is queued here, so a question would block this call rather than pass
        // unnoticed.
        window->close();
        QCOMPARE(ending.count(), 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void timerRunsEveryHundredMilliseconds()
    {
        QVERIFY(window->tickTimer()->isActive());
        QCOMPARE(window->tickTimer()->interval(), 100);
    }

private:
    // "Spiel laden..." once the file is chosen.
    void playFile(const QString& path)
    {
        // Any message box opens inside this call, so playFile() returns only once it is answered.
        window->view()->run([&](Game& g) { return g.playFile(path.toStdString()); });
    }

    // Owned by the fixture: made in init(), deleted and set back to null in cleanup().
    MainWindow* window = nullptr;
};

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
