// SPDX-License-Identifier: GPL-3.0-or-later
// The shift dialog `Verschieben` working on the editor's document.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "ui/editor/editorfield.h"
#include "ui/editor/editorwindow.h"
#include "ui/editor/palette.h"
#include "ui/editor/shiftdialog.h"
#include "ui/paint/pictures.h"
#include "ui/widgets/panels.h"

#include "editor_view.h"
#include "ui/widgets/twips.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;
using kemuret::testing::fieldShowsDocument;
using kemuret::testing::world;

namespace {

// Row y of the world shown, as the document holds it ('.' is empty).
QString row(const EditorWindow& e, int y)
{
    QString s;
    for (int x = 0; x < 20; ++x) {
        const int c = e.document().world(e.currentWorld())[static_cast<std::size_t>(y * 20 + x)];
        s += c == 0 ? QStringLiteral(".") : QString::number(c);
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
    void shiftMovesTheDocumentAndTheFieldShowsIt();
    void arrowsFollowOnActivation();
    void allEdgesLeaveOnlyTheCentre();
    void refusedShiftLeavesNoStep();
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
    QCOMPARE(d->panel()->geometry(), QRect(0, 0, 113, 113));
    QCOMPARE(d->panel()->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(d->closeSquare()->geometry(), QRect(40, 40, 33, 33));
    const QRect arrows[4] = {twRect(600, 120, 480, 480), twRect(1080, 600, 480, 480),
                             twRect(600, 1080, 480, 480), twRect(120, 600, 480, 480)};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(d->arrow(k)->geometry(), arrows[k]);
        QCOMPARE(d->arrow(k)->geometry().size(), QSize(32, 32));
        QCOMPARE(d->arrow(k)->pixmap().toImage(),
                 assetPixmap(QStringLiteral("arrow%1.xpm").arg(k)).toImage());
    }
    // The arrows are different pictures, one per direction.
    QVERIFY(d->arrow(0)->pixmap().toImage() != d->arrow(2)->pixmap().toImage());
    QVERIFY(d->arrow(1)->pixmap().toImage() != d->arrow(3)->pixmap().toImage());
}

void TestShift::arrowsFollowTheEdges()
{
    // A tile in the top row: only the up arrow is gone.
    ShiftDialog* d = openWith({world({".....1"})});
    QVERIFY(d);
    QVERIFY(!d->arrow(0)->isVisible());
    QVERIFY(d->arrow(1)->isVisible());
    QVERIFY(d->arrow(2)->isVisible());
    QVERIFY(d->arrow(3)->isVisible());

    // Painting on the left edge in the editor hides the left arrow too.
    editor->chooseTile(Coin);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(EditorField::cellRect(100).center()), QPointF(),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->field(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(EditorField::cellRect(100).center()), QPointF(),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor->field(), &release);
    QVERIFY(!d->arrow(3)->isVisible());

    // Paging to an empty world brings every arrow back.
    editor->nextWorld();
    for (int k = 0; k < 4; ++k) QVERIFY(d->arrow(k)->isVisible());
}

void TestShift::shiftMovesTheDocumentAndTheFieldShowsIt()
{
    ShiftDialog* d = openWith({world({"12"})});
    QVERIFY(d);
    QVERIFY(d->arrow(1)->isVisible());
    QTest::mouseClick(d->arrow(1), Qt::LeftButton);
    QCOMPARE(row(*editor, 0), QStringLiteral(".12................."));
    QCOMPARE(editor->field()->cell(0), kemuret::block(0));
    QCOMPARE(editor->field()->cell(1), kemuret::block(1));
    QCOMPARE(editor->field()->cell(2), kemuret::block(2));
    QCOMPARE(editor->document().world(0), world({".12"}));
    QVERIFY(editor->isWindowModified());

    // The second row only, shifted up: it becomes row 0 and the up arrow goes at once.
    editor->nextWorld();
    editor->insertWorldBefore();
    editor->showWorld(2);
    QTest::mouseClick(d->arrow(2), Qt::LeftButton);  // empty world: nothing moves
    QCOMPARE(editor->document().count(), 3);
    QVERIFY(!editor->document().world(2)[0]);

    editor->showWorld(0);
    QTest::mouseClick(d->arrow(2), Qt::LeftButton);
    QCOMPARE(row(*editor, 0), QStringLiteral("...................."));
    QCOMPARE(row(*editor, 1), QStringLiteral(".12................."));
    QVERIFY(fieldShowsDocument(*editor));
    QVERIFY(d->arrow(0)->isVisible());
    QTest::mouseClick(d->arrow(0), Qt::LeftButton);
    QCOMPARE(row(*editor, 0), QStringLiteral(".12................."));
    QCOMPARE(row(*editor, 1), QStringLiteral("...................."));
    QVERIFY(!d->arrow(0)->isVisible());
    QVERIFY(d->arrow(2)->isVisible());

    // Each shift is one undo step in the editor, and the arrows follow the undo.
    editor->undo();
    QCOMPARE(row(*editor, 1), QStringLiteral(".12................."));
    QVERIFY(fieldShowsDocument(*editor));
    QVERIFY(d->arrow(0)->isVisible());
    // The down shift, the two new worlds, the right shift.
    for (int i = 0; i < 4; ++i) editor->undo();
    QCOMPARE(editor->currentWorld(), 0);
    QCOMPARE(row(*editor, 0), QStringLiteral("12.................."));
    QVERIFY(fieldShowsDocument(*editor));
    QCOMPARE(editor->document().count(), 1);
    QVERIFY(!editor->document().canUndo());
}

void TestShift::arrowsFollowOnActivation()
{
    ShiftDialog* d = openWith({});
    QVERIFY(d);
    QVERIFY(d->arrow(1)->isVisible());
    // Arrows out of step with the world shown...
    d->arrow(1)->hide();
    // ...are those of the world again when the dialog becomes active.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(d, &activate);
    QVERIFY(d->arrow(1)->isVisible());
}

void TestShift::allEdgesLeaveOnlyTheCentre()
{
    ShiftDialog* d = openWith({world(
        {"1", "...................1", "", "", "", "", "", "", "", "", "", "", "", "", "..........1"})});
    QVERIFY(d);
    for (int k = 0; k < 4; ++k) QVERIFY(!d->arrow(k)->isVisible());
    QVERIFY(d->closeSquare()->isVisible());
}

void TestShift::refusedShiftLeavesNoStep()
{
    // A click on an arrow that should not be there (the edge is not empty) moves nothing.
    ShiftDialog* d = openWith({world({"", ".5", "", "", "", "", "", "", "", "", "", "", "", "", "3"})});
    QVERIFY(d);
    QVERIFY(!d->arrow(2)->isVisible());
    QVERIFY(!d->arrow(3)->isVisible());
    d->arrow(2)->show();
    QTest::mouseClick(d->arrow(2), Qt::LeftButton);
    QCOMPARE(row(*editor, 1), QStringLiteral(".5.................."));
    QCOMPARE(row(*editor, 14), QStringLiteral("3..................."));
    QVERIFY(!editor->document().canUndo());
    QVERIFY(!editor->isWindowModified());
    QVERIFY(fieldShowsDocument(*editor));
}

void TestShift::centreSquareCloses()
{
    QPointer<ShiftDialog> d = openWith({});
    QVERIFY(d);
    QTest::mouseClick(d->closeSquare(), Qt::LeftButton);
    QTRY_VERIFY(d.isNull());
    // "Verschieben" opens a fresh one.
    editor->openShift();
    QVERIFY(editor->shiftDialog());
    QVERIFY(editor->shiftDialog()->isVisible());
}

QTEST_MAIN(TestShift)
#include "test_shift.moc"
