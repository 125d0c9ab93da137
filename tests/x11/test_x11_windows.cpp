// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as the X server shows it to the window manager and the player: the caption
// (_NET_WM_NAME and WM_NAME), the icon, the frame hints and where the client area lies.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "../game/drawn_worlds.h"
#include "ui/editor/editorwindow.h"
#include "ui/editor/shiftdialog.h"
#include "ui/editor/solvewindow.h"
#include "ui/editor/testplaywindow.h"
#include "ui/game/mainwindow.h"
#include "ui/program/application.h"
#include "ui/widgets/twips.h"
#include "ui/windows/aboutwindow.h"
#include "ui/windows/helpwindow.h"
#include "ui/windows/victorywindow.h"

// Last: Xlib defines names such as None, Status and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace kemuret;
using namespace kemuret::ui;

namespace {

// A connection of our own, so that we read what any other client would read.
Display* display()
{
    // Opened at the first call and shared by all helpers. It is null when no server answers, which
    // initTestCase() checks before anything else uses it.
    static Display* d = XOpenDisplay(nullptr);
    return d;
}

Atom atom(const char* name)
{
    // False makes the server create an unknown atom, so a missing property shows up later, in
    // xProperty(), and not as a missing name here.
    return XInternAtom(display(), name, False);
}

// The raw bytes of a property, or nothing when the window does not have it.
std::optional<QByteArray> xProperty(Window w, Atom name, Atom* type = nullptr, int* format = nullptr)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // This round trip covers our own connection only. What Qt has still to send travels on another
    // one, so the tests wait for a window to be exposed before reading it.
    XSync(display(), False);
    // The length counts 32-bit units, so up to 4 MiB come in one call, enough room for icon data.
    // A property the window lacks still returns Success, with the type None, hence the second
    // condition.
    if (XGetWindowProperty(display(), w, name, 0, 1 << 20, False, AnyPropertyType, &actualType, &actualFormat,
                           &items, &after, &data) != Success ||
        actualType == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    // Xlib hands out format 32 items as longs, whatever their size: where a long has 8 bytes,
    // three items take 24 bytes, not 12. Formats 8 and 16 take 1 and 2 bytes an item.
    const int unit = actualFormat == 32 ? int(sizeof(long)) : actualFormat / 8;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(items) * unit);
    XFree(data);
    if (type)
        *type = actualType;
    if (format)
        *format = actualFormat;
    return bytes;
}

std::string atomName(Atom a)
{
    char* name = a == None ? nullptr : XGetAtomName(display(), a);
    std::string result = name ? name : "None";
    if (name)
        XFree(name);
    return result;
}

// _NET_WM_NAME, what window managers show: UTF-8 and labelled so.
QString netWmName(Window w)
{
    Atom type = None;
    const auto bytes = xProperty(w, atom("_NET_WM_NAME"), &type);
    if (!bytes)
        return QStringLiteral("<none>");
    if (type != atom("UTF8_STRING"))
        return QStringLiteral("<%1>").arg(QString::fromStdString(atomName(type)));
    return QString::fromUtf8(*bytes);
}

// WM_NAME, what older window managers and tools show, read by its type as any client in any
// locale reads it: STRING is Latin-1, UTF8_STRING is UTF-8, COMPOUND_TEXT is Xlib's to decode.
QString wmName(Window w)
{
    Atom type = None;
    int format = 0;
    const auto bytes = xProperty(w, XA_WM_NAME, &type, &format);
    if (!bytes)
        return QStringLiteral("<none>");
    if (format != 8)
        return QStringLiteral("<format %1>").arg(format);
    if (type == XA_STRING)
        return QString::fromLatin1(*bytes);
    if (type == atom("UTF8_STRING"))
        return QString::fromUtf8(*bytes);
    if (type == atom("COMPOUND_TEXT")) {
        QByteArray copy = *bytes;
        XTextProperty text{reinterpret_cast<unsigned char*>(copy.data()), type, 8,
                           static_cast<unsigned long>(copy.size())};
        char** list = nullptr;
        int count = 0;
        QString result = QStringLiteral("<undecodable COMPOUND_TEXT>");
        if (Xutf8TextPropertyToTextList(display(), &text, &list, &count) == Success && count == 1)
            result = QString::fromUtf8(list[0]);
        if (list)
            XFreeStringList(list);
        return result;
    }
    return QStringLiteral("<%1>").arg(QString::fromStdString(atomName(type)));
}

