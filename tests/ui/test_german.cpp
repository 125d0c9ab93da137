// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in German whatever the locale, and no settings file left behind. Runs with
// LANG=C and a configuration folder of its own.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "ui/game/mainwindow.h"
#include "ui/program/application.h"

using namespace kemuret;
using namespace kemuret::ui;

namespace {

// Points to the QTemporaryDir on main()'s stack, which is set before the tests run and outlives
// them. Nothing is deleted through this pointer.
QTemporaryDir* configHome = nullptr;

// Runs `inspect` on the next modal window once it is open, then rejects it (No for a question).
void onNextModal(std::function<void(QWidget*)> inspect)
{
    // Must be called before the call that opens the window: that call blocks in its own event
    // loop, and the timer set here fires inside that loop.
    QTimer::singleShot(0, [inspect] {
        QWidget* m = nullptr;
        // Waits at most 300 times 10 ms, about three seconds.
        for (int i = 0; i < 300 && !m; ++i) {
            m = QApplication::activeModalWidget();
            if (!m)
                QTest::qWait(10);
        }
        // In a lambda this returns from the lambda only. The failure is recorded, but the calling
        // test goes on.
        QVERIFY2(m, "no modal window appeared");
        inspect(m);
        // The button is clicked so that the box ends with a real answer. The reject for other
        // dialogs is queued and runs after this callback has returned.
        if (auto* box = qobject_cast<QMessageBox*>(m))
            box->button(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
        else
            QMetaObject::invokeMethod(m, "reject", Qt::QueuedConnection);
    });
}

// The captions of the visible push buttons without their mnemonic marks, so "&Ja" counts as "Ja".
QStringList buttonTexts(QWidget* w)
{
    QStringList texts;
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->isVisible())
            texts << b->text().remove(QLatin1Char('&'));
    // Sorted, because the order of the buttons depends on the platform's style.
    texts.sort();
    return texts;
}

QStringList filesUnder(const QString& folder)
{
    QStringList found;
    // Hidden and System are needed to count dot files and broken links too. Empty folders are not
    // reported.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    return found;
}

}  // namespace

class TestGerman : public QObject {
    Q_OBJECT

private slots:
    // First, before Qt's translations are loaded: the boxes name their buttons themselves.
    void boxesSpeakGermanWithoutQtsTranslations()
    {
        // The folder does not exist, so the flag must stay false. Qt Test runs the slots in their
        // declared order, so setUpApplication() has not been called yet.
        QVERIFY(!loadGermanTranslations(QStringLiteral("/nonexistent")));
        QVERIFY(!germanTranslationsLoaded());
        MainWindow window;
        window.show();
        QStringList seen;
        // `seen` is filled while the next call blocks in its box, and can be compared as soon as
        // that call returns.
        onNextModal([&](QWidget* m) { seen = buttonTexts(m); });
        window.quitFromMenu();
        QCOMPARE(seen, (QStringList{"Ja", "Nein"}));
        onNextModal([&](QWidget* m) { seen = buttonTexts(m); });
        window.view()->run([](Game& g) { return g.playFile("/nonexistent/game.dat"); });
        QCOMPARE(seen, QStringList{"OK"});
    }

    void startUpLoadsQtsGermanTexts()
    {
        setUpApplication();
        QVERIFY2(germanTranslationsLoaded(), "Qt's German translations (qtbase_de.qm) are missing");
        QCOMPARE(QLocale().name(), QStringLiteral("C"));  // the locale stays the user's
        MainWindow window;
        window.show();
        QStringList seen;
        onNextModal([&](QWidget* m) { seen = buttonTexts(m); });
        window.quitFromPicture();
        QCOMPARE(seen, (QStringList{"Ja", "Nein"}));
    }

    void fileDialogsSpeakGerman()
    {
        MainWindow window;
        window.show();
        struct Seen {
            QString accept, cancel;
            QStringList labels;
            bool widgetDialog = false;
        };
        // Makes a callback bound to one Seen. It holds a reference, so the Seen must live until
        // the dialog has closed.
        auto inspect = [](Seen& seen) {
            return [&seen](QWidget* m) {
                auto* dialog = qobject_cast<QFileDialog*>(m);
                QVERIFY(dialog);
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                // Only Qt's own widget dialog has this button box; a native one would leave
                // widgetDialog false. It is stored before the check so that the test body sees it
                // too.
                seen.widgetDialog = buttons != nullptr;
                QVERIFY(buttons);
                const QList<QAbstractButton*> all = buttons->buttons();
                for (QAbstractButton* b : all) {
                    const QString text = b->text().remove(QLatin1Char('&'));
                    // Found by role, since the caption is what is being tested and the order may
                    // vary.
                    if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                        seen.accept = text;
                    else if (buttons->buttonRole(b) == QDialogButtonBox::RejectRole)
                        seen.cancel = text;
                }
                for (auto* l : dialog->findChildren<QLabel*>())
                    if (l->isVisible() && !l->text().isEmpty())
                        seen.labels << l->text().remove(QLatin1Char('&'));
            };
        };
        Seen load;
        onNextModal(inspect(load));
        window.chooseGame();
        QVERIFY(load.widgetDialog);
        QCOMPARE(load.accept, QString::fromUtf8("Öffnen"));
        QCOMPARE(load.cancel, QStringLiteral("Abbrechen"));
        QVERIFY2(load.labels.contains(QStringLiteral("Suchen in:")), qPrintable(load.labels.join(" | ")));
        QVERIFY2(load.labels.contains(QStringLiteral("Dateiname:")), qPrintable(load.labels.join(" | ")));
        QVERIFY2(load.labels.contains(QStringLiteral("Dateien des Typs:")),
                 qPrintable(load.labels.join(" | ")));

        Seen make;
        onNextModal(inspect(make));
        window.openEditor();
        QCOMPARE(make.accept, QString::fromUtf8("Öffnen"));
        QCOMPARE(make.cancel, QStringLiteral("Abbrechen"));
    }

    // Qt's file dialog keeps its history in QtProject.conf; nothing of it may last.
    void noSettingsFileIsLeft()
    {
        {
            // The inner block destroys the window before the folder is searched, so a file written
            // on closing would be found as well.
            MainWindow window;
            window.show();
            onNextModal([](QWidget*) {});
            window.chooseGame();
            onNextModal([](QWidget*) {});
            window.openEditor();
        }
        QCOMPARE(filesUnder(configHome->path()), QStringList{});
    }
};

int main(int argc, char* argv[])
{
    // The user's locale is plain C; Qt's texts must be German all the same.
    setenv("LANG", "C", 1);
    // These variables take precedence over LANG and would undo the line above.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    QTemporaryDir config;
    configHome = &config;
    // Set before the QApplication exists, so that Qt never looks into the user's own folder.
    // `config` is declared before `app` and therefore removed after it.
    setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
    QApplication app(argc, argv);
    TestGerman test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_german.moc"
