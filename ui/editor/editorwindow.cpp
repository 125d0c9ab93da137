// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/editorwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "game/check/checkandsave.h"
#include "ui/editor/editorfield.h"
#include "ui/editor/palette.h"
#include "ui/editor/patroloverlay.h"
#include "ui/editor/shiftdialog.h"
#include "ui/editor/testplaywindow.h"
#include "ui/paint/pictures.h"
#include "ui/program/filenames.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/panels.h"
#include "ui/windows/caption.h"
#include "ui/windows/messagebox.h"
#include "ui/windows/placement.h"

namespace kemuret::ui {

namespace {

// Builds the editor window and joins the mouse field, the palette, the menus and the helper
// windows to one document, doc_, which holds the worlds and their undo steps. Strokes from the
// field go through paintCell into the document; commands that change whole worlds alter the
// document first and then call showWorld, which redraws the field and ends in refresh. current_ is
// the index of the world shown, counted from 0, while labels and messages count from 1. Commands
// end a running stroke before they read or save the worlds.
const QColor kGrey(192, 192, 192);

constexpr int kFieldLeft = 8, kFieldTop = 8;
// The field's two-pixel inset on each side is counted here too, as EditorField sets its own size
// by the same sum. With 20 x 15 cells that gives 404 x 304, so the palette starts at x = 420 and
// the bottom row at y = 320.
constexpr int kFieldWidth = 2 * 2 + kColumns * 20, kFieldHeight = 2 * 2 + kRows * 20;
constexpr int kPaletteLeft = kFieldLeft + kFieldWidth + 8;
constexpr int kPaletteWidth = PaletteWidget::kWidth;
constexpr int kBottomTop = kFieldTop + kFieldHeight + 8;
constexpr int kButtonHeight = 25;

}  // namespace

// ---------------------------------------------------------------- window

EditorWindow::EditorWindow(const QString& path, std::vector<WorldCodes> worlds, std::string file)
    : QMainWindow(nullptr),
      doc_(std::move(worlds)),
      path_(path),
      file_(file.empty() ? fileSystemPath(path) : std::move(file))
{
    setObjectName(QStringLiteral("Editor"));
    // The window deletes itself once a close is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt puts its mark for unsaved changes at [*] while setWindowModified is on.
    setWindowTitle(QStringLiteral("Editor - %1[*]").arg(QFileInfo(path).fileName()));
    setWindowIcon(gameIcon());

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3D1"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kGrey);
    panel->setPalette(pal);
    panel->setFixedSize(kPaletteLeft + kPaletteWidth + 8, kBottomTop + kButtonHeight + 8);
    setCentralWidget(panel);

    // The three build steps come before showWorld, whose refresh uses the field, the overlay, the
    // label, the buttons and the actions without testing for null.
    buildField(panel);
    buildButtons(panel);
    buildMenus();
    // Holds the window at the size its contents ask for, so that it grows and shrinks with a part
    // docked beside the panel.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    showWorld(0);
    Caption::give(this);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::buildField(QWidget* panel)
{
    field_ = new EditorField(panel);
    field_->move(kFieldLeft, kFieldTop);
    // The code is fixed at the press: choosing another tile during the drag changes nothing until
    // the next stroke. The right button erases. beginStroke must come before the first paintCell,
    // so that the first cell belongs to the stroke.
    connect(field_, &EditorField::strokeStarted, this, [this](int cell, Qt::MouseButton button) {
        strokeCode_ =
            button == Qt::LeftButton ? static_cast<std::uint8_t>(chosenTile()) : std::uint8_t{Empty};
        doc_.beginStroke(current_);
        paintCell(cell);
    });
    connect(field_, &EditorField::strokeMoved, this, &EditorWindow::paintCell);
    connect(field_, &EditorField::strokeEnded, this, [this] {
        doc_.endStroke();
        refresh();
    });

    // A child of the field, so it lies over the cells and moves with them.
    patrols_ = new PatrolOverlay(field_);
    patrols_->hide();

    palette_ = new PaletteWidget(panel);
    palette_->move(kPaletteLeft, kFieldTop);
}

void EditorWindow::buildButtons(QWidget* panel)
{
    const QFont font = classicFont("MS Sans Serif", 8.25, false);
    auto button = [&](const char* name, const QString& text, const QRect& r, const char* tip) {
        auto* b = new QPushButton(text, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        b->setFont(font);
        // Without focus the buttons do not take the keyboard, and the digit keys still reach the
        // window's keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        if (tip)
            b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    ok_ = button("OK", QStringLiteral("O.K."),
                 QRect(kPaletteLeft - 2, kFieldTop + kFieldHeight - kButtonHeight, 40, kButtonHeight),
                 "O.K.:Welt speichern und beenden");
    // Centres the group of three buttons, 152 wide with its gaps, under the field: 8 + (404 - 152)
    // / 2 = 134. The offsets 32 and 124 below are the widths and gaps to its left, so they change
    // together with this sum.
    const int groupLeft = kFieldLeft + (kFieldWidth - (28 + 4 + 88 + 4 + 28)) / 2;
    previous_ = button("previous", QStringLiteral("<"), QRect(groupLeft, kBottomTop, 28, kButtonHeight),
                       "Eine Seite vor und zurück.");
    shiftButton_ =
        button("Verschieben", QStringLiteral("Verschieben"),
               QRect(groupLeft + 32, kBottomTop, 88, kButtonHeight), "Ganzes Fenster verschieben.");
    next_ = button("next", QStringLiteral(">"), QRect(groupLeft + 124, kBottomTop, 28, kButtonHeight),
                   "Eine Seite vor und zurück.");
    test_ = button("Testen", QStringLiteral("Testen"),
                   QRect(kFieldLeft + kFieldWidth - 56, kBottomTop, 56, kButtonHeight),
                   "Die gezeigte Welt gleich spielen (F9)");
    connect(ok_, &QPushButton::clicked, this, &EditorWindow::saveAndClose);
    connect(previous_, &QPushButton::clicked, this, &EditorWindow::previousWorld);
    connect(next_, &QPushButton::clicked, this, &EditorWindow::nextWorld);
    connect(shiftButton_, &QPushButton::clicked, this, &EditorWindow::openShift);
    connect(test_, &QPushButton::clicked, this, &EditorWindow::testPlay);

    worldLabel_ = new QLabel(panel);
    worldLabel_->setObjectName(QStringLiteral("worldLabel"));
    // Fills the space left of the button group, with two pixels free on either side.
    worldLabel_->setGeometry(kFieldLeft + 2, kBottomTop, groupLeft - kFieldLeft - 4, kButtonHeight);
    worldLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    worldLabel_->setFont(classicFont("MS Sans Serif", 8.25, true));
}

void EditorWindow::buildMenus()
{
    // slot is a template parameter, so that members of EditorWindow and QWidget::close both fit.
    auto add = [this](QMenu* menu, const QString& text, const QList<QKeySequence>& keys, auto slot) {
        QAction* a = menu->addAction(text);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("Datei"));
    add(file, QStringLiteral("Speichern und beenden"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
        &EditorWindow::saveAndClose);
    add(file, QStringLiteral("Testen"), {QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_T)},
        &EditorWindow::testPlay);
    file->addSeparator();
    add(file, QString::fromUtf8("Schließen"), {QKeySequence(Qt::CTRL | Qt::Key_W)}, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    undo_ =
        add(edit, QString::fromUtf8("Rückgängig"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &EditorWindow::undo);
    redo_ = add(edit, QStringLiteral("Wiederholen"),
                {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                &EditorWindow::redo);
    edit->addSeparator();
    add(edit, QStringLiteral("Verschieben..."), {}, &EditorWindow::openShift);

    QMenu* world = menuBar()->addMenu(QStringLiteral("Welt"));
    add(world, QStringLiteral("Vorige Welt"), {QKeySequence(Qt::Key_PageUp)}, &EditorWindow::previousWorld);
    add(world, QString::fromUtf8("Nächste Welt"), {QKeySequence(Qt::Key_PageDown)}, &EditorWindow::nextWorld);
    world->addSeparator();
    add(world, QString::fromUtf8("Neue Welt davor einfügen"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}, &EditorWindow::insertWorldBefore);
    add(world, QString::fromUtf8("Neue Welt dahinter einfügen"), {QKeySequence(Qt::CTRL | Qt::Key_N)},
        &EditorWindow::insertWorldAfter);
    delete_ = add(world, QString::fromUtf8("Welt löschen"), {QKeySequence(Qt::CTRL | Qt::Key_Delete)},
                  &EditorWindow::deleteWorld);

    QMenu* check = menuBar()->addMenu(QString::fromUtf8("Prüfen"));
    add(check, QString::fromUtf8("Lösbar?"), {QKeySequence(Qt::Key_F7)}, &EditorWindow::checkSolvable);
    patrolAction_ = check->addAction(QString::fromUtf8("Wege der Wächter zeigen"));
    patrolAction_->setCheckable(true);
    patrolAction_->setShortcut(QKeySequence(Qt::Key_F8));
    patrolAction_->setShortcutContext(Qt::WindowShortcut);
    // toggled rather than triggered: the overlay then follows the check mark however it was
    // changed.
    connect(patrolAction_, &QAction::toggled, this, &EditorWindow::showPatrols);
}

void EditorWindow::chooseTile(int k)
{
    palette_->choose(k);
}
int EditorWindow::chosenTile() const
{
    return palette_->chosen();
}

// Runs for every cell of a stroke, so it updates only the cell, the modified mark and the shift
// arrows; the rest waits for the refresh at the stroke's end. When the document reports no change,
// nothing is redrawn.
void EditorWindow::paintCell(int cell)
{
    if (!doc_.paint(cell, strokeCode_))
        return;
    field_->showCode(cell, strokeCode_);
    setWindowModified(true);
    if (shift_)
        shift_->showArrows();
}

void EditorWindow::showWorld(int index)
{
    doc_.endStroke();
    // The clamp needs at least one world in the document: with none, the upper bound would be -1,
    // below the lower one.
    current_ = std::clamp(index, 0, doc_.count() - 1);
    field_->showWorld(doc_.world(current_));
    refresh();
}

void EditorWindow::refresh()
{
    worldLabel_->setText(QStringLiteral("Welt %1 / %2").arg(current_ + 1).arg(doc_.count()));
    undo_->setEnabled(doc_.canUndo());
    redo_->setEnabled(doc_.canRedo());
    delete_->setEnabled(doc_.count() > 1);
    // Only the way back has an end. The next button stays enabled on the last world, because
    // nextWorld adds a new one there.
    previous_->setEnabled(current_ > 0);
    setWindowModified(doc_.modified());
    if (shift_)
        shift_->showArrows();
    // A hidden overlay is left as it is; showPatrols gives it the current world before showing it.
    if (patrols_->isVisible())
        patrols_->setWorld(doc_.world(current_));
    if (solve_)
        solve_->editorChanged();
}

// Reuses an open solve window and builds one only when solve_ is null. As the window deletes
// itself on close, solve_ must be null again by the next call.
void EditorWindow::checkSolvable()
{
    doc_.endStroke();
    if (!solve_) {
        auto showWin = [this](const std::string& recording) { startTestPlay(recording); };
        // True only while the given world is still the one shown and its codes are unchanged. The
        // bounds test stands before doc_.world, so that the index is in range when the codes are
        // read.
        solve_ = new SolveWindow(this, showWin, [this](int world, const WorldCodes& codes) {
            return world == current_ && world < doc_.count() && doc_.world(world) == codes;
        });
        solve_->setAttribute(Qt::WA_DeleteOnClose);
        if (QGuiApplication::platformName() == QLatin1String("wayland"))
            dockSolveWindow();
        else
            placeBeside(solve_, this);  // so that the field stays in view
    }
    solve_->start(current_, doc_.world(current_));
    solve_->show();
    solve_->raise();
}

void EditorWindow::dockSolveWindow()
{
    // A compositor opens a window where it likes, over the field as likely as not: here
    // "Lösbar?" is a part of the editor window, to the right of the palette, under its caption.
    if (!centralWidget()->layout()) {
        // takeCentralWidget hands the panel over without deleting it; setCentralWidget alone would
        // delete the old one. The panel places its children by coordinates and has no layout, so a
        // layout on the central widget means this wrapping was already done, and later calls reuse
        // the row.
        QWidget* panel = takeCentralWidget();
        auto* both = new QWidget(this);
        auto* row = new QHBoxLayout(both);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(panel, 0, Qt::AlignTop);
        setCentralWidget(both);
    }
    auto* frame = new QGroupBox(solve_->windowTitle(), centralWidget());
    frame->setObjectName(QStringLiteral("SolvePart"));
    auto* inside = new QVBoxLayout(frame);
    // Turns the window into a plain child of the frame. setParent also hides it, so the show() in
    // checkSolvable is needed afterwards.
    solve_->setParent(frame, Qt::Widget);
    inside->addWidget(solve_);
    // The cast holds because the only layout the central widget gets is the QHBoxLayout made
    // above.
    static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(frame, 0, Qt::AlignTop);
    connect(solve_, &QWidget::windowTitleChanged, frame, &QGroupBox::setTitle);
    // Closed, it leaves the editor as it was.
    connect(solve_, &QObject::destroyed, frame, &QObject::deleteLater);
}

void EditorWindow::showPatrols(bool shown)
{
    // The world is set before the overlay appears, so that it does not show the ways of an earlier
    // one.
    if (shown)
        patrols_->setWorld(doc_.world(current_));
    patrols_->setVisible(shown);
}

void EditorWindow::previousWorld()
{
    // The button is disabled on the first world, but the menu entry and its key are not, so the
    // test is needed.
    if (current_ > 0)
        showWorld(current_ - 1);
}

// On the last world this appends one and moves to it. With 3 worlds and current_ at 2, the new one
// goes in at index 3 and is shown as world 4 of 4. The stroke ends first, because the insertion
// comes before showWorld.
void EditorWindow::nextWorld()
{
    doc_.endStroke();
    if (current_ == doc_.count() - 1)
        doc_.insertWorld(doc_.count());
    showWorld(current_ + 1);
}

void EditorWindow::insertWorldBefore()
{
    doc_.insertWorld(current_);
    // The new world has taken the index current_, and the one shown before now follows it.
    showWorld(current_);
}

void EditorWindow::insertWorldAfter()
{
    doc_.insertWorld(current_ + 1);
    showWorld(current_ + 1);
}

void EditorWindow::deleteWorld()
{
    // After a removal the same index shows the world that followed. If the last of 3 was removed,
    // current_ is 2 and the count 2, so index 1 is shown.
    if (doc_.removeWorld(current_))
        showWorld(std::min(current_, doc_.count() - 1));
}

// The document names the world its step changed, and the editor goes there even if another one was
// shown. A negative number means there was nothing to undo; redo works the same way.
void EditorWindow::undo()
{
    const int w = doc_.undo();
    if (w >= 0)
        showWorld(w);
}

void EditorWindow::redo()
{
    const int w = doc_.redo();
    if (w >= 0)
        showWorld(w);
}

// One dialog serves the window and is brought to the front when asked for again. It stays open
// beside the editor, which is why paintCell and refresh keep its arrows up to date.
void EditorWindow::openShift()
{
    doc_.endStroke();
    if (!shift_)
        shift_ = new ShiftDialog(*this);
    shift_->show();
    shift_->raise();
    shift_->activateWindow();
}

void EditorWindow::shiftWorld(int k)
{
    // One undo step; refused when a tile would leave the grid.
    doc_.endStroke();
    if (doc_.shift(current_, k))
        showWorld(current_);
}

void EditorWindow::testPlay()
{
    startTestPlay();
}

// Only one test play runs at a time: while it is open, a further call returns it and drops the
// recording given.
TestPlayWindow* EditorWindow::startTestPlay(std::string recording)
{
    doc_.endStroke();
    if (testPlay_)
        return testPlay_;
    // The world shown and the ones after it, as the game would read them from the file.
    std::vector<std::string> lines;
    // With world 3 of 5 shown, current_ is 2: the lines hold indices 2 to 4, and the window gets 3
    // as the number of its first world.
    for (int n = current_; n < doc_.count(); ++n) lines.push_back(encodeWorld(doc_.world(n)));
    testPlay_ = new TestPlayWindow(std::move(lines), current_ + 1, this);
    if (!recording.empty())
        testPlay_->replay(std::move(recording));
    testPlay_->show();
    testPlay_->activateWindow();
    return testPlay_;
}

namespace {

// What the save asks before it replaces a read-only file or changes more than its bytes.
SaveQuestion overwriteQuestion(QWidget* parent, const QString& path)
{
    // Captures path by value, since the function returned is called after this one has ended. Only
    // the first button, index 0, means yes.
    return [parent, path](const std::string& question) {
        return askBox(parent,
                      QString::fromStdString(question) +
                          QStringLiteral("\n\nDatei: %1").arg(QDir::toNativeSeparators(path)),
                      QMessageBox::Warning, {QStringLiteral("Speichern"), QStringLiteral("Abbrechen")}, 1,
                      1) == 0;
    };
}

}  // namespace

// Returns true only when the worlds were written; after a refusal or a failure the document keeps
// its modified state. checkAndSave calls back into goAhead for unplayable worlds and into
// overwriteQuestion for the file itself.
bool EditorWindow::save()
{
    doc_.endStroke();
    // Asks when a world is not playable: one line per world, its problems after each other.
    auto goAhead = [this](const std::vector<WorldFinding>& findings) {
        // One line per world, headed by its worst grade.
        QStringList problems;
        // -1 means no world has been collected yet, so the first flush adds nothing.
        int world = -1;
        Severity worst = Severity::Note;
        QString sentences;
        auto flush = [&] {
            if (world >= 0)
                problems << QStringLiteral("Welt %1 (%2): %3")
                                .arg(world)
                                .arg(QString::fromUtf8(severityWord(worst)), sentences);
        };
        for (const WorldFinding& f : findings) {
            // A change of world closes the line before it, so the findings of one world must stand
            // next to each other; apart, they would give it two lines.
            if (f.world != world) {
                flush();
                world = f.world;
                worst = f.severity;
                sentences.clear();
            }
            // min picks the worst grade, which relies on worse grades having smaller values in
            // Severity.
            worst = std::min(worst, f.severity);
            sentences +=
                (sentences.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromStdString(f.message);
        }
        // The loop flushes only when the world changes, so the last world's line is added here.
        flush();
        constexpr int kShown = 15;
        // With 18 worlds listed, the box shows 15 lines and one that counts the other 3; the full
        // list goes along as the last argument of askBox.
        QStringList shown = problems.mid(0, kShown);
        if (problems.size() > kShown)
            shown << QString::fromUtf8("… und %1 weitere Welten.").arg(problems.size() - kShown);
        return askBox(this,
                      QString::fromUtf8("Nicht jede Welt ist so spielbar:\n\n%1\n\nTrotzdem speichern?")
                          .arg(shown.join('\n')),
                      QMessageBox::Warning,
                      {QStringLiteral("Trotzdem speichern"), QString::fromUtf8("Zurück")}, 1, 1,
                      problems.size() > kShown ? problems.join('\n') : QString()) == 0;
    };
    std::string reason;
    switch (checkAndSave(doc_.worlds(), file_, goAhead, reason, overwriteQuestion(this, path_))) {
        case SaveResult::Declined: return false;
        case SaveResult::Failed:
            tellBox(this, QString::fromUtf8(
                              "Die Welten konnten nicht gespeichert werden.\n\nDatei: %1\nGrund: %2\n\n"
                              "Die Datei ist unverändert, und im Editor geht nichts verloren.")
                              .arg(QDir::toNativeSeparators(path_), QString::fromStdString(reason)));
            return false;
        case SaveResult::Saved: break;
    }
    // Marked first, so that the refresh finds the document unmodified and clears the mark in the
    // caption.
    doc_.markSaved();
    refresh();
    return true;
}

void EditorWindow::saveAndClose()
{
    if (save()) {
        // Set before close(), so that closeEvent does not ask about changes. If the save fails or
        // is declined, the window stays open.
        saved_ = true;
        close();
    }
}

// After this call closeEvent no longer asks and unsaved changes are dropped, so anything worth
// keeping must be dealt with before.
void EditorWindow::programEnding()
{
    ending_ = true;
}

void EditorWindow::closeEvent(QCloseEvent* e)
{
    doc_.endStroke();
    if (!ending_ && !saved_ && doc_.modified()) {
        const int answer = askBox(
            this,
            QString::fromUtf8("Die Änderungen an %1 sind noch nicht gespeichert.\n\n"
                              "Sollen sie gespeichert oder verworfen werden?")
                .arg(QFileInfo(path_).fileName()),
            QMessageBox::Question,
            {QStringLiteral("Speichern"), QStringLiteral("Verwerfen"), QStringLiteral("Abbrechen")}, 2, 2);
        // Answer 0 saves, 1 discards, 2 cancels. A save that fails or is declined counts as a
        // cancel, so the worlds stay in the editor.
        if (answer == 2 || (answer == 0 && !save())) {
            e->ignore();
            return;
        }
    }
    // The helper windows close only once the editor itself is sure to close; a cancelled close
    // leaves them open.
    if (shift_)
        shift_->close();
    if (solve_)
        solve_->close();
    e->accept();
}

void EditorWindow::keyPressEvent(QKeyEvent* e)
{
    // The digit keys choose the tile, as a click in the palette does.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && e->key() >= Qt::Key_0 &&
        e->key() <= Qt::Key_7) {
        // The number pad's modifier was masked out above, so its digits count too, while Ctrl or
        // Alt with a digit goes on to QMainWindow. The key codes are consecutive: Key_5 - Key_0
        // gives tile 5.
        chooseTile(e->key() - Qt::Key_0);
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

}  // namespace kemuret::ui
