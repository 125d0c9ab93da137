// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on Wayland, run by compositor.sh under weston: it belongs to the game window (its
// transient parent), and "Lösbar?" is a part of it beside the palette, never over the field.
// Qt's own painting of the field and of "Lösbar?" goes to KEMURET_SHOTS, and the test waits
// there for the script to find both in what the compositor shows ("ready", then "seen").
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "../game/drawn_worlds.h"
#include "ui/editor/editorfield.h"
#include "ui/editor/editorwindow.h"
#include "ui/editor/palette.h"
#include "ui/editor/solvewindow.h"
#include "ui/game/mainwindow.h"

using namespace kemuret;
using namespace kemuret::ui;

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

        QTest::qWait(200);  // the last frame on its way to the compositor
        QVERIFY(editor->field()->grab().save(shots + QStringLiteral("/editor-field-qt.png")));
        QVERIFY(part->grab().save(shots + QStringLiteral("/solve-qt.png")));
        QFile ready(shots + QStringLiteral("/ready"));
        QVERIFY(ready.open(QIODevice::WriteOnly));
        ready.close();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shots + QStringLiteral("/seen")), 30000);

        // Closed, "Lösbar?" leaves the editor as it was.
        solve->close();
        QTRY_VERIFY(!editor->findChild<QGroupBox*>(QStringLiteral("SolvePart")));
        QTRY_VERIFY(editor->width() <= shown.left());
        editor->close();
    }
};

QTEST_MAIN(TestWaylandWindows)
#include "test_wayland_windows.moc"
