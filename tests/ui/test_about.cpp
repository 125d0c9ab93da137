// SPDX-License-Identifier: GPL-3.0-or-later
// The about window: texts, and the soldier walking round its edges step by step.
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "ui/game/mainwindow.h"
#include "ui/paint/pictures.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/twips.h"
#include "ui/windows/aboutwindow.h"

using namespace kemuret::ui;

namespace {

// Left and top are in twips, 15 to a pixel. Directions run clockwise: 0 up, 1 right, 2 down, 3
// left. Pictures follow another order: 0 behind, 1 front, 2 left, 3 right. So walking down is
// direction 2 with picture 1.
struct Pose {
    int left, top, direction, picture;
};

// The picture is read on its own and not derived from the direction, because it lags behind: after
// a turn the old picture stays until the next step.
Pose pose(const AboutWindow& w)
{
    return {w.soldierLeft(), w.soldierTop(), w.direction(), w.masterPicture()};
}

// Poses are compared as text, so that a failing QCOMPARE prints all four numbers of both sides.
QString show(const Pose& p)
{
    return QStringLiteral("(%1, %2) direction %3 picture %4")
        .arg(p.left)
        .arg(p.top)
        .arg(p.direction)
        .arg(p.picture);
}

// A shown window whose timer is stopped, so that only the test's calls step the soldier.
AboutWindow* stillWindow()
{
    // The window has no parent, so the caller must get rid of it, by delete or by pressing O.K.
    auto* w = new AboutWindow;
    // The timer already runs after construction. No event loop turns before this line, so not a
    // single step has been taken.
    w->walkTimer()->stop();
    w->show();
    return w;
}

// The first position reached by 100-twip steps from `start` that lies beyond `limit`.
int firstBeyond(int start, int limit)
{
    // A position equal to the limit does not count as beyond. From 0 with a limit of 2190 the
    // result is 2200; from -40 with 3875 it is 3960.
    int p = start;
    while (!(p > limit)) p += 100;
    return p;
}

void drainDeletes()
{
    // Objects given to deleteLater() go only when their deferred event is delivered. The tests
    // call this where no event loop would do it for them; the null receiver means the events of
    // all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void window();
    void texts();
    void ownStoreOrder();
    void startsTopRightFacingFront();
    void walkRound();
    void limitsComeFromTheOuterSize();
    void timerDrivesTheWalk();
    void reopeningStartsAfresh();
    void returnOnOkClosesIt_data();
    void returnOnOkClosesIt();
};

void TestAbout::window()
{
    // A QPointer turns null when its object is destroyed, which is how the end of this test sees
    // that O.K. deletes the window.
    QPointer<AboutWindow> w = stillWindow();
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Über..."));
    QCOMPARE(w->size(), QSize(285, 206));
    // Equal minimum and maximum mean that the player cannot resize the window.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->geometry().topLeft(), QPoint(194, 240));
    const Qt::WindowFlags f = w->windowFlags();
    QVERIFY(f.testFlag(Qt::WindowTitleHint) && f.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!f.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!f.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!w->windowIcon().isNull());
    QCOMPARE(w->palette().color(QPalette::Window), QColor(0, 0, 0));
    QVERIFY(w->autoFillBackground());

    // "O.K." is the only control that takes the focus.
    for (QWidget* child : w->findChildren<QWidget*>()) {
        if (child != w->okButton())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
    }
    QVERIFY(w->okButton()->focusPolicy() & Qt::TabFocus);
    QCOMPARE(w->okButton()->text(), QStringLiteral("O.K."));
    // In pixels this is 88, 144, 121 by 25, each twip value divided by 15.
    QCOMPARE(w->okButton()->geometry(), twRect(1320, 2160, 1815, 375));
    QCOMPARE(w->okButton()->font().pixelSize(), 11);
    QVERIFY(w->okButton()->font().bold());

    w->okButton()->click();
    // The click only schedules the deletion, so the pointer is checked after the deferred deletes
    // are delivered.
    drainDeletes();
    QVERIFY(w.isNull());
}

void TestAbout::texts()
{
    AboutWindow* w = stillWindow();
    // The name is the label's object name, by which findChild looks it up; the rectangle is
    // converted from twips.
    struct {
        const char* name;
        const char* text;
        QRect rect;
        int pixels;
    } const labels[] = {
        {"Label1", "Der Tempel des Kemuret", twRect(0, 240, 4335, 615), 18},
        {"Label2", "Version 2.0", twRect(0, 960, 4215, 1215), 11},
    };
    for (const auto& l : labels) {
        auto* label = w->findChild<QLabel*>(QString::fromLatin1(l.name));
        QVERIFY(label);
        QCOMPARE(label->text().toUtf8(), QByteArray(l.text));
        QCOMPARE(label->geometry(), l.rect);
        QCOMPARE(label->font().pixelSize(), l.pixels);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QVERIFY(!label->autoFillBackground());
        // Centred at the top: "Version 2.0" stands centred on the first line.
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        // The text measured in the label's own font must fit its rectangle, or a font with wider
        // letters would be cut off unnoticed.
        const QRect need = QFontMetrics(label->font()).boundingRect(label->text());
        QVERIFY(need.width() <= l.rect.width() && QFontMetrics(label->font()).height() <= l.rect.height());
    }
    delete w;
}

void TestAbout::ownStoreOrder()
{
    AboutWindow* w = stillWindow();
    // behind, front, left, right from the main store's up, right, down, left
    const int main[] = {0, 2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!w->soldierPicture(i).isNull());
        // QPixmap has no comparison of its own, so the pixels are compared as images.
        QCOMPARE(w->soldierPicture(i).toImage(), waechterPixmap(main[i]).toImage());
    }
    delete w;
}

