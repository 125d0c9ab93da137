// SPDX-License-Identifier: GPL-3.0-or-later
// The world editor window: opening, painting, paging, test-play, saving and closing.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "editor_view.h"
#include "file_dialog.h"
#include "game/edit/worldedit.h"
#include "ui/editor/editorfield.h"
#include "ui/editor/editorwindow.h"
#include "ui/editor/palette.h"
#include "ui/game/mainwindow.h"
#include "ui/paint/pictures.h"
#include "world_rows.h"

using namespace kemuret;
using namespace kemuret::ui;
using kemuret::testing::fieldShowsDocument;
using kemuret::testing::world;

namespace {

// A world that passes the check: hero, coin and door in one room.
WorldCodes playable()
{
    // Rows shorter than the field are enough, because the tests read the cells they leave out as
    // empty. The field is 20 cells wide, so "14251" fills cells 20 to 24 and the third row starts
    // at cell 40.
    return world({"11111", "14251", "11111"});
}

// Expected files come from the same encoder the game code offers, so comparisons with this check
// that a save wrote exactly the worlds of the document, not how the format is laid out.
QByteArray bytesOf(const std::vector<WorldCodes>& worlds)
{
    const std::string s = encodeWorlds(worlds);
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, so tests that care whether a file exists ask
    // QFile::exists instead.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The bytes are on disk once the function returns, because the destructor of the QFile flushes
    // and closes it.
    f.write(bytes);
}

// Answers every message box that opens with the next of `answers` (button texts) and keeps
// the boxes' texts. A box without a matching button is rejected.
class Boxes : public QObject {
public:
    explicit Boxes(QStringList answers = {}) : answers_(std::move(answers))
    {
        // A modal box runs its own event loop inside the call that opened it, so the test is stuck
        // in that call. The timer still fires in the inner loop, which is why a Boxes object has
        // to exist before the action that may open a box.
        connect(&timer_, &QTimer::timeout, this, &Boxes::poll);
        timer_.start(5);
    }
    // One entry for each box, in the order they opened. Tests use the size to prove how many
    // questions were asked, and an empty list to prove there were none.
    QStringList texts;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box stays the active modal widget until its queued click has run, so a later tick can
        // meet it again. Without the mark it would be recorded twice and use up an answer meant
        // for the next box.
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        texts << box->text();
        // Messages carry file paths, which plain text shows literally instead of reading them as
        // markup.
        QVERIFY(box->textFormat() == Qt::PlainText);
        QCOMPARE(box->windowTitle(), QStringLiteral("Der Tempel des Kemuret"));
        // Answers are used up in order, one for each box, whether or not a button matches. Once
        // none are left, further boxes are rejected.
        const QString want = answers_.isEmpty() ? QString() : answers_.takeFirst();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == want) {
                // Queued, so that the box closes from the event loop after this timer handler has
                // returned, not in the middle of it.
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
        QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
    }
    QStringList answers_;
    QTimer timer_;
};

// Here `button` is the button that changed and `held` the set that is down after the event. A move
// therefore passes Qt::NoButton with the held set, and a release passes the button with nothing
// held.
void mouse(QWidget* w, QEvent::Type type, int cell, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(EditorField::cellRect(cell).center()),
                  w->mapToGlobal(QPointF(EditorField::cellRect(cell).center())), button, held,
                  Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the caller can look at the document
    // straight away.
    QApplication::sendEvent(w, &e);
}

