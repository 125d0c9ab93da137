// SPDX-License-Identifier: GPL-3.0-or-later
// The shift dialog `Verschieben` working on the editor's cells.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "ui/editorfield.h"
#include "ui/editorwindow.h"
#include "ui/palette.h"
#include "ui/panels.h"
#include "ui/pictures.h"
#include "ui/shiftdialog.h"
#include "ui/twips.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;
using kemuret::testing::world;

namespace {

QString row(const EditorWindow& e, int y)
{
    QString s;
    for (int x = 0; x < 20; ++x) {
        const QString& t = e.field()->Feld(y * 20 + x).Tag;
        s += t == QLatin1String("0") ? QStringLiteral(".") : t;
    }
    return s;
}

}  // namespace

class TestShift : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutAsDesigned();
    void arrowsFollowTheEdges();
    void shiftMovesTagsAndPicturesAndTheDocumentFollows();
    void arrowsFollowOnActivation();
    void allEdgesLeaveOnlyTheCentre();
    void nonNumericTagStays();
    void centreSquareCloses();

private:
    ShiftDialog* openWith(const std::vector<WorldCodes>& worlds);
    EditorWindow* editor = nullptr;
};

void TestShift::init() {}

void TestShift::cleanup()
{
    delete editor;
    editor = nullptr;
}

ShiftDialog* TestShift::openWith(const std::vector<WorldCodes>& worlds)
{
    editor = new EditorWindow(QStringLiteral("/nonexistent/shift.gam"), worlds, {});
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor))
        return nullptr;
    editor->openShift();
    ShiftDialog* d = editor->shiftDialog();
    if (d && !QTest::qWaitForWindowExposed(d))
        return nullptr;
    return d;
}

void TestShift::layoutAsDesigned()
{
    ShiftDialog* d = openWith({});
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Verschieben"));
    QCOMPARE(d->size(), QSize(113, 113));
    // The client area, not the frame, opens at the twips.
    QCOMPARE(d->geometry().topLeft(), QPoint(tw(1050), tw(4305)));
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(d->Panel3D1()->geometry(), QRect(0, 0, 113, 113));
    QCOMPARE(d->Panel3D1()->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(d->Command3D1()->geometry(), QRect(40, 40, 33, 33));
    const QRect arrows[4] = {twRect(600, 120, 480, 480), twRect(1080, 600, 480, 480),
                             twRect(600, 1080, 480, 480), twRect(120, 600, 480, 480)};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(d->Pfeil(k)->geometry(), arrows[k]);
        QCOMPARE(d->Pfeil(k)->geometry().size(), QSize(32, 32));
        QCOMPARE(d->Pfeil(k)->pixmap().toImage(),
                 assetPixmap(QStringLiteral("arrow%1.xpm").arg(k)).toImage());
    }
    // The arrows are different pictures, one per direction.
    QVERIFY(d->Pfeil(0)->pixmap().toImage() != d->Pfeil(2)->pixmap().toImage());
    QVERIFY(d->Pfeil(1)->pixmap().toImage() != d->Pfeil(3)->pixmap().toImage());
}

void TestShift::arrowsFollowTheEdges()
{
    // A tile in the top row: only the up arrow is gone.
    ShiftDialog* d = openWith({world({".....1"})});
    QVERIFY(d);
    QVERIFY(!d->Pfeil(0)->isVisible());
    QVERIFY(d->Pfeil(1)->isVisible());
    QVERIFY(d->Pfeil(2)->isVisible());
    QVERIFY(d->Pfeil(3)->isVisible());

    // Painting on the left edge in the editor hides the left arrow too.
    editor->chooseTile(Coin);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(EditorField::cellRect(100).center()), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->field(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(EditorField::cellRect(100).center()), QPointF(),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor->field(), &release);
    QVERIFY(!d->Pfeil(3)->isVisible());

    // Paging to an empty world brings every arrow back.
    editor->nextWorld();
    for (int k = 0; k < 4; ++k) QVERIFY(d->Pfeil(k)->isVisible());
}