void TestAbout::startsTopRightFacingFront()
{
    AboutWindow* w = stillWindow();
    // 3960 twips are 264 pixels, the left edge checked next. Picture 1 is the front, which is
    // number 2 in the main store.
    QCOMPARE(show(pose(*w)), show({3960, 0, 2, 1}));
    QCOMPARE(w->soldier()->geometry(), QRect(264, 0, 20, 20));
    QCOMPARE(w->soldier()->pixmap().toImage(), waechterPixmap(2).toImage());
    delete w;
}

// The expected path is worked out from the window's real outer size, since the frame differs
// between platforms. He goes down, left, up and right, and each corner costs one tick in which he
// only turns.
void TestAbout::walkRound()
{
    AboutWindow* w = stillWindow();
    const QRect outer = w->frameGeometry();
    // Without a frame the height of 206 pixels gives 206 * 15 - 900 = 2190, so he stops at 2200.
    // The width of 285 gives 3875, and counting from -40 he stops at 3960, where he began.
    const int bottom = firstBeyond(0, outer.height() * 15 - 900);
    const int right = firstBeyond(-40, outer.width() * 15 - 400);
    // Steps in each leg. The left leg runs from 3960 to -40, which is 4000 twips or 40 steps on
    // every platform; the others depend on the frame.
    const int down = bottom / 100, left = 40, up = bottom / 100, across = (right + 40) / 100;

    // Tick number -> the pose after it. The tick after each leg only turns him.
    struct Check {
        int tick;
        Pose pose;
    };
    // The last tick of each leg; the 1 is the turn before the next. Without a frame these are 22,
    // 63, 86 and 127.
    const int t1 = down, t2 = t1 + 1 + left, t3 = t2 + 1 + up, t4 = t3 + 1 + across;
    const Check checks[] = {
        {1, {3960, 100, 2, 1}},
        {2, {3960, 200, 2, 1}},
        {t1, {3960, bottom, 2, 1}},
        {t1 + 1, {3960, bottom, 3, 1}},  // the turn costs the tick; still showing his front
        {t1 + 2, {3860, bottom, 3, 2}},
        {t2, {-40, bottom, 3, 2}},  // slightly beyond the left edge
        {t2 + 1, {-40, bottom, 0, 2}},
        {t2 + 2, {-40, bottom - 100, 0, 0}},
        {t3, {-40, 0, 0, 0}},
        {t3 + 1, {-40, 0, 1, 0}},
        {t3 + 2, {60, 0, 1, 3}},
        {t4, {right, 0, 1, 3}},
        {t4 + 1, {right, 0, 2, 3}},
        {t4 + 2, {right, 100, 2, 1}},  // and round again
    };
    // The count runs on through all checks with the same window, so the table must stay in rising
    // order of ticks.
    int tick = 0;
    for (const Check& c : checks) {
        while (tick < c.tick) {
            w->walk();
            ++tick;
        }
        QCOMPARE(show(pose(*w)), show(c.pose));
        // The widget sits at the nearest pixel: -40 / 15 is -2.67 and becomes -3, slightly outside
        // the window.
        QCOMPARE(w->soldier()->pos(), QPoint(qRound(c.pose.left / 15.0), qRound(c.pose.top / 15.0)));
        QCOMPARE(w->soldier()->pixmap().toImage(), w->soldierPicture(c.pose.picture).toImage());
    }
    delete w;
}