// Presses on `from`, moves over `to` and lets go there.
void drag(EditorField* f, int from, int to, Qt::MouseButton button = Qt::LeftButton)
{
    // There is just one move, straight to the target, so the cells in between are painted only if
    // the field fills the line itself. With `from` equal to `to` this is a plain click on one
    // cell.
    mouse(f, QEvent::MouseButtonPress, from, button, button);
    mouse(f, QEvent::MouseMove, to, Qt::NoButton, button);
    mouse(f, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// The codes of the world shown, as the document holds them.
QString tags(const EditorWindow& e, int from, int count)
{
    // Cells are counted row by row, 20 to a row, so from 20 with count 7 gives the first seven
    // cells of the second row. A single digit per cell keeps the string aligned with the cells.
    QString s;
    for (int i = from; i < from + count; ++i)
        s += QString::number(e.document().world(e.currentWorld())[static_cast<std::size_t>(i)]);
    return s;
}

QString tag(const EditorWindow& e, int i)
{
    return tags(e, i, 1);
}

// Compares the whole visible text and returns null if nothing matches, so callers check the result
// before they trigger it.
QAction* action(QWidget* w, const QString& text)
{
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Looks for the object name, which can differ from the label: the button named "OK" shows "O.K.".
QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Without root's right to write everywhere for as long as it lives.
class WithoutRoot {
public:
    WithoutRoot()
    {
        // The group has to change first, because after seteuid the process no longer has the right
        // to change it. Only the effective ids are switched, which lets the destructor return to
        // root. For an ordinary user nothing happens here.
        if (::geteuid() == 0 && ::setegid(65534) == 0 && ::seteuid(65534) == 0)
            dropped_ = true;
    }
    ~WithoutRoot()
    {
        // Goes back in reverse order: first the user, then the group with root's rights regained.
        if (dropped_) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }

private:
    bool dropped_ = false;
};

}  // namespace

// Each private slot except cleanup() is one test, and cleanup() runs after each of them. The tests
// share `dir`, so they use different file names, and they keep the window under test in `editor`.
class TestEditor : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void windowAsDesigned();
    void paintingByMouse();
    void undoAndRedoKeys();
    void paging();
    void insertAndDeleteWorlds();
    void saveWritesTheFileAndCloses();
    void checkListsProblemsByWorld();
    void failedSaveKeepsTheOldFileAndTheEditor();
    void fullDiskKeepsTheOldFileAndTheEditor();
    void closingAsksAboutUnsavedChanges();
    void openingReportsRepairsAndLoneLineFeeds();
    void openingAFileThatCannotBeRead();
    void openingAFileOfManyWorldsAsksFirst();
    void mainWindowOpensTheEditorOnce();
    void readOnlyFileIsReplacedOnlyWhenTheDesignerSaysSo();

private:
    EditorWindow* make(const QString& path, std::vector<WorldCodes> worlds);
    // Turns null by itself when the window is deleted, which is how the tests notice that an
    // editor has really closed and gone.
    QPointer<EditorWindow> editor;
    QTemporaryDir dir;
};

void TestEditor::cleanup()
{
    // Also runs after a failed check, which leaves its test early, so no editor window is left
    // over for the next test. Deleting null is harmless if the editor has already closed.
    delete editor.data();
}

EditorWindow* TestEditor::make(const QString& path, std::vector<WorldCodes> worlds)
{
    // The worlds go straight into the window and the file at `path` isn't read here. A test can
    // therefore put something different on disk and see later whether a save replaced it. An empty
    // list shows up as one empty world.
    editor = new EditorWindow(path, std::move(worlds));
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor))
        return nullptr;
    // Keyboard shortcuts such as Ctrl+Z work only in the active window, so the key tests depend on
    // this.
    QApplication::setActiveWindow(editor);
    return editor;
}

void TestEditor::windowAsDesigned()
{
    EditorWindow* e = make(dir.filePath("look.gam"), {playable()});
    QVERIFY(e);
    QWidget* palette = e->findChild<QWidget*>("palette");
    QVERIFY(palette);
    QCOMPARE(palette->toolTip(), QString::fromUtf8("Klick auf das Feld, mit dem du malen möchtest."));
    QCOMPARE(e->field()->toolTip(),
             QString::fromUtf8("Hier kannst du per Mausklick deine Welten erschaffen."));
    QCOMPARE(button(e, "previous")->text(), QStringLiteral("<"));
    QCOMPARE(button(e, "next")->text(), QStringLiteral(">"));
    QCOMPARE(button(e, "previous")->toolTip(), QString::fromUtf8("Eine Seite vor und zurück."));
    QCOMPARE(button(e, "next")->toolTip(), QString::fromUtf8("Eine Seite vor und zurück."));
    QCOMPARE(button(e, "Verschieben")->text(), QStringLiteral("Verschieben"));
    QCOMPARE(button(e, "Verschieben")->toolTip(), QStringLiteral("Ganzes Fenster verschieben."));
    QCOMPARE(button(e, "OK")->text(), QStringLiteral("O.K."));
    QCOMPARE(button(e, "OK")->toolTip(), QStringLiteral("O.K.:Welt speichern und beenden"));
    QCOMPARE(e->findChild<QLabel*>("worldLabel")->text(), QStringLiteral("Welt 1 / 1"));

    // The palette to the right of the field, "O.K." below it, the page buttons below the field.
    const auto geo = [e](QWidget* w) { return QRect(w->mapTo(e, QPoint(0, 0)), w->size()); };
    // All rectangles are mapped into the coordinates of the editor window, so widgets with
    // different parents can be compared.
    const QRect field = geo(e->field()), pal = geo(palette), ok = geo(button(e, "OK"));
    QCOMPARE(field.size(), QSize(404, 304));
    QVERIFY(pal.left() > field.right());
    QVERIFY(ok.top() > pal.bottom());
    QVERIFY(ok.left() > field.right());
    const QRect prev = geo(button(e, "previous")), shift = geo(button(e, "Verschieben")),
                next = geo(button(e, "next"));
    QVERIFY(prev.top() > field.bottom());
    QVERIFY(prev.right() < shift.left() && shift.right() < next.left());

    // Each cell: the code as Tag and the editor's own block picture.
    for (int i : {0, 21, 22, 23, 40}) {
        // The five cells cover every code of the playable world: 0 and 40 are 1, 21 is 4, 22 is 2
        // and 23 is 5.
        const int code = playable()[static_cast<std::size_t>(i)];
        QCOMPARE(tag(*e, i), QString::number(code));
        QVERIFY(fieldShowsDocument(*e));
        QCOMPARE(e->field()->cell(i), kemuret::block(code));
    }
    // The palette shows the game's own tile pictures.
    auto* tiles = e->findChild<PaletteWidget*>(QStringLiteral("palette"));
    QVERIFY(tiles);
    // Both sides are converted to the same pixel format, since images that look alike but differ
    // in format might not compare equal.
    const QImage shown = tiles->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int k = 0; k < 8; ++k)
        QCOMPARE(shown.copy(PaletteWidget::tileRect(k)),
                 blockPixmap(k).toImage().convertToFormat(QImage::Format_RGB32));
}