// Where the top-left corner of the X window (its client area) lies on the screen.
QPoint originOnScreen(Window w)
{
    int x = 0, y = 0;
    Window child = 0;
    XSync(display(), False);
    // Translating the window's own (0, 0) to the root gives screen coordinates even when a window
    // manager has put the window inside a frame, where its stored position would be relative to
    // that frame.
    XTranslateCoordinates(display(), w, DefaultRootWindow(display()), 0, 0, &x, &y, &child);
    return {x, y};
}

// The window's frame on the screen, in Qt's pixels: its client area and the frame the window
// manager says it drew around it (none without a window manager). The server counts device
// pixels.
QRect frameOnScreen(QWidget* widget)
{
    const Window w = static_cast<Window>(widget->winId());
    const qreal dpr = widget->devicePixelRatioF();
    QRect frame(originOnScreen(w), widget->size() * dpr);
    const auto extents = xProperty(w, XInternAtom(display(), "_NET_FRAME_EXTENTS", False));
    if (extents && extents->size() >= int(4 * sizeof(long))) {
        const auto* v = reinterpret_cast<const long*>(extents->constData());
        frame.adjust(-int(v[0]), -int(v[2]), int(v[1]), int(v[3]));
    }
    return QRect(QPointF(frame.topLeft()).toPoint() / dpr, QSizeF(frame.size() / dpr).toSize());
}

// The first three words of the property, in their stored order. The flags say which of the other
// two words count.
struct MotifHints {
    unsigned long flags = 0, functions = 0, decorations = 0;
};
constexpr unsigned long kFunctionsFlag = 1, kDecorationsFlag = 2;
constexpr unsigned long kFuncClose = 1 << 5, kDecorMenu = 1 << 4;

std::optional<MotifHints> motifHints(Window w)
{
    const auto bytes = xProperty(w, atom("_MOTIF_WM_HINTS"));
    // The limit is in longs because xProperty() returns format 32 items that way. A shorter
    // property is treated as absent, so the three reads below stay within the data.
    if (!bytes || bytes->size() < int(3 * sizeof(long)))
        return std::nullopt;
    const auto* v = reinterpret_cast<const unsigned long*>(bytes->constData());
    return MotifHints{v[0], v[1], v[2]};
}

Window xid(QWidget* w)
{
    // winId() creates the native window if the widget has none yet.
    return static_cast<Window>(w->winId());
}

bool shown(QWidget* w)
{
    w->show();
    return QTest::qWaitForWindowExposed(w);
}

// The next modal window as soon as it is open; null after two seconds.
QWidget* waitForModal()
{
    // 200 rounds of 10 ms make the two seconds. qWait() keeps events running, so the dialog can go
    // on opening in the meantime.
    for (int i = 0; i < 200; ++i) {
        // Visible only means that Qt was asked to show it; an exposed window has reached the
        // server, where its captions are read.
        if (QWidget* m = QApplication::activeModalWidget();
            m && m->isVisible() && m->windowHandle() && m->windowHandle()->isExposed())
            return m;
        QTest::qWait(10);
    }
    return nullptr;
}

// Runs `open`, which blocks in a modal window, and reads that window's captions meanwhile.
QStringList captionsOfModal(const std::function<void()>& open)
{
    QStringList seen;
    // Queued before open() is called, as open() does not return while the dialog is up. The timer
    // fires in the dialog's own event loop, and `seen` is still alive then.
    QTimer::singleShot(0, [&seen] {
        QWidget* m = waitForModal();
        if (!m) {
            seen << QStringLiteral("<no modal window>");
            return;
        }
        // The order is _NET_WM_NAME, then WM_NAME, so callers expect a list of two captions.
        seen << netWmName(xid(m)) << wmName(xid(m));
        // The dialog has to be closed here or open() would never return. No is preferred where
        // there is such a button, so a question is declined; other dialogs are rejected.
        if (auto* box = qobject_cast<QMessageBox*>(m))
            box->button(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(m))
            dialog->reject();
    });
    open();
    return seen;
}

