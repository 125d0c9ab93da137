// SPDX-License-Identifier: GPL-3.0-or-later
// kemuret [OPTIONS] [FILE]: what the command line means, what the program prints and returns
// for it, and a FILE played at start.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>

#include "ui/game/mainwindow.h"
#include "ui/program/application.h"
#include "ui/widgets/panels.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;
using Action = CommandLine::Action;

// Tests the program's command line at three depths: parseCommandLine on lists of words, the built
// program as a process of its own, and playOnStart on a MainWindow inside the test. The first two
// are tables, with one row for each command line. playOnStart merely arranges for the file to be
// played, so these tests must let the event loop run before they look at the game. File names
// travel as std::string bytes, which keeps names that are not valid UTF-8 intact.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// toStdString() gives UTF-8, so non-ASCII characters of the test's words reach the parser as UTF-8
// bytes.
std::vector<std::string> words(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list) out.push_back(s.toStdString());
    return out;
}

// Notes the text of the next modal box and presses OK on it. Looked for by a timer of its
// own: the box opens inside an event loop of the game's, not inside the test's.
void answerNextBox(QString* text)
{
    // text is written when the box appears, so the variable behind it must still exist then.
    // Without a box the timer goes on polling until the application ends.
    auto* poll = new QTimer(qApp);
    // The timer is also the context object of the connection, so the lambda goes away together
    // with it.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->deleteLater();
        // Stopped before the click, so this timer cannot answer a second box as well.
        // deleteLater() alone takes effect only later, in the event loop.
        poll->stop();
        *text = box->text();
        // The box must have an OK button. Its text is read before this, because the click closes
        // it.
        box->button(QMessageBox::Ok)->click();
    });
    poll->start(10);
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("file");   // empty: none
        QTest::addColumn<QString>("error");  // a part of the error text

        QTest::newRow("nothing") << QStringList{} << Action::Play << 1 << ""
                                 << "";
        QTest::newRow("a file") << QStringList{"welt.gam"} << Action::Play << 1 << "welt.gam"
                                << "";
        QTest::newRow("--help") << QStringList{"--help"} << Action::Help << 1 << ""
                                << "";
        QTest::newRow("-h with a file") << QStringList{"a.gam", "-h"} << Action::Help << 1 << "a.gam"
                                        << "";
        QTest::newRow("--version") << QStringList{"--version"} << Action::Version << 1 << ""
                                   << "";
        QTest::newRow("first of help and version")
            << QStringList{"--version", "--help"} << Action::Version << 1 << ""
            << "";
        QTest::newRow("--zoom N") << QStringList{"--zoom", "3"} << Action::Play << 3 << ""
                                  << "";
        QTest::newRow("--zoom=N and a file")
            << QStringList{"--zoom=4", "x.gam"} << Action::Play << 4 << "x.gam"
            << "";
        QTest::newRow("the last zoom counts")
            << QStringList{"--zoom=4", "--zoom", "1"} << Action::Play << 1 << ""
            << "";
        QTest::newRow("zoom 0") << QStringList{"--zoom", "0"} << Action::Error << 1 << ""
                                << "--zoom braucht eine Zahl von 1 bis 4";
        QTest::newRow("zoom 5") << QStringList{"--zoom=5"} << Action::Error << 1 << ""
                                << "„5“ ist keine";
        QTest::newRow("zoom 2.5") << QStringList{"--zoom", "2.5"} << Action::Error << 1 << ""
                                  << "„2.5“";
        QTest::newRow("zoom 03") << QStringList{"--zoom", "03"} << Action::Error << 1 << ""
                                 << "„03“";
        QTest::newRow("zoom empty") << QStringList{"--zoom="} << Action::Error << 1 << ""
                                    << "„“ ist keine";
        QTest::newRow("zoom without value") << QStringList{"--zoom"} << Action::Error << 1 << ""
                                            << "--zoom braucht eine Zahl";
        // The file name is not taken for the zoom's value.
        QTest::newRow("zoom before a file") << QStringList{"--zoom", "a.gam"} << Action::Error << 1 << ""
                                            << "„a.gam“ ist keine";
        QTest::newRow("unknown long") << QStringList{"--frobnicate"} << Action::Error << 1 << ""
                                      << "unbekannte Option „--frobnicate“";
        QTest::newRow("unknown short") << QStringList{"-x", "a.gam"} << Action::Error << 1 << ""
                                       << "unbekannte Option „-x“";
        QTest::newRow("unknown after help")
            << QStringList{"--help", "--frobnicate"} << Action::Error << 1 << ""
            << "„--frobnicate“";
        QTest::newRow("two files") << QStringList{"a.gam", "b.gam"} << Action::Error << 1 << ""
                                   << "nur eine DATEI, nicht „a.gam“ und „b.gam“";
        QTest::newRow("-- before a dash name")
            << QStringList{"--", "-welt.gam"} << Action::Play << 1 << "-welt.gam"
            << "";
        QTest::newRow("-- then --help is a file")
            << QStringList{"--", "--help"} << Action::Play << 1 << "--help"
            << "";
        QTest::newRow("a lone dash is a file") << QStringList{"-"} << Action::Play << 1 << "-"
                                               << "";
        // Qt's options stay Qt's, with their values, in either spelling.
        QTest::newRow("Qt's -platform")
            << QStringList{"-platform", "offscreen", "w.gam"} << Action::Play << 1 << "w.gam"
            << "";
        QTest::newRow("Qt's --display")
            << QStringList{"--display", ":0", "--zoom", "2"} << Action::Play << 2 << ""
            << "";
        QTest::newRow("Qt's -reverse") << QStringList{"-reverse", "w.gam"} << Action::Play << 1 << "w.gam"
                                       << "";
        QTest::newRow("Qt's -style=") << QStringList{"-style=fusion"} << Action::Play << 1 << ""
                                      << "";
        QTest::newRow("Qt's option after -- is the file")
            << QStringList{"--", "-reverse"} << Action::Play << 1 << "-reverse"
            << "";
        QTest::newRow("Qt's option without its value")
            << QStringList{"w.gam", "-platform"} << Action::Error << 1 << ""
            << "der Option „-platform“ fehlt ihr Wert";
    }
    void parses()
    {
        QFETCH(QStringList, args);
        QFETCH(Action, action);
        QFETCH(int, zoom);
        QFETCH(QString, file);
        QFETCH(QString, error);
        const CommandLine c = parseCommandLine(words(args));
        QCOMPARE(c.action, action);
        if (action == Action::Error) {
            QVERIFY2(QString::fromStdString(c.error).contains(error), c.error.c_str());
            QVERIFY(QString::fromStdString(c.error).endsWith(QStringLiteral("„kemuret --help“.\n")));
            return;
        }
        QCOMPARE(c.zoom, zoom);
        QCOMPARE(c.file.has_value(), !file.isEmpty());
        if (c.file)
            QCOMPARE(QString::fromStdString(*c.file), file);
    }

    // Qt sees its own options and the program's name, never what follows "--".
    void qtSeesNothingAfterTwoDashes()
    {
        const struct {
            QStringList args;
            int forQt;
        } cases[] = {
            {{}, 1},
            {{"-reverse", "w.gam"}, 3},
            {{"--", "-reverse"}, 1},
            {{"-platform", "offscreen", "--", "-reverse"}, 3},
            {{"--zoom", "2", "--", "--"}, 3},
        };
        for (const auto& c : cases) {
            const CommandLine parsed = parseCommandLine(words(c.args));
            QCOMPARE(parsed.action, Action::Play);
            QCOMPARE(parsed.argumentsForQt, c.forQt);
        }
    }

    // The program itself: what goes to which stream, and the exit status.
    void program_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // a part of stdout; empty: stdout stays empty
        QTest::addColumn<QString>("err");  // a part of stderr; empty: stderr stays empty

        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Aufruf: kemuret [OPTIONEN] [DATEI]"
                                << "";
        QTest::newRow("-h names every option")
            << QStringList{"-h"} << 0 << "--zoom N     jedes Fenster N-mal so groß zeigen, N von 1 bis 4"
            << "";
        // KEMURET_VERSION is joined to its neighbours as a string literal, so the macro must
        // expand to one.
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QStringLiteral("kemuret (Der Tempel des Kemuret) " KEMURET_VERSION "\n")
                                   << "";
        // A mistake gives status 2 and leaves stdout empty, so output piped to another program is
        // not mixed with the error text.
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                        << "kemuret: unbekannte Option „--frobnicate“.\n"
                                           "Mehr dazu mit „kemuret --help“.\n";
        QTest::newRow("bad zoom") << QStringList{"--zoom", "9"} << 2 << ""
                                  << "--zoom braucht eine Zahl von 1 bis 4";
        QTest::newRow("two files") << QStringList{"a.gam", "b.gam"} << 2 << ""
                                   << "nur eine DATEI";
    }
    void program()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess p;
        // No display at all: none of these may need one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A platform chosen for the test run, such as offscreen, would hide an attempt to open a
        // display, so QT_QPA_PLATFORM goes as well as the two display variables.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        // The program is expected in the same directory as this test's own executable.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kemuret"), args);
        QVERIFY(p.waitForFinished(20000));
        const QString stdoutText = QString::fromUtf8(p.readAllStandardOutput());
        const QString stderrText = QString::fromUtf8(p.readAllStandardError());
        // exitCode() is valid only after a normal exit, so a crash has to be ruled out first.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), status);
        // An empty cell is a strict demand here: the stream must have stayed empty.
        if (out.isEmpty())
            QCOMPARE(stdoutText, QString());
        else
            QVERIFY2(stdoutText.contains(out), qPrintable(stdoutText));
        if (err.isEmpty())
            QCOMPARE(stderrText, QString());
        else
            QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
    }

    // FILE is played as "Spiel laden..." plays a chosen file: world 1, 5 lives, 0 points; a
    // relative name is taken in the current directory.
    void fileIsPlayedAtStart_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::newRow("full path") << false;
        QTest::newRow("relative path") << true;
    }
    void fileIsPlayedAtStart()
    {
        QFETCH(bool, relative);
        QTemporaryDir dir;
        // The 4 is the hero: in world 1 it stands at column 3 of row 1, counted from 0, in world 2
        // at column 0 of row 0. The position checked at the end therefore also shows that world 1
        // is being played.
        const QString path = kemuret::testing::writeWorlds(dir.filePath(QStringLiteral("zwei.gam")),
                                                           {{"", "   4  2 5"}, {"4 2 5"}});
        QVERIFY(!path.isEmpty());
        const QString before = QDir::currentPath();
        // The current directory belongs to the whole process, so the old one is kept and put back
        // once the file has been played.
        QDir::setCurrent(dir.path());
        MainWindow window;
        window.show();
        playOnStart(window, relative ? std::string("zwei.gam") : path.toStdString());
        // Played once the event loop runs, not before.
        QVERIFY(!window.game().hasHero());
        QTRY_VERIFY(window.game().hasHero());
        QDir::setCurrent(before);
        // Even when given a relative name, the game holds the full path, so a later change of
        // directory does not lead it to another file.
        QCOMPARE(QString::fromStdString(window.game().worldFile()), path);
        QCOMPARE(window.game().world(), 1);
        QCOMPARE(window.game().lives(), 5);
        QCOMPARE(window.game().points(), 0);
        QCOMPARE(window.game().hero().x, 3);
        QCOMPARE(window.game().hero().y, 1);
    }

    // A name that is not UTF-8 reaches the game as the bytes it is.
    void fileNameStaysBytes()
    {
        QTemporaryDir dir;
        const std::string bytes = QFile::encodeName(dir.path()).toStdString() + "/welt\xe4.gam";
        // QTemporaryDir cannot remove a name Qt cannot carry: the file goes first, on any exit.
        struct RemoveFile {
            std::filesystem::path path;
            ~RemoveFile()
            {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
            }
        } removeFile{bytes};
        const QByteArray world = kemuret::testing::worldFileBytes({kemuret::testing::world({"4 2 5"})});
        {
            std::ofstream out(std::filesystem::path(bytes), std::ios::binary);
            out.write(world.constData(), world.size());
            QVERIFY(out.good());
        }
        MainWindow window;
        window.show();
        playOnStart(window, bytes);
        QTRY_VERIFY(window.game().hasHero());
        QCOMPARE(window.game().worldFile(), bytes);
    }

    // A missing FILE: the game's own load-failure message, then the game waits for "Neu" or
    // "Spiel laden..." as it does after that message.
    void missingFileShowsTheLoadFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fehlt.gam"));
        MainWindow window;
        window.show();
        QString text;
        // Has to be set up before the event loop runs: the modal box then blocks inside that loop
        // until somebody presses OK.
        answerNextBox(&text);
        playOnStart(window, path.toStdString());
        // QTRY_COMPARE runs the event loop, in which the file is tried, the box opens and the
        // timer notes its text. The message says Game.dat even for another file; the path after it
        // is the one really looked for.
        QTRY_COMPARE(text,
                     QStringLiteral("Die Datei Game.dat wurde nicht gefunden. Gesucht wurde:\n") + path);
        // text is filled before OK is pressed, so the box may still be open when the comparison
        // above succeeds.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(window.isVisible());
        QVERIFY(!window.game().hasHero());
        // The game's timer must go on after a failed load, with no hero in play.
        QVERIFY(window.tickTimer()->isActive());
        // "Neu" plays game.dat of the current directory as ever.
        QDir::setCurrent(dir.path());
        kemuret::testing::writeWorlds(dir.filePath(QStringLiteral("game.dat")), {{"4 2 5"}});
        // The failed file must not stay behind as the one to play: game.dat now exists in the
        // current directory and has to be found.
        window.newGame();
        QVERIFY(window.game().hasHero());
    }

    // A FILE that never answers (here a pipe no writer opens, as a file on a mount that
    // hangs): the window does not wait for it. It stays drawn, the guards of the world before
    // go on, F5 still asks to quit; after a moment a box that holds nothing says the file does
    // not answer, and "Aufgeben" drops it.
    void aFileThatNeverAnswersDoesNotHoldTheWindow()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("stumm.gam"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString before =
            kemuret::testing::writeWorlds(dir.filePath(QStringLiteral("vorher.gam")), {{"4 2 5"}});
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.view()->playFileWhenItAnswers(before.toStdString());
        QVERIFY(window.game().hasHero());

        QElapsedTimer clock;
        clock.start();
        window.view()->playFileWhenItAnswers(QFile::encodeName(pipe).toStdString());
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(window.view()->waitingForFile());
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY_WITH_TIMEOUT(window.view()->noAnswerBox() != nullptr, 5000);
        QMessageBox* box = window.view()->noAnswerBox();
        QVERIFY(box->isVisible());
        QVERIFY(box->text().startsWith(QStringLiteral("Die Datei antwortet nicht:\n") + pipe));
        QVERIFY(!window.view()->held());
        QCOMPARE(QString::fromStdString(window.game().worldFile()), before);

        // F5 reaches the window and asks; "Nein" goes on waiting.
        QString asked;
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &asked] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!question)
                return;
            poll->deleteLater();
            poll->stop();
            asked = question->text();
            question->button(QMessageBox::No)->click();
        });
        poll->start(10);
        QApplication::setActiveWindow(&window);
        QTest::keyClick(static_cast<QWidget*>(window.field()), Qt::Key_F5);
        QTRY_VERIFY(!asked.isEmpty());
        QVERIFY(window.isVisible());
        QVERIFY(window.view()->waitingForFile());

        // Given up: nothing is played, the world before goes on.
        QAbstractButton* giveUp = box->buttons().constFirst();
        QCOMPARE(giveUp->text(), QString::fromUtf8("Aufgeben"));
        giveUp->click();
        QTRY_VERIFY(!window.view()->waitingForFile());
        QTRY_VERIFY(window.view()->noAnswerBox() == nullptr);
        QCOMPARE(QString::fromStdString(window.game().worldFile()), before);
        QVERIFY(window.game().hasHero());

        // Let the listener go.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }

    // "Spiel laden..." lists files by what they are, never by what they hold: Qt's own icons
    // read a file of unknown type to guess it, which a *.gam linked to /proc/kmsg holds for ever.
    void theFileDialogReadsNoFile()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("dokument.gam"));
        {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
        }
        MainWindow window;
        QAbstractFileIconProvider* icons = nullptr;
        QString type;
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->deleteLater();
            poll->stop();
            icons = const_cast<QAbstractFileIconProvider*>(dialog->iconProvider());
            type = icons ? icons->type(QFileInfo(pdf)) : QString();
            dialog->reject();
        });
        poll->start(10);
        window.chooseGame();
        QVERIFY(icons);
        QCOMPARE(type, QStringLiteral("Datei"));

        // A file whose read waits for ever: its icon and type come at once all the same.
        const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            QSKIP("/proc/kmsg cannot be read here");
        pollfd waiting{fd, POLLIN, 0};
        const int messages = ::poll(&waiting, 1, 0);
        ::close(fd);
        if (messages != 0)
            QSKIP("kernel messages are waiting; reading would take them from the log");
        const QString link = dir.filePath(QStringLiteral("kmsg.gam"));
        QVERIFY(QFile::link(QStringLiteral("/proc/kmsg"), link));
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread([icons, link, done] {
            icons->icon(QFileInfo(link));
            icons->type(QFileInfo(link));
            *done = true;
        }).detach();
        QTRY_VERIFY_WITH_TIMEOUT(*done, 3000);
    }
};

// Builds the application object that the windows need, then runs the slots, each once for every
// row of its _data function.
QTEST_MAIN(CommandLineTest)
#include "test_commandline.moc"