void TestEditor::paintingByMouse()
{
    EditorWindow* e = make(dir.filePath("paint.gam"), {});
    QVERIFY(e);
    auto* palette = static_cast<PaletteWidget*>(e->findChild<QWidget*>("palette"));
    QTest::mouseClick(palette, Qt::LeftButton, {}, PaletteWidget::tileRect(Coin).center());
    QCOMPARE(e->chosenTile(), int(Coin));

    // From (1,1) to (5,1) is cell 21 to cell 25. The string from cell 20 then reads "0222220",
    // with an untouched cell at either end to show that the stroke didn't run over.
    drag(e->field(), cellIndex(1, 1), cellIndex(5, 1));
    QCOMPARE(tags(*e, 20, 7), QStringLiteral("0222220"));
    QVERIFY(fieldShowsDocument(*e));
    for (int x = 1; x <= 5; ++x) QCOMPARE(e->field()->cell(cellIndex(x, 1)), kemuret::block(Coin));
    QCOMPARE(e->document().world(0)[cellIndex(3, 1)], std::uint8_t(Coin));

    // A fast diagonal drag leaves no gaps.
    QTest::keyClick(e, Qt::Key_7);
    // The digit key chooses the tile with that code, without the palette.
    QCOMPARE(e->chosenTile(), int(Stone));
    // The line passes (0,3), (1,4), (2,5) and (3,6), which are cells 60, 81, 102 and 123, though
    // only the two ends get a mouse event.
    drag(e->field(), cellIndex(0, 3), cellIndex(3, 6));
    for (int d = 0; d <= 3; ++d) QCOMPARE(tag(*e, cellIndex(d, 3 + d)), QStringLiteral("7"));
    QVERIFY(fieldShowsDocument(*e));

    // The right button paints the empty field.
    drag(e->field(), cellIndex(2, 1), cellIndex(3, 1), Qt::RightButton);
    // Cells 22 and 23 are cleared, so the five coins become one on the left and two on the right.
    QCOMPARE(tags(*e, 20, 7), QStringLiteral("0200220"));
    QVERIFY(fieldShowsDocument(*e));
    QCOMPARE(e->field()->cell(cellIndex(2, 1)), kemuret::block(Empty));
    QVERIFY(e->isWindowModified());

    // Every stroke is one step.
    e->undo();
    // The three undo calls take back the right-button stroke, then the stone diagonal, then the
    // row of coins. A step for each cell would need many more calls.
    QCOMPARE(tags(*e, 20, 7), QStringLiteral("0222220"));
    QVERIFY(fieldShowsDocument(*e));
    e->undo();
    QCOMPARE(tag(*e, cellIndex(1, 4)), QStringLiteral("0"));
    QVERIFY(fieldShowsDocument(*e));
    e->undo();
    QCOMPARE(e->document().world(0), WorldCodes{});
    // Undoing back to the starting state also clears the modified mark, so it follows the state of
    // the document and not whether anything was ever painted.
    QVERIFY(!e->isWindowModified());
}

