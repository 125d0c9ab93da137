// SPDX-License-Identifier: GPL-3.0-or-later
// Quitting never drops unsaved editor work: after the quit question's "Ja", or on any other
// close of the game window, the editor asks to save, discard or cancel; cancel keeps running.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/editor/editorwindow.h"
#include "ui/game/mainwindow.h"
#include "ui/widgets/panels.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;
using kemuret::testing::world;

namespace {

// Answers each box that opens with the next button text and notes the boxes' texts.
class Answers : public QObject {
public:
    // The texts are used up in order, one for each box, so list them as the boxes will appear.
    // Create the object before the call that opens the first box, because that call blocks until
    // the box is answered.
    explicit Answers(QStringList buttons) : buttons_(std::move(buttons))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The click is queued, so the timer can find the same box again before it closes;
            // last_ keeps it from using up a second text.
            if (!box || box == last_)
                return;
            last_ = box;
            texts << box->text();
            const QString want = buttons_.isEmpty() ? QString() : buttons_.takeFirst();
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(QLatin1Char('&')) == want) {
                    // Queued, so that this slot has returned before the click closes the box.
                    QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                    return;
                }
            // A box without the wanted button is rejected, so the test can't hang in it. Its text
            // has been noted by then.
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        });
        timer_.start(5);
    }
    // In order of appearance: texts[0] belongs to the first box.
    QStringList texts;

private:
    QStringList buttons_;
    QTimer timer_;
    QMessageBox* last_ = nullptr;
};

// A file that can't be opened reads as empty, so a line count on it gives 0.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Contains the file name, so the tests that compare with it must call their file quit.gam.
const QString kUnsaved = QString::fromUtf8("Die Änderungen an quit.gam sind noch nicht gespeichert.");

}  // namespace

class TestQuit : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row as well, even when a check failed, so no editor is left for the
    // next row to find. Deleting sends no close event, so unsaved work raises no question here.
    void cleanup()
    {
        QList<EditorWindow*> editors;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<EditorWindow*>(w))
                editors << e;
        qDeleteAll(editors);
    }

    void unsavedEditorWorkIsAskedFor_data()
    {
        QTest::addColumn<int>("way");         // 0 "Ende", 1 the quit picture, 2 closed from outside
        QTest::addColumn<QString>("answer");  // to the editor's question
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved");
        const char* ways[] = {"Ende", "picture", "window manager"};
        // Three ways to quit times three answers make nine rows. Cancel neither ends nor saves,
        // discard ends without a file, save does both.
        for (int way = 0; way < 3; ++way) {
            QTest::addRow("%s, Abbrechen", ways[way]) << way << QStringLiteral("Abbrechen") << false << false;
            QTest::addRow("%s, Verwerfen", ways[way]) << way << QStringLiteral("Verwerfen") << true << false;
            QTest::addRow("%s, Speichern", ways[way]) << way << QStringLiteral("Speichern") << true << true;
        }
    }

    void unsavedEditorWorkIsAskedFor()
    {
        QFETCH(int, way);
        QFETCH(QString, answer);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        // A new folder for each row, so quit.gam doesn't exist at the start and its presence at
        // the end shows that this row saved it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quit.gam"));
        MainWindow game;
        game.show();
        QVERIFY(QTest::qWaitForWindowExposed(&game));
        // A QPointer turns null if the editor is deleted, so it can be tested after the quit
        // attempt.
        QPointer<EditorWindow> editor = openEditor(game, path);
        QVERIFY(editor);
        editor->nextWorld();  // a second world: unsaved work
        QSignalSpy ending(&game, &MainWindow::ending);

        QStringList buttons{answer};
        // The first two ways ask the quit question before the editor's; closing from outside goes
        // straight to the editor. "Ende" with "Speichern" expects "Ja", "Speichern", "Trotzdem
        // speichern", while closing with "Abbrechen" expects that one box.
        if (way < 2)
            buttons.prepend(QStringLiteral("Ja"));
        if (saved)
            buttons << QStringLiteral("Trotzdem speichern");  // the new world is empty
        Answers answers(buttons);
        if (way == 0)
            game.quitFromMenu();
        else if (way == 1)
            QTest::mouseClick(game.statusPanel()->quitPicture(), Qt::LeftButton);
        else
            game.close();

        // The boxes run inside the quit call, so they are over by now. A wrong count stops the
        // test here, before texts is indexed below.
        QCOMPARE(answers.texts.size(), buttons.size());
        const QString editorQuestion = answers.texts[way < 2 ? 1 : 0];
        QVERIFY2(editorQuestion.startsWith(kUnsaved), qPrintable(editorQuestion));
        QCOMPARE(ending.count(), ends ? 1 : 0);
        QCOMPARE(game.isVisible(), !ends);
        // After a cancel the editor must still be open with its change, not merely the game
        // window.
        if (!ends)
            QVERIFY(editor && editor->isVisible() && editor->document().modified());
        QCOMPARE(QFile::exists(path), saved);
        if (saved)
            QCOMPARE(readAll(path).count('\n'), 2);  // both worlds
    }

    // Three attempts on one game and one editor: nothing changed, changed but answered "Nein", and
    // changed back by undo(). Each Answers object ends with its block, so two of them don't
    // compete for a box.
    void withoutUnsavedWorkOnlyTheQuitQuestion()
    {
        QTemporaryDir dir;
        MainWindow game;
        game.show();
        QPointer<EditorWindow> editor = openEditor(game, dir.filePath(QStringLiteral("quit.gam")));
        QVERIFY(editor);
        QSignalSpy ending(&game, &MainWindow::ending);
        {
            Answers answers({QStringLiteral("Nein")});  // "Nein" keeps everything, asks nothing more
            game.quitFromMenu();
            QCOMPARE(answers.texts, QStringList{QStringLiteral("Wollen sie wircklich beenden?")});
            QCOMPARE(ending.count(), 0);
        }
        editor->nextWorld();
        {
            Answers answers({QStringLiteral("Nein")});
            game.quitFromPicture();
            QCOMPARE(answers.texts.size(), 1);  // unsaved work, but no quitting: no question about it
            QVERIFY(editor->isVisible());
        }
        editor->undo();  // back to the file as it was
        {
            Answers answers({QStringLiteral("Ja")});
            game.quitFromMenu();
            QCOMPARE(answers.texts.size(), 1);
            // The spy counts over the whole test, so 1 also proves that the "Nein" given with
            // unsaved work ended nothing.
            QCOMPARE(ending.count(), 1);
        }
    }

private:
    // Opens the editor through "Spiel erzeugen..." so that the game window knows it.
    QPointer<EditorWindow> openEditor(MainWindow& game, const QString& path)
    {
        // Set up beforehand because openEditor() blocks in the file chooser; the lambda then runs
        // in the chooser's event loop. It tries 200 times, 10 ms apart, so it waits about 2 s for
        // the dialog.
        QTimer::singleShot(0, [path] {
            for (int i = 0; i < 200; ++i) {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(path);
                    // Queued, so the lambda has returned before the dialog closes.
                    QMetaObject::invokeMethod(d, &QDialog::accept, Qt::QueuedConnection);
                    return;
                }
                QTest::qWait(10);
            }
        });
        game.openEditor();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<EditorWindow*>(w); e && e->isVisible())
                return e;
        return nullptr;
    }
};

QTEST_MAIN(TestQuit)
#include "test_quit.moc"