void TestShift::shiftMovesTagsAndPicturesAndTheDocumentFollows()
{
    ShiftDialog* d = openWith({world({"12"})});
    QVERIFY(d);
    QVERIFY(d->Pfeil(1)->isVisible());
    QTest::mouseClick(d->Pfeil(1), Qt::LeftButton);
    QCOMPARE(row(*editor, 0), QStringLiteral(".12................."));
    QCOMPARE(editor->field()->Feld(0).picture, kemuret::block(0));
    QCOMPARE(editor->field()->Feld(1).picture, kemuret::block(1));
    QCOMPARE(editor->field()->Feld(2).picture, kemuret::block(2));
    QCOMPARE(editor->document().world(0), world({".12"}));

    // The second row only, shifted up: it becomes row 0 and the up arrow goes at once.
    editor->nextWorld();
    editor->insertWorldBefore();
    editor->showWorld(2);
    QTest::mouseClick(d->Pfeil(2), Qt::LeftButton);  // empty world: nothing moves
    QCOMPARE(editor->document().count(), 3);
    QVERIFY(!editor->document().world(2)[0]);

    editor->showWorld(0);
    QTest::mouseClick(d->Pfeil(2), Qt::LeftButton);
    QCOMPARE(row(*editor, 0), QStringLiteral("...................."));
    QCOMPARE(row(*editor, 1), QStringLiteral(".12................."));
    QVERIFY(d->Pfeil(0)->isVisible());
    QTest::mouseClick(d->Pfeil(0), Qt::LeftButton);
    QCOMPARE(row(*editor, 0), QStringLiteral(".12................."));
    QCOMPARE(row(*editor, 1), QStringLiteral("...................."));
    QVERIFY(!d->Pfeil(0)->isVisible());
    QVERIFY(d->Pfeil(2)->isVisible());

    // Each shift is one undo step in the editor, and the arrows follow the undo.
    editor->undo();
    QCOMPARE(row(*editor, 1), QStringLiteral(".12................."));
    QVERIFY(d->Pfeil(0)->isVisible());
    // The down shift, the two new worlds, the right shift.
    for (int i = 0; i < 4; ++i) editor->undo();
    QCOMPARE(editor->currentWorld(), 0);
    QCOMPARE(row(*editor, 0), QStringLiteral("12.................."));
    QCOMPARE(editor->document().count(), 1);
    QVERIFY(!editor->document().canUndo());
}

void TestShift::arrowsFollowOnActivation()
{
    ShiftDialog* d = openWith({});
    QVERIFY(d);
    QVERIFY(d->Pfeil(1)->isVisible());
    // A change that reaches the cells behind the dialog's back...
    editor->field()->setTag(59, QStringLiteral("3"));
    QVERIFY(d->Pfeil(1)->isVisible());
    // ...shows when the dialog becomes active again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(d, &activate);
    QVERIFY(!d->Pfeil(1)->isVisible());
}

void TestShift::allEdgesLeaveOnlyTheCentre()
{
    ShiftDialog* d = openWith({world(
        {"1", "...................1", "", "", "", "", "", "", "", "", "", "", "", "", "..........1"})});
    QVERIFY(d);
    for (int k = 0; k < 4; ++k) QVERIFY(!d->Pfeil(k)->isVisible());
    QVERIFY(d->Command3D1()->isVisible());
}

void TestShift::nonNumericTagStays()
{
    ShiftDialog* d = openWith({world({"", ".5"})});
    QVERIFY(d);
    editor->field()->setTag(3, QStringLiteral("x"));
    d->showarrows();
    QVERIFY(d->Pfeil(0)->isVisible());
    QTest::mouseClick(d->Pfeil(2), Qt::LeftButton);
    QCOMPARE(editor->field()->Feld(3).Tag, QStringLiteral("x"));
    QCOMPARE(row(*editor, 2), QStringLiteral(".5.................."));
}

void TestShift::centreSquareCloses()
{
    QPointer<ShiftDialog> d = openWith({});
    QVERIFY(d);
    QTest::mouseClick(d->Command3D1(), Qt::LeftButton);
    QTRY_VERIFY(d.isNull());
    // "Verschieben" opens a fresh one.
    editor->openShift();
    QVERIFY(editor->shiftDialog());
    QVERIFY(editor->shiftDialog()->isVisible());
}

QTEST_MAIN(TestShift)
#include "test_shift.moc"