void TestEditor::undoAndRedoKeys()
{
    EditorWindow* e = make(dir.filePath("keys.gam"), {});
    QVERIFY(e);
    // No tile has been chosen yet, so this paints with the tile preselected in a new editor, which
    // the check for "1" further down shows to be code 1.
    drag(e->field(), 0, 3);
    const WorldCodes painted = e->document().world(0);
    QVERIFY(painted != WorldCodes{});
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->document().world(0), WorldCodes{});
    QCOMPARE(tag(*e, 0), QStringLiteral("0"));
    QVERIFY(fieldShowsDocument(*e));
    QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(e->document().world(0), painted);
    QCOMPARE(tag(*e, 0), QStringLiteral("1"));
    QVERIFY(fieldShowsDocument(*e));
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second key for redo. The undo just before it gives it something to redo.
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e->document().world(0), painted);
}

void TestEditor::paging()
{
    EditorWindow* e = make(dir.filePath("pages.gam"), {playable()});
    QVERIFY(e);
    auto* label = e->findChild<QLabel*>("worldLabel");
    QVERIFY(!button(e, "previous")->isEnabled());
    QTest::mouseClick(button(e, "next"), Qt::LeftButton);  // on the last world: a new one
    QCOMPARE(e->document().count(), 2);
    QCOMPARE(label->text(), QStringLiteral("Welt 2 / 2"));
    QCOMPARE(tags(*e, 20, 5), QStringLiteral("00000"));
    QVERIFY(fieldShowsDocument(*e));
    // One click in the second world, so that the undo history holds a stroke on top of the added
    // world.
    drag(e->field(), 0, 0);

    QTest::mouseClick(button(e, "previous"), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("Welt 1 / 2"));
    QCOMPARE(tags(*e, 20, 5), QStringLiteral("14251"));
    QVERIFY(fieldShowsDocument(*e));
    QTest::mouseClick(button(e, "next"), Qt::LeftButton);  // not the last: no new world
    QCOMPARE(e->document().count(), 2);
    QCOMPARE(tag(*e, 0), QStringLiteral("1"));
    QVERIFY(fieldShowsDocument(*e));

    // Undo goes back through the stroke and the new world, showing the world it changes.
    e->showWorld(0);
    e->undo();
    // The test had gone back to the first world, yet undoing the stroke brings up the second one.
    // currentWorld() counts from 0 while the label counts from 1, so 1 here is "Welt 2".
    QCOMPARE(e->currentWorld(), 1);
    QCOMPARE(tag(*e, 0), QStringLiteral("0"));
    QVERIFY(fieldShowsDocument(*e));
    e->undo();
    QCOMPARE(e->document().count(), 1);
    QCOMPARE(label->text(), QStringLiteral("Welt 1 / 1"));
}

void TestEditor::insertAndDeleteWorlds()
{
    // The two worlds differ only in their first cell, so the code at cell 0 tells which one is
    // shown.
    const WorldCodes a = world({"1"}), b = world({"2"});
    EditorWindow* e = make(dir.filePath("insert.gam"), {a, b});
    QVERIFY(e);
    QAction* del = action(e, QString::fromUtf8("Welt löschen"));
    QAction* before = action(e, QString::fromUtf8("Neue Welt davor einfügen"));
    QAction* after = action(e, QString::fromUtf8("Neue Welt dahinter einfügen"));
    QVERIFY(del && before && after);

    before->trigger();
    QCOMPARE(e->document().worlds(), (std::vector<WorldCodes>{WorldCodes{}, a, b}));
    // The new world takes the place of the current one and is shown at once, which moves `a` to
    // index 1 and `b` to index 2.
    QCOMPARE(e->currentWorld(), 0);
    e->showWorld(2);
    after->trigger();
    QCOMPARE(e->document().worlds(), (std::vector<WorldCodes>{WorldCodes{}, a, b, WorldCodes{}}));
    QCOMPARE(e->currentWorld(), 3);
    e->showWorld(1);
    del->trigger();
    QCOMPARE(e->document().worlds(), (std::vector<WorldCodes>{WorldCodes{}, b, WorldCodes{}}));
    // With `a` removed from index 1, `b` moves down to that index and is shown there. The index
    // stays and the world changes.
    QCOMPARE(tag(*e, 0), QStringLiteral("2"));
    QVERIFY(fieldShowsDocument(*e));
    e->undo();
    QCOMPARE(e->document().worlds(), (std::vector<WorldCodes>{WorldCodes{}, a, b, WorldCodes{}}));
    QCOMPARE(tag(*e, 0), QStringLiteral("1"));
    QVERIFY(fieldShowsDocument(*e));

    del->trigger();
    del->trigger();
    del->trigger();
    QCOMPARE(e->document().count(), 1);
    // Three deletions take the four worlds down to one. The last world can't be deleted, so the
    // document never becomes empty by this action.
    QVERIFY(!del->isEnabled());
}