bool underWindowManager()
{
    // Window managers that follow EWMH set this property on the root window.
    return xProperty(DefaultRootWindow(display()), atom("_NET_SUPPORTING_WM_CHECK")).has_value();
}

}  // namespace

class TestX11Windows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to come first: the other helpers pass the display to Xlib unchecked.
        QVERIFY2(display(), "no X server: run this test under xvfb-run");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        setUpApplication();
        QVERIFY(dir.isValid());
        // The folder is empty, so "Neu" finds no game.dat in it, which the load-failure check
        // relies on.
        QVERIFY(QDir::setCurrent(dir.path()));
    }

    void cleanup()
    {
        // Windows a test made on its stack are already gone by now. This removes those left on the
        // heap, so none stays open into the next test.
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
    }

    void windowCaptionsAreExact()
    {
        MainWindow game;
        QVERIFY(shown(&game));
        auto check = [](QWidget* w, const QString& caption) {
            QCOMPARE(netWmName(xid(w)), caption);
            QCOMPARE(wmName(xid(w)), caption);
        };
        check(&game, QStringLiteral("Der Tempel des Kemuret"));

        game.showHelp();
        auto* help = game.findChild<HelpWindow*>();
        QVERIFY(help && QTest::qWaitForWindowExposed(help));
        check(help, QStringLiteral("Hilfe"));

        game.showAbout();
        auto* about = game.findChild<AboutWindow*>();
        QVERIFY(about && QTest::qWaitForWindowExposed(about));
        check(about, QString::fromUtf8("Über..."));

        game.showVictory();
        auto* victory = game.findChild<VictoryWindow*>();
        QVERIFY(victory && QTest::qWaitForWindowExposed(victory));
        check(victory, QStringLiteral("Super"));

        EditorWindow editor(dir.filePath(QStringLiteral("neu.gam")), {}, {});
        QVERIFY(shown(&editor));
        check(&editor, QStringLiteral("Editor - neu.gam"));
        editor.checkSolvable();
        QVERIFY(editor.solveWindow() && QTest::qWaitForWindowExposed(editor.solveWindow()));
        check(editor.solveWindow(), QString::fromUtf8("Lösbar? - Welt 1"));
        editor.openShift();
        QVERIFY(editor.shiftDialog() && QTest::qWaitForWindowExposed(editor.shiftDialog()));
        check(editor.shiftDialog(), QStringLiteral("Verschieben"));
        TestPlayWindow* test = editor.startTestPlay();
        QVERIFY(QTest::qWaitForWindowExposed(test));
        check(test, QStringLiteral("Testspiel - Welt 1"));
        test->close();
    }

    // The editor's caption carries the file's name, whatever its letters, and the mark of a
    // change once there is one.
    void editorCaptionsAreExact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ASCII") << QStringLiteral("neu.gam");
        QTest::newRow("Latin-1") << QString::fromUtf8("Wüste Öde.gam");
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("Пустыня €.gam");
    }
    void editorCaptionsAreExact()
    {
        QFETCH(QString, name);
        EditorWindow editor(dir.filePath(name), {}, {});
        QVERIFY(shown(&editor));
        const QString caption = QStringLiteral("Editor - ") + name;
        QCOMPARE(netWmName(xid(&editor)), caption);
        QCOMPARE(wmName(xid(&editor)), caption);
        editor.setWindowModified(true);
        QTRY_COMPARE(netWmName(xid(&editor)), caption + QLatin1Char('*'));
        QCOMPARE(wmName(xid(&editor)), caption + QLatin1Char('*'));
    }

    void messageAndFileDialogCaptionsAreExact()
    {
        MainWindow game;
        QVERIFY(shown(&game));
        const QString title = QStringLiteral("Der Tempel des Kemuret");
        QCOMPARE(captionsOfModal([&] { game.quitFromMenu(); }), (QStringList{title, title}));
        QCOMPARE(captionsOfModal([&] { game.quitFromPicture(); }), (QStringList{title, title}));
        // "Neu" in a folder without game.dat: the load-failure message.
        QCOMPARE(captionsOfModal([&] { game.newGame(); }), (QStringList{title, title}));
        const QString choose = QString::fromUtf8("Wähle ein Spiel!");
        // The file dialog is no message box, so the helper rejects it and no game is chosen.
        QCOMPARE(captionsOfModal([&] { game.chooseGame(); }), (QStringList{choose, choose}));
    }

    void iconsAndFrameHints()
    {
        MainWindow game;
        QVERIFY(shown(&game));
        game.showVictory();
        auto* victory = game.findChild<VictoryWindow*>();
        QVERIFY(victory && QTest::qWaitForWindowExposed(victory));
        const Atom icon = atom("_NET_WM_ICON");
        const auto pyramid = xProperty(xid(&game), icon);
        QVERIFY2(pyramid, "the main window shows the pyramid");
        // Without an icon of its own the window manager may put its default one there.
        const auto victoryIcon = xProperty(xid(victory), icon);
        QVERIFY2(!victoryIcon || *victoryIcon != *pyramid, "the victory window has no icon of its own");

        const auto gameHints = motifHints(xid(&game));
        QVERIFY(gameHints);
        // The decorations word counts only if its flag is set, so this passes when the flag is
        // missing or the menu bit is clear.
        QVERIFY2(!(gameHints->flags & kDecorationsFlag) || !(gameHints->decorations & kDecorMenu),
                 "the main window has no system menu");
        // Stricter than the check above: the flag itself must be present, as without it the
        // functions word rules nothing out.
        QVERIFY2((gameHints->flags & kFunctionsFlag) && !(gameHints->functions & kFuncClose),
                 "the main window has no close box");

        const auto victoryHints = motifHints(xid(victory));
        QVERIFY(victoryHints);
        QVERIFY2((victoryHints->flags & kDecorationsFlag) && (victoryHints->decorations & kDecorMenu),
                 "the victory window has a system menu");
        QVERIFY2((victoryHints->flags & kFunctionsFlag) && (victoryHints->functions & kFuncClose),
                 "the victory window has a close box");
    }

    void clientAreasOpenAtTheirTwips()
    {
        if (!underWindowManager())
            qInfo("no window manager: frames add nothing, the positions are checked all the same");
        MainWindow game;
        QVERIFY(shown(&game));
        // The client area of the game window starts below its menu bar.
        const QPoint panel = game.panel()->mapTo(&game, QPoint(0, 0));
        // At 15 twips to a pixel this is (151, 167). The origin is the window's corner above the
        // menu bar, so the panel's offset is added. It is retried because a window manager may
        // still move the window after exposure.
        QTRY_COMPARE(originOnScreen(xid(&game)) + panel, QPoint(tw(2265), tw(2505)));

        game.showHelp();
        game.showAbout();
        game.showVictory();
        EditorWindow editor(dir.filePath(QStringLiteral("neu.gam")), {}, {});
        QVERIFY(shown(&editor));
        editor.openShift();
        // Positions of the client areas in twips; the victory window's 3810 and 3705 come to 254
        // and 247 pixels.
        const struct {
            QWidget* window;
            QPoint twips;
        } windows[] = {
            {game.findChild<HelpWindow*>(), {2265, 1875}},
            {game.findChild<AboutWindow*>(), {2910, 3600}},
            {game.findChild<VictoryWindow*>(), {3810, 3705}},
            {editor.shiftDialog(), {1050, 4305}},
        };
        for (const auto& w : windows) {
            // The null check goes first, since findChild() gives null for a window that was not
            // created.
            QVERIFY(w.window && QTest::qWaitForWindowExposed(w.window));
            QTRY_COMPARE(originOnScreen(xid(w.window)), QPoint(tw(w.twips.x()), tw(w.twips.y())));
        }
    }

    void windowsOpenWhollyOnTheScreenBesideTheirParents()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QFile world(dir.filePath(QStringLiteral("rand.gam")));
        QVERIFY(world.open(QIODevice::WriteOnly));
        world.write(QByteArray::fromStdString(kemuret::testing::trivialWorld() + "\r\n"));
        world.close();

        // The game in the bottom right corner: the editor it opens still lies on the screen.
        MainWindow game;
        QVERIFY(shown(&game));
        QTRY_VERIFY(!frameOnScreen(&game).isEmpty());
        const QSize gameFrame = frameOnScreen(&game).size();
        game.move(screen.bottomRight() - QPoint(gameFrame.width(), gameFrame.height()) + QPoint(1, 1));
        QTRY_COMPARE(frameOnScreen(&game).bottomRight(), screen.bottomRight());
        EditorWindow* editor = game.openEditorOn(world.fileName(), world.fileName().toStdString());
        QVERIFY(editor && QTest::qWaitForWindowExposed(editor));
        QTRY_VERIFY2(screen.contains(frameOnScreen(editor)), "the editor reaches past the screen");

        // The editor at the right edge: "Lösbar?" opens beside it on the left, wholly on the screen.
        editor->move(screen.right() + 1 - frameOnScreen(editor).width(), screen.top() + 60);
        QTRY_COMPARE(frameOnScreen(editor).right(), screen.right());
        editor->checkSolvable();
        SolveWindow* solve = editor->solveWindow();
        QVERIFY(solve && QTest::qWaitForWindowExposed(solve));
        QTRY_VERIFY2(screen.contains(frameOnScreen(solve)), "\"Lösbar?\" reaches past the screen");
        QVERIFY2(!frameOnScreen(solve).intersects(frameOnScreen(editor)), "\"Lösbar?\" covers the editor");
        QTRY_VERIFY(!solve->running());
        if (const QString shots = qEnvironmentVariable("KEMURET_SHOTS"); !shots.isEmpty()) {
            QTest::qWait(200);
            QGuiApplication::primaryScreen()->grabWindow(0).save(shots +
                                                                 QStringLiteral("/solve-beside-editor.png"));
        }
        solve->close();

        // Test-play over the editor at the edge: wholly on the screen too.
        TestPlayWindow* play = editor->startTestPlay();
        QVERIFY(play && QTest::qWaitForWindowExposed(play));
        QTRY_VERIFY2(screen.contains(frameOnScreen(play)), "test-play reaches past the screen");
        play->close();
        editor->close();
        // The closed windows go now, before cleanup() would delete them twice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The designed places too, on a screen too small for them (run at QT_SCALE_FACTOR=2 on
    // 1024 x 768 as well): each window opens wholly on it, or, larger than it, with its top
    // left corner and caption on it.
    void designedPlacesStayOnTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        MainWindow game;
        QVERIFY(shown(&game));
        game.showHelp();
        game.showAbout();
        game.showVictory();
        for (QWidget* w :
             std::initializer_list<QWidget*>{game.findChild<HelpWindow*>(), game.findChild<AboutWindow*>(),
                                             game.findChild<VictoryWindow*>()}) {
            QVERIFY(w && QTest::qWaitForWindowExposed(w));
            const QString name = w->windowTitle();
            if (frameOnScreen(w).width() <= screen.width() && frameOnScreen(w).height() <= screen.height())
                QTRY_VERIFY2(screen.contains(frameOnScreen(w)), qPrintable(name));
            else
                QTRY_VERIFY2(screen.contains(frameOnScreen(w).topLeft()), qPrintable(name));
        }
    }

private:
    // Lives as long as the test object, because its folder stays the current one for all tests.
    QTemporaryDir dir;
};

QTEST_MAIN(TestX11Windows)
#include "test_x11_windows.moc"
