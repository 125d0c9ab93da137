// SPDX-License-Identifier: GPL-3.0-or-later
// File names that are not UTF-8 (a Latin-1 folder "welt-ä") reach the file system as the
// bytes they are, from the dialogs of the main window to the load.
#include <sys/wait.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "file_dialog.h"
#include "ui/editor/editorwindow.h"
#include "ui/game/mainwindow.h"
#include "ui/program/filenames.h"

using namespace kemuret;
using namespace kemuret::ui;

namespace {

// Answers the next file dialog by typing `name` into it; keeps the texts of message boxes
// (and closes them).
class Answerer : public QObject {
public:
    explicit Answerer(QString name, QStringList buttons = {})
        : name_(std::move(name)), buttons_(std::move(buttons))
    {
        connect(&timer_, &QTimer::timeout, this, &Answerer::poll);
        timer_.start(5);
    }
    int dialogs = 0;
    QStringList listed;  // the files the dialog showed
    QStringList boxes;
    QString lookIn;       // the folder its "look in" box names
    QStringList history;  // and the folders it remembers

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->property("answered").toBool())
            return;
        w->setProperty("answered", true);
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            ++dialogs;
            listed = d->directory().entryList(QDir::Files);
            if (auto* combo = d->findChild<QComboBox*>(QStringLiteral("lookInCombo")))
                lookIn = combo->currentText();
            if (!kemuret::testing::typeAndAccept(d, name_))
                QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
        } else if (auto* b = qobject_cast<QMessageBox*>(w)) {
            boxes << b->text();
            const QString want = buttons_.isEmpty() ? QString() : buttons_.takeFirst();
            for (QAbstractButton* button : b->buttons())
                if (button->text() == want) {
                    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                    return;
                }
            QMetaObject::invokeMethod(b, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    QString name_;
    QStringList buttons_;
    QTimer timer_;
};

// Goes into a folder for as long as it lives.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& p) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(p);
    }
    ~InFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

}  // namespace

class TestForeignNames : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadGameInALatin1Folder();
    void editorInALatin1Folder();
    void privateFolderOfAKilledGameIsRemoved();

private:
    QTemporaryDir dir;
    std::filesystem::path folder;
};

void TestForeignNames::init()
{
    folder = std::filesystem::path(QFile::encodeName(dir.path()).toStdString()) / std::string("welt-\xe4");
    std::filesystem::create_directories(folder);
    std::string line(300, '0');
    line[0] = '4';
    line[1] = '2';
    line[2] = '5';
    std::ofstream(folder / "x.gam", std::ios::binary) << line << "\r\n";
}

void TestForeignNames::cleanup()
{
    // QTemporaryDir cannot remove what it cannot name.
    std::filesystem::remove_all(folder);
}

void TestForeignNames::loadGameInALatin1Folder()
{
    InFolder in(folder);
    MainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    Answerer answer(QStringLiteral("x.gam"));
    main.findChild<QAction*>("menuloadgame")->trigger();
    QCOMPARE(answer.dialogs, 1);
    QCOMPARE(answer.listed, QStringList{"x.gam"});  // the dialog shows the folder itself
    QCOMPARE(answer.boxes, QStringList{});
    QCOMPARE(main.game().worldFile(), (folder / "x.gam").string());
    QVERIFY(main.game().hasHero());
    QCOMPARE(main.game().cell(2).code, 5);
    // The player sees his folder, not the private one that leads to it.
    QCOMPARE(answer.lookIn, QFile::decodeName(QByteArray::fromStdString(folder.string())));
}

namespace {

// The private dialog folders of process `pid` in the temporary folder.
QStringList dialogFoldersOf(pid_t pid)
{
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("kemuret-dialog-%1-*").arg(pid)},
                   QDir::Dirs | QDir::Hidden | QDir::System);
}

}  // namespace

// A game killed while its dialog is open leaves the private folder; the next start removes
// it, and nothing the link inside it leads to.
void TestForeignNames::privateFolderOfAKilledGameIsRemoved()
{
    const pid_t child = ::fork();
    if (child == 0) {
        const DialogFolder start(folder.string());
        ::_exit(start.shown().startsWith(QDir::tempPath()) ? 0 : 1);  // killed: no clean-up runs
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(dialogFoldersOf(child).size(), 1);
    QVERIFY(removeStaleDialogFolders() >= 1);
    QCOMPARE(dialogFoldersOf(child), QStringList{});
    QVERIFY(std::filesystem::exists(folder / "x.gam"));

    // The folders of living programs stay, this one's included.
    const DialogFolder mine(folder.string());
    QCOMPARE(dialogFoldersOf(::getpid()).size(), 1);
    removeStaleDialogFolders();
    QCOMPARE(dialogFoldersOf(::getpid()).size(), 1);
}

void TestForeignNames::editorInALatin1Folder()
{
    InFolder in(folder);
    MainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    {
        Answerer answer(QStringLiteral("x.gam"));
        main.findChild<QAction*>("menugamemake")->trigger();
        QCOMPARE(answer.dialogs, 1);
        QCOMPARE(answer.boxes, QStringList{});
    }
    EditorWindow* e = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<EditorWindow*>(w))
            e = found;
    QVERIFY(e);
    QCOMPARE(e->document().count(), 1);
    QCOMPARE(e->document().world(0)[0], std::uint8_t{Hero});  // read from the file by its bytes
    e->insertWorldAfter();
    Answerer answer(QString(), {QStringLiteral("Trotzdem speichern")});
    e->saveAndClose();
    QCOMPARE(answer.boxes.size(), 1);  // the empty new world is no playable one
    QCOMPARE(std::filesystem::file_size(folder / "x.gam"), std::uintmax_t{2 * 302});
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    QCOMPARE(names, std::vector<std::string>{"x.gam"});
}

QTEST_MAIN(TestForeignNames)
#include "test_foreign_names.moc"