void TestEditor::saveWritesTheFileAndCloses()
{
    const QString path = dir.filePath("save.gam");
    // The old contents differ from anything the editor would write, so a match afterwards proves
    // that the whole file was replaced.
    writeAll(path, "old contents\r\n");
    EditorWindow* e = make(path, {playable(), playable()});
    QVERIFY(e);
    drag(e->field(), cellIndex(10, 5), cellIndex(12, 5));
    Boxes boxes;
    QTest::mouseClick(button(e, "OK"), Qt::LeftButton);
    // Both worlds pass the check and the file is writable, so saving asks nothing.
    QCOMPARE(boxes.texts, QStringList{});
    QCOMPARE(readAll(path), bytesOf(e->document().worlds()));
    // The window is deleted from the event loop and not within the click, so the test has to wait
    // for it.
    QTRY_VERIFY(editor.isNull());
}

void TestEditor::checkListsProblemsByWorld()
{
    const QString path = dir.filePath("check.gam");
    WorldCodes twoHeroes = playable();
    // The world already has a hero in its second row, so this makes two.
    twoHeroes[cellIndex(10, 10)] = Hero;
    EditorWindow* e = make(path, {playable(), WorldCodes{}, twoHeroes});
    QVERIFY(e);
    {
        // "Zurück" returns to the editor without saving. The file didn't exist before, so its
        // absence afterwards is proof that nothing was written.
        Boxes boxes({QString::fromUtf8("Zurück")});
        e->saveAndClose();
        QCOMPARE(boxes.texts.size(), 1);
        const QString text = boxes.texts.first();
        QVERIFY(!text.contains(QStringLiteral("Welt 1:")));
        QVERIFY2(text.contains(QStringLiteral("Welt 2 (Warnung): Kein Held.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Welt 3 (Warnung): 2 Helden; das Spiel nimmt den letzten.")),
                 qPrintable(text));
        QVERIFY(!QFile::exists(path));
        QVERIFY(e->isVisible());
    }
    {
        Boxes boxes({QStringLiteral("Trotzdem speichern")});
        e->saveAndClose();
        QCOMPARE(boxes.texts.size(), 1);
    }
    // The worlds are saved as they are: warnings change nothing in the document.
    QCOMPARE(readAll(path), bytesOf({playable(), WorldCodes{}, twoHeroes}));
    QTRY_VERIFY(editor.isNull());
}

void TestEditor::failedSaveKeepsTheOldFileAndTheEditor()
{
    // A folder of its own, because the test changes its permissions and lists everything in it.
    QTemporaryDir folder;
    const QString path = folder.filePath("kept.gam");
    const QByteArray old = bytesOf({playable()});
    writeAll(path, old);
    EditorWindow* e = make(path, {playable()});
    QVERIFY(e);
    drag(e->field(), cellIndex(10, 10), cellIndex(11, 10));
    const std::vector<WorldCodes> edited = e->document().worlds();

    // Mode 0555 forbids creating or renaming files in the folder, while kept.gam itself stays
    // writable. The save is expected to fail all the same, so it must depend on the folder and not
    // just write over the old file.
    QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0555) == 0);
    {
        WithoutRoot unprivileged;
        // AT_EACCESS asks with the effective ids, the ones WithoutRoot changes; a plain access()
        // would use the real ones. If the folder can still be written, the save wouldn't fail and
        // the test is skipped, after the mode is restored so the folder can be removed.
        if (::faccessat(AT_FDCWD, QFile::encodeName(folder.path()).constData(), W_OK, AT_EACCESS) == 0) {
            ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
            QSKIP("no way to make a folder read-only here");
        }
        Boxes boxes;
        e->saveAndClose();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QDir::toNativeSeparators(path)),
                 qPrintable(boxes.texts.first()));
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("nicht gespeichert")),
                 qPrintable(boxes.texts.first()));
    }
    // Done after the block, when the process has its first identity back, since only the owner of
    // the folder or root may change its mode.
    QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0700) == 0);
    QCOMPARE(readAll(path), old);
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.gam"});
    QVERIFY(!editor.isNull());
    QVERIFY(e->isVisible());
    QVERIFY(e->document().modified());
    QCOMPARE(e->document().worlds(), edited);

    // Once the folder can be written again, the same editor saves everything.
    Boxes boxes;
    e->saveAndClose();
    QCOMPARE(boxes.texts, QStringList{});
    QCOMPARE(readAll(path), bytesOf(edited));
}

