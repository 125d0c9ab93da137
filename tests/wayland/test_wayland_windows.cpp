// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on Wayland, run by compositor.sh under weston: the editor belongs to the game
// window (its transient parent), "Lösbar?" is a part of it beside the palette, never over the
// field, and every window has its own caption bar.
// Qt's own painting of the editor's field and of "Lösbar?", then of test-play's field, goes to
// KEMURET_SHOTS, and the test waits there for the script to find it in what the compositor
// shows.
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <utility>
#include <vector>

#include "../game/drawn_worlds.h"
#include "ui/editor/editorfield.h"
#include "ui/editor/editorwindow.h"
#include "ui/editor/palette.h"
#include "ui/editor/solvewindow.h"
#include "ui/editor/testplaywindow.h"
#include "ui/game/mainwindow.h"
#include "ui/widgets/panels.h"
#include "ui/windows/caption.h"
#include "ui/windows/helpwindow.h"
#include "ui/windows/messagebox.h"
#include "ui/windows/victorywindow.h"

using namespace kemuret;
using namespace kemuret::ui;

namespace {

// Leaves Qt's painting of `parts` as NAME-PART.png in KEMURET_SHOTS, says "ready-NAME" and
// waits until the script has found them all in what the compositor shows ("seen-NAME").
bool handedOver(const QString& name, const std::vector<std::pair<QString, QWidget*>>& parts)
{
    const QString shots = qEnvironmentVariable("KEMURET_SHOTS") + QLatin1Char('/');
    QTest::qWait(200);  // the last frame on its way to the compositor
    for (const auto& [part, widget] : parts)
        if (!widget->grab().save(shots + name + QLatin1Char('-') + part + QStringLiteral(".png")))
            return false;
    QFile ready(shots + QStringLiteral("ready-") + name);
    if (!ready.open(QIODevice::WriteOnly))
        return false;
    ready.close();
    return QTest::qWaitFor([&] { return QFile::exists(shots + QStringLiteral("seen-") + name); }, 30000);
}

}  // namespace

class TestWaylandWindows : public QObject {
    Q_OBJECT
private slots:
    void solvingIsPartOfTheEditor()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        const QString shots = qEnvironmentVariable("KEMURET_SHOTS");
        QVERIFY(!shots.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("welt.gam"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(kemuret::testing::trivialWorld() + "\r\n"));
        file.close();

        MainWindow game;
        game.show();
        QVERIFY(QTest::qWaitForWindowExposed(&game));
        EditorWindow* editor = game.openEditorOn(path, path.toStdString());
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QCOMPARE(editor->windowHandle()->transientParent(), game.windowHandle());

        editor->checkSolvable();
        SolveWindow* solve = editor->solveWindow();
        QVERIFY(solve);
        QTRY_VERIFY(!solve->running());
        QCOMPARE(solve->window(), editor);
        auto* part = editor->findChild<QGroupBox*>(QStringLiteral("SolvePart"));
        QVERIFY(part && part->isVisible());
        QVERIFY(part->title().startsWith(QStringLiteral("Lösbar?")));
        const auto inEditor = [editor](const QWidget* w) {
            return QRect(w->mapTo(editor, QPoint()), w->size());
        };
        const QRect shown = inEditor(part);
        QVERIFY(!shown.intersects(inEditor(editor->field())));
        QVERIFY(!shown.intersects(inEditor(editor->findChild<PaletteWidget*>())));
        QVERIFY(editor->rect().contains(shown));

        QVERIFY(handedOver(QStringLiteral("editor"),
                           {{QStringLiteral("field"), editor->field()}, {QStringLiteral("solve"), part}}));

        // Test-play over the editor: its field follows the game there too.
        TestPlayWindow* play = editor->startTestPlay();
        QVERIFY(play && QTest::qWaitForWindowExposed(play));
        QCOMPARE(play->windowHandle()->transientParent(), editor->windowHandle());
        QTest::keyClick(play->field(), Qt::Key_Right);
        QVERIFY(handedOver(QStringLiteral("play"), {{QStringLiteral("field"), play->field()}}));
        play->close();

        // Closed, "Lösbar?" leaves the editor as it was.
        solve->close();
        QTRY_VERIFY(!editor->findChild<QGroupBox*>(QStringLiteral("SolvePart")));
        QTRY_VERIFY(editor->width() <= shown.left());
        editor->close();
    }

    // Every window's own caption bar: the whole caption, and the buttons it has on X11.
    void captionsAsOnX11()
    {
        MainWindow game;
        game.show();
        QVERIFY(QTest::qWaitForWindowExposed(&game));
        game.showHelp();
        game.showVictory();
        EditorWindow editor(QStringLiteral("neu.gam"), {}, {});
        editor.show();
        QWidget* box = nullptr;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(box = QApplication::activeModalWidget());
            box->close();
        });
        tellBox(&game, QStringLiteral("Hallo"));
        QVERIFY(box);
        const struct {
            QWidget* window;
            int buttons;
        } windows[] = {
            {&game, 0},
            {game.findChild<HelpWindow*>(), 0},
            {game.findChild<VictoryWindow*>(), Caption::Close},
            {&editor, Caption::Minimise | Caption::Maximise | Caption::Close},
        };
        for (const auto& w : windows) {
            QVERIFY(w.window);
            const Caption* bar = Caption::of(w.window);
            QVERIFY2(bar, qPrintable(w.window->windowTitle()));
            QVERIFY2(w.window->windowFlags() & Qt::FramelessWindowHint, qPrintable(w.window->objectName()));
            QCOMPARE(bar->buttons(), w.buttons);
            QFont bold = bar->font();
            bold.setBold(true);
            const QString title = w.window->windowTitle().remove(QStringLiteral("[*]"));
            QVERIFY2(QFontMetrics(bold).horizontalAdvance(title) <= bar->titleRect().width(),
                     qPrintable(title));
        }
    }
};

QTEST_MAIN(TestWaylandWindows)
#include "test_wayland_windows.moc"
