// SPDX-License-Identifier: GPL-3.0-or-later
// The one tick rule: whichever modal window of the program is open, the game behind it
// takes no guard tick and no hero step, and it goes on once the window is closed.
#include <sys/stat.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>
#include <vector>

#include "../game/game_probe.h"
#include "ui/editor/editorwindow.h"
#include "ui/game/mainwindow.h"
#include "ui/widgets/panels.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;
using kemuret::testing::world;

namespace {

// The hero shut in at the top left with one free cell to his right; a guard in the open
// changes place or heading on every tick.
const QStringList kGuardWorld = {"11111", "1401", "1111", "", "", "", "", "", "          6"};

// QVERIFY returns from this helper alone: a file that can't be opened is recorded as a failure,
// but the calling test runs on. The QFile closes and flushes as it leaves scope, so the bytes are
// on disk before the path is used.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray lineOf(const WorldCodes& w)
{
    const std::string s = encodeWorlds({w});
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

using Answer = std::function<void(QWidget*)>;

// Matches a button by its visible text, with the '&' of its shortcut removed from a copy. It
// searches the child widgets, so it also works on windows that are no QMessageBox.
Answer pressButton(const QString& text)
{
    return [text](QWidget* w) {
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->text().remove(QLatin1Char('&')) == text) {
                // Returns right after the click, since clicking may close the window whose
                // children are being walked.
                b->click();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no button \"%1\"").arg(text)));
    };
}

// Picks the button by its role, so these rows don't depend on the language of the label.
Answer pressStandard(QMessageBox::StandardButton which)
{
    return [which](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box && box->button(which));
        box->button(which)->click();
    };
}

Answer reject()
{
    return [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); };
}

Answer chooseFile(const QString& path)
{
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        // Typed, as a player would: selectFile() of an existing file waits for the folder view.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // Queued, so that poll() has counted this window before the dialog closes. Named through
        // QDialog because QFileDialog declares accept() protected; the call is virtual and still
        // reaches the file dialog's own version.
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    };
}

// Watches for modal windows; in each it lets several ticks fall due and tries a hero step,
// notes whether the game stayed as it was, then answers the window.
class ModalProbe : public QObject {
public:
    // Create it before opening the window: a modal window runs an event loop of its own, and this
    // timer goes on firing inside it while the opening call is blocked.
    ModalProbe(MainWindow& game, std::vector<Answer> answers) : game_(game), answers_(std::move(answers))
    {
        connect(&poll_, &QTimer::timeout, this, &ModalProbe::poll);
        poll_.start(5);
    }
    // Windows answered so far, and so also the index of the next answer.
    int seen = 0;
    // Windows during which the game kept its state; a row passes when this equals seen.
    int held = 0;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // qWait() below runs the event loop, so the timer fires again while poll() is still at
        // work; busy_ stops that second entry. last_ keeps a window that is still closing, as
        // after a queued accept, from being answered twice.
        if (busy_ || !modal || modal == last_ || !modal->isVisible())
            return;
        busy_ = true;
        last_ = modal;
        const auto before = state();
        QTest::qWait(350);                        // three ticks of Timer1
        emit game_.field()->arrowPressed(Right);  // as if a key had got through
        // Compared before the answer is given, because closing the window lets the game go on.
        if (state() == before)
            ++held;
        // A window beyond the listed answers is rejected, so the test doesn't hang in it. It still
        // counts: with one answer and two windows seen becomes 2, and the comparison with 1 fails.
        if (seen < static_cast<int>(answers_.size()))
            answers_[static_cast<std::size_t>(seen)](modal);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        // A failed check inside an answer leaves just that lambda, so the window is counted all
        // the same.
        ++seen;
        busy_ = false;
    }
    // The heading belongs to the state because a guard may turn without leaving its cell. guard(0)
    // needs a world with a guard, which the test checks before each probe starts.
    std::tuple<int, int, int, int, int, int> state() const
    {
        const Game& g = game_.game();
        return {g.hero().x, g.hero().y, g.guard(0).x, g.guard(0).y, g.guard(0).heading, g.lives()};
    }

    MainWindow& game_;
    std::vector<Answer> answers_;
    QTimer poll_;
    // Compared by address, not dereferenced, so the window may be gone by then.
    QWidget* last_ = nullptr;
    bool busy_ = false;
};

}  // namespace

class TestModal : public QObject {
    Q_OBJECT

private slots:
    void everyModalWindowHoldsTheGame();

private:
    QTemporaryDir dir;
};