// A disk that fills up during the save: files may grow only to `limit` bytes for as long
// as it lives (writes past it fail with EFBIG instead of a signal).
class FileSizeLimit {
public:
    // The limit holds for the whole process, so the object should live only around the save
    // itself.
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. When it is ignored, the write call returns an error
        // that the editor can report.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        // Only the soft limit is lowered. An ordinary user could not raise the hard limit again,
        // and the destructor would then fail to restore it.
        lower.rlim_cur = limit;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // The handler returns only after the limit has been lifted, so no write can meet the low
        // limit with the default action in place.
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

void TestEditor::fullDiskKeepsTheOldFileAndTheEditor()
{
    // 20 worlds (6,040 bytes) saved as 40 (12,080 bytes) with room for none, one or two pages.
    for (rlim_t limit : {rlim_t{0}, rlim_t{4096}, rlim_t{8192}}) {
        QTemporaryDir folder;
        const QString path = folder.filePath("full.gam");
        const QByteArray old = bytesOf(std::vector<WorldCodes>(20, playable()));
        // Each world takes 302 bytes, its 300 cells and a line end of two bytes: 20 times 302 is
        // 6,040.
        QCOMPARE(old.size(), 6040);
        writeAll(path, old);
        // The editor gets twice the worlds of the file on disk, so the save needs 12,080 bytes and
        // runs into each of the three limits, the largest being 8,192.
        EditorWindow* e = make(path, std::vector<WorldCodes>(40, playable()));
        QVERIFY(e);
        drag(e->field(), cellIndex(10, 10), cellIndex(11, 10));
        const std::vector<WorldCodes> edited = e->document().worlds();
        QStringList texts;
        {
            Boxes boxes;
            FileSizeLimit full(limit);
            QVERIFY(full.ok());
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
            // Copied out because `boxes` ends with the block. The checks run after the limit is
            // lifted, so reading, comparing and reporting aren't affected by it.
            texts = boxes.texts;
        }
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"full.gam"});
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(QStringLiteral("nicht gespeichert")), qPrintable(texts.first()));
        // The reason for the failure has to reach the user, not just the fact that nothing was
        // saved.
        QVERIFY2(texts.first().contains(QString::fromUtf8("zu groß")), qPrintable(texts.first()));
        QVERIFY(!editor.isNull());
        QVERIFY(e->isVisible());
        QVERIFY(e->document().modified());
        QCOMPARE(e->document().worlds(), edited);
        // The next round stores a new window in `editor`, and cleanup() would delete only the last
        // one.
        delete editor.data();
    }
}

void TestEditor::closingAsksAboutUnsavedChanges()
{
    const QString path = dir.filePath("close.gam");
    const QByteArray old = bytesOf({playable()});
    writeAll(path, old);
    EditorWindow* e = make(path, {playable()});
    QVERIFY(e);
    {
        Boxes boxes;
        e->close();  // nothing changed: no question
        QCOMPARE(boxes.texts, QStringList{});
        // Waits for the closed window to be deleted before a second editor is made for the same
        // pointer.
        QTRY_VERIFY(editor.isNull());
    }
    e = make(path, {playable()});
    QVERIFY(e);
    drag(e->field(), 100, 101);
    {
        Boxes boxes({QStringLiteral("Abbrechen")});
        e->close();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains(QStringLiteral("close.gam")));
        QVERIFY(e->isVisible());
    }
    {
        Boxes boxes({QStringLiteral("Verwerfen")});
        e->close();
        QCOMPARE(boxes.texts.size(), 1);
        QTRY_VERIFY(editor.isNull());
    }
    // Neither the cancelled nor the discarded close may have touched the file.
    QCOMPARE(readAll(path), old);

    // "Speichern" saves and closes.
    e = make(path, {playable()});
    QVERIFY(e);
    drag(e->field(), 100, 101);
    // Taken before closing, because the editor and its document are gone afterwards.
    const QByteArray changed = bytesOf(e->document().worlds());
    {
        Boxes boxes({QStringLiteral("Speichern")});
        e->close();
        QTRY_VERIFY(editor.isNull());
    }
    QCOMPARE(readAll(path), changed);
}