void TestAbout::limitsComeFromTheOuterSize()
{
    AboutWindow* w = stillWindow();
    const QRect outer = w->frameGeometry();
    // Without a frame the outer and inner heights agree, and the test could not tell which one
    // sets the limit.
    if (outer.height() == w->height())
        QSKIP("this platform reports no window frame");
    // With a frame the soldier walks further down than the client height alone would let him.
    const int withFrame = firstBeyond(0, outer.height() * 15 - 900);
    const int clientOnly = firstBeyond(0, w->height() * 15 - 900);
    // Makes sure that the two limits really lead to different stops; otherwise the walk below
    // would pass with either height.
    QVERIFY(withFrame > clientOnly);
    for (int i = 0; i < withFrame / 100; ++i) w->walk();
    QCOMPARE(show(pose(*w)), show({3960, withFrame, 2, 1}));
    delete w;
}

void TestAbout::timerDrivesTheWalk()
{
    auto* w = new AboutWindow;
    QVERIFY(w->walkTimer()->isActive());
    QCOMPARE(w->walkTimer()->interval(), 10);
    w->show();
    // The macro turns the event loop while it waits, so the steps here come from the timer and not
    // from the test.
    QTRY_VERIFY(w->soldierTop() >= 300);
    QCOMPARE(w->soldierLeft(), 3960);
    delete w;
}

void TestAbout::reopeningStartsAfresh()
{
    MainWindow main;
    main.show();
    auto* aboutAction = main.findChild<QAction*>(QStringLiteral("menuabout"));
    QVERIFY(aboutAction && aboutAction->isEnabled());
    aboutAction->trigger();
    auto* first = main.findChild<AboutWindow*>();
    QVERIFY(first && first->isVisible());
    // Stopped before any event loop turns, so the 12 steps below are the only ones and end at
    // exactly 1200, still on the first leg down.
    first->walkTimer()->stop();
    for (int i = 0; i < 12; ++i) first->walk();
    QCOMPARE(show(pose(*first)), show({3960, 1200, 2, 1}));

    // Opening it again while it is open lets him walk on where he is.
    aboutAction->trigger();
    QCOMPARE(main.findChildren<AboutWindow*>().size(), 1);
    QCOMPARE(main.findChild<AboutWindow*>(), first);
    QCOMPARE(show(pose(*first)), show({3960, 1200, 2, 1}));
    // The game's own clock goes on while the about window is open.
    QVERIFY(main.tickTimer()->isActive());

    first->okButton()->click();
    // Without this the closed window would still be found as a child of the main window.
    drainDeletes();
    QVERIFY(main.findChildren<AboutWindow*>().isEmpty());
    aboutAction->trigger();
    auto* second = main.findChild<AboutWindow*>();
    QVERIFY(second);
    second->walkTimer()->stop();
    QCOMPARE(show(pose(*second)), show({3960, 0, 2, 1}));
    second->walk();
    QCOMPARE(show(pose(*second)), show({3960, 100, 2, 1}));
}

void TestAbout::returnOnOkClosesIt_data()
{
    QTest::addColumn<int>("key");
    // The main key and the one on the keypad have different key codes in Qt, so both are tried.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestAbout::returnOnOkClosesIt()
{
    QFETCH(int, key);
    QPointer<AboutWindow> w = new AboutWindow;
    w->show();
    // Keyboard focus needs an active window. The walk timer may run on here, since the pose plays
    // no part.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->okButton()->setFocus();
    QTest::keyClick(w->okButton(), Qt::Key(key));
    drainDeletes();
    QVERIFY(w.isNull());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAbout)
#include "test_about.moc"