// Each row starts the guard world, opens its windows under a ModalProbe and then restarts the
// world to see guard and hero move. Without that second half a game that had stopped for good
// would pass too.
void TestModal::everyModalWindowHoldsTheGame()
{
    QVERIFY(dir.isValid());
    const QString guards = dir.filePath(QStringLiteral("guards.gam"));
    writeFile(guards, lineOf(world([] {
                  QStringList rows;
                  // r is a copy because replace() changes the string in place and kGuardWorld is
                  // const.
                  for (QString r : kGuardWorld) rows << r.replace(QLatin1Char(' '), QLatin1Char('.'));
                  return rows;
              }())));
    const QString lf = dir.filePath(QStringLiteral("lf.gam"));
    // Two lines ended by a bare "\n" with no "\r", which is what brings up the question about lone
    // line feeds.
    writeFile(lf, QByteArray(300, '0') + "\n" + QByteArray(300, '0') + "\n");
    // A pipe is no world file: the editor refuses to read it.
    const QString pipe = dir.filePath(QStringLiteral("pipe.gam"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const WorldCodes playable = world({"11111", "14251", "11111"});

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Opens an editor directly, without the file chooser. Nothing here keeps the pointer; the
    // clean-up after each row finds the window among the top-level widgets.
    auto editor = [&](const QString& path, std::vector<WorldCodes> worlds) {
        auto* e = new EditorWindow(path, std::move(worlds), {});
        e->show();
        return e;
    };

    struct Row {
        const char* name;
        std::function<void()> open;
        std::vector<Answer> answers;
    };
    // The answers stand in the order in which the windows appear, and their number is the number
    // of windows expected: the line feed row has two, first the chooser, then the question.
    const std::vector<Row> rows = {
        {"quit question of \"Ende\"", [&] { window.quitFromMenu(); }, {pressStandard(QMessageBox::No)}},
        {"quit question of the picture", [&] { window.quitFromPicture(); }, {pressStandard(QMessageBox::No)}},
        {"Game Over of \"Level neuladen\"",
         [&] {
             kemuret::testing::GameProbe::setLives(window.game(), 0);
             window.restartWorld();
         },
         {pressStandard(QMessageBox::Ok)}},
        {"load-failure message",
         [&] {
             const std::string missing = dir.filePath(QStringLiteral("missing.gam")).toStdString();
             window.view()->run([&](Game& g) { return g.playFile(missing); });
         },
         {pressStandard(QMessageBox::Ok)}},
        {"file dialog of \"Spiel laden...\"", [&] { window.chooseGame(); }, {reject()}},
        {"file chooser of \"Spiel erzeugen...\"", [&] { window.openEditor(); }, {reject()}},
        {"editor's question about lone line feeds",
         [&] { window.openEditor(); },
         {chooseFile(lf), pressButton(QString::fromUtf8("Wie das Spiel lesen"))}},
        {"editor's message on a file it cannot read",
         [&] { window.openEditor(); },
         {chooseFile(pipe), pressButton(QStringLiteral("OK"))}},
        {"editor's question about unsaved changes",
         [&] {
             EditorWindow* e = editor(dir.filePath(QStringLiteral("new.gam")), {playable});
             e->nextWorld();  // a second world: a change
             e->close();
         },
         {pressButton(QStringLiteral("Abbrechen"))}},
        {"editor's list of unplayable worlds",
         [&] { editor(dir.filePath(QStringLiteral("empty.gam")), {WorldCodes{}})->saveAndClose(); },
         {pressButton(QString::fromUtf8("Zurück"))}},
        {"editor's message on a failed save",
         [&] { editor(dir.filePath(QStringLiteral("no/such/folder.gam")), {playable})->saveAndClose(); },
         {pressButton(QStringLiteral("OK"))}},
    };

    auto restart = [&] {
        window.view()->run([&](Game& g) { return g.playFile(guards.toStdString()); });
        QApplication::setActiveWindow(&window);
    };
    for (const Row& row : rows) {
        qInfo("%s", row.name);
        restart();
        QCOMPARE(window.game().guardCount(), 1);
        {
            // The block ends the probe and its timer before the next row makes another, so no two
            // probes answer the same window.
            ModalProbe probe(window, row.answers);
            row.open();
            // Allows up to 3 s for windows that are still unanswered when open() returns.
            QTRY_COMPARE_WITH_TIMEOUT(probe.seen, static_cast<int>(row.answers.size()), 3000);
            QVERIFY2(probe.held == probe.seen, row.name);
        }
        QList<EditorWindow*> editors;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<EditorWindow*>(w))
                editors << e;
        // Deleted after the walk, so the loop meets no dead pointers. Deleting a widget sends it
        // no close event, so an editor with unsaved changes asks nothing here.
        qDeleteAll(editors);
        // Once the window is closed the game goes on: the guard moves, the hero steps.
        restart();
        const int x = window.game().guard(0).x, y = window.game().guard(0).y,
                  d = window.game().guard(0).heading;
        QTRY_VERIFY2(window.game().guard(0).x != x || window.game().guard(0).y != y ||
                         window.game().guard(0).heading != d,
                     row.name);
        // The reload put the hero back in column 1 (the '4' of "1401"), so one step to the right
        // must bring him to column 2.
        emit window.field()->arrowPressed(Right);
        QVERIFY2(window.game().hero().x == 2, row.name);
    }
}

QTEST_MAIN(TestModal)
#include "test_modal.moc"