void TestEditor::openingReportsRepairsAndLoneLineFeeds()
{
    // A new file: one empty world, no question.
    {
        Boxes boxes;
        editor = EditorWindow::open(dir.filePath("brandnew.gam"), nullptr, {});
        QVERIFY(editor);
        // The file doesn't exist yet, and the editor still needs one world to show.
        QCOMPARE(editor->document().count(), 1);
        QCOMPARE(boxes.texts, QStringList{});
        delete editor.data();
    }
    // "8" and "9" in world 2, a letter in world 3.
    const QString bad = dir.filePath("bad.gam");
    // Both copies start as a world with 4 in its first cell. The bytes replaced next are
    // characters in the first row, and the line ends stay intact, so the file still splits into
    // three worlds.
    QByteArray w2 = bytesOf({world({"4"})}), w3 = w2;
    w2[1] = '8';
    w2[2] = '9';
    w3[5] = 'x';
    writeAll(bad, bytesOf({playable()}) + w2 + w3);
    {
        Boxes boxes;
        editor = EditorWindow::open(bad, nullptr, {});
        QVERIFY(editor);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().endsWith(QStringLiteral("Welten 2, 3")),
                 qPrintable(boxes.texts.first()));
        // The 8 and the 9 have become empty cells, while the valid 4 beside them is kept.
        QCOMPARE(editor->document().world(1), world({"4"}));
        delete editor.data();
    }
    // Lone LF line ends: read line by line on request, as the game reads otherwise.
    const QString lf = dir.filePath("lf.gam");
    QByteArray lines = bytesOf({playable(), world({"", "4"})});
    // Without a carriage return the game's way of reading sees no line end at all. The two ways of
    // reading therefore give different worlds, and the editor has to ask.
    lines.replace("\r\n", "\n");
    writeAll(lf, lines);
    {
        Boxes boxes({QString::fromUtf8("Zeile für Zeile lesen")});
        editor = EditorWindow::open(lf, nullptr, {});
        QVERIFY(editor);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains(QStringLiteral("LF")));
        QCOMPARE(editor->document().worlds(), (std::vector<WorldCodes>{playable(), world({"", "4"})}));
        delete editor.data();
    }
    {
        Boxes boxes({QString::fromUtf8("Wie das Spiel lesen")});
        editor = EditorWindow::open(lf, nullptr, {});
        QVERIFY(editor);
        // One world: the first 300 characters, the line feed after them is ignored.
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(editor->document().worlds(), std::vector<WorldCodes>{playable()});
        delete editor.data();
    }
}

void TestEditor::openingAFileThatCannotBeRead()
{
    const QString folder = dir.filePath("afolder.gam");
    // A folder with the name of a world file exists but can't be read as a file, whatever rights
    // the user has, so this works for root too.
    QVERIFY(QDir().mkpath(folder));
    Boxes boxes;
    EditorWindow* e = EditorWindow::open(folder, nullptr, {});
    QVERIFY(!e);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(QDir::toNativeSeparators(folder)));
}

void TestEditor::openingAFileOfManyWorldsAsksFirst()
{
    // Empty lines are worlds too: 1,000 open at once, 1,001 only when the designer says so.
    const QString atLimit = dir.filePath("thousand.gam");
    // A single carriage return ends a line, so 1,000 of them make 1,000 empty lines and as many
    // worlds.
    writeAll(atLimit, QByteArray(static_cast<qsizetype>(kEditorWorldLimit), '\r'));
    {
        Boxes boxes;
        editor = EditorWindow::open(atLimit, nullptr, {});
        QVERIFY(editor);
        QCOMPARE(boxes.texts, QStringList{});
        QCOMPARE(editor->document().count(), 1000);
        delete editor.data();
    }
    const QString many = dir.filePath("many.gam");
    writeAll(many, QByteArray(static_cast<qsizetype>(kEditorWorldLimit) + 1, '\r'));
    {
        Boxes boxes({QStringLiteral("Abbrechen")});
        // Cancelling gives null, so no window is made for the file.
        QVERIFY(!EditorWindow::open(many, nullptr, {}));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("1.001 Welten")),
                 qPrintable(boxes.texts.first()));
    }
    {
        Boxes boxes({QString::fromUtf8("Öffnen")});
        editor = EditorWindow::open(many, nullptr, {});
        QVERIFY(editor);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(editor->document().count(), 1001);
        // The label shows the plain number, while the question above groups it in the German way
        // as "1.001".
        QCOMPARE(editor->findChild<QLabel*>("worldLabel")->text(), QStringLiteral("Welt 1 / 1001"));
        delete editor.data();
    }
    // One line as the game reads it, 1,001 worlds when read line by line: asked again.
    const QString lf = dir.filePath("manylf.gam");
    writeAll(lf, QByteArray(static_cast<qsizetype>(kEditorWorldLimit) + 1, '\n'));
    {
        // Two questions follow each other: the first answer switches to reading line by line,
        // which raises the count from 1 to 1,001, and only then does the limit apply.
        Boxes boxes({QString::fromUtf8("Zeile für Zeile lesen"), QStringLiteral("Abbrechen")});
        QVERIFY(!EditorWindow::open(lf, nullptr, {}));
        QCOMPARE(boxes.texts.size(), 2);
        QVERIFY(boxes.texts.last().contains(QStringLiteral("1.001 Welten")));
    }
}

void TestEditor::mainWindowOpensTheEditorOnce()
{
    MainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QAction* make = main.findChild<QAction*>("menugamemake");
    QVERIFY(make && make->isEnabled());

    // Counts the file dialogs that opened, so the test can prove that the third trigger shows
    // none.
    int dialogs = 0;
    QString answer;
    QTimer answerer;
    // The file dialog is modal and holds up trigger() until it closes, so it is answered from a
    // timer. `answer` is captured by reference, and setting it between two triggers changes what
    // the next dialog gets.
    connect(&answerer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || d->property("answered").toBool())
            return;
        d->setProperty("answered", true);
        ++dialogs;
        QCOMPARE(d->nameFilters(), (QStringList{"Spiel (*.gam)", "Alle Dateien (*)"}));
        if (answer.isEmpty()) {
            QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
        } else {
            QVERIFY(kemuret::testing::typeAndAccept(d, answer));
        }
    });
    answerer.start(5);

    make->trigger();  // cancelled: no editor
    QCOMPARE(dialogs, 1);
    // Cancelling the dialog must not leave an editor behind, not even a hidden one.
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<EditorWindow*>(w));

    answer = dir.filePath("fromMenu");  // a new name without extension
    make->trigger();
    QCOMPARE(dialogs, 2);
    EditorWindow* e = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<EditorWindow*>(w))
            e = found;
    QVERIFY(e);
    // Kept in the member so that cleanup() deletes the window if a later check fails.
    editor = e;
    // The typed name had no extension, and .gam has been added to it.
    QCOMPARE(e->path(), dir.filePath("fromMenu.gam"));
    QVERIFY(e->isVisible());

    make->trigger();  // already open: no dialog, the same editor
    QCOMPARE(dialogs, 2);
    int editors = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        editors += qobject_cast<EditorWindow*>(w) && w->isVisible() ? 1 : 0;
    QCOMPARE(editors, 1);

    // Opening a new name creates no file; that happens only when the world is saved.
    QVERIFY(!QFile::exists(dir.filePath("fromMenu.gam")));
    delete editor.data();
}

// "O.K." on a read-only file asks first; "Abbrechen" keeps file and editor, "Speichern"
// writes, and the file stays read-only.
void TestEditor::readOnlyFileIsReplacedOnlyWhenTheDesignerSaysSo()
{
    const QString path = dir.filePath("locked.gam");
    const QByteArray old = bytesOf({playable()});
    writeAll(path, old);
    // The file is read-only but its folder is not, so unlike in the test with the locked folder
    // the save can succeed once the designer agrees.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    EditorWindow* e = make(path, {playable()});
    QVERIFY(e);
    drag(e->field(), cellIndex(10, 10), cellIndex(11, 10));
    const std::vector<WorldCodes> edited = e->document().worlds();
    {
        Boxes boxes({QStringLiteral("Abbrechen")});
        e->saveAndClose();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().startsWith(QString::fromUtf8("Die Datei ist schreibgeschützt.")),
                 qPrintable(boxes.texts.first()));
        QVERIFY2(boxes.texts.first().contains(QDir::toNativeSeparators(path)),
                 qPrintable(boxes.texts.first()));
    }
    QCOMPARE(readAll(path), old);
    QVERIFY(!editor.isNull());
    // Cancelling leaves the change unsaved and still marked, so the second attempt below has
    // something to write.
    QVERIFY(e->document().modified());
    {
        Boxes boxes({QStringLiteral("Speichern")});
        e->saveAndClose();
        QCOMPARE(boxes.texts.size(), 1);
    }
    QCOMPARE(readAll(path), bytesOf(edited));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    // The mask drops the file type bits from st_mode, leaving only the permissions. They must
    // still be 0444 after the new contents were written.
    QCOMPARE(st.st_mode & 07777, 0444u);
    QTRY_VERIFY(editor.isNull());
}

// Creates the QApplication that the widgets need and runs the test slots in the order they are
// declared.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
