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
#include "game/check/editorwords.h"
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

const QColor kGrey(192, 192, 192);

using editor::kFieldLeft;
using editor::kFieldTop;
using editor::kPaletteLeft;

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QRect toQRect(const editor::Rect& r)
{
    return QRect(r.x, r.y, r.w, r.h);
}

}  // namespace

// ---------------------------------------------------------------- window

EditorWindow::EditorWindow(const QString& path, std::vector<WorldCodes> worlds, std::string file)
    : QMainWindow(nullptr),
      doc_(std::move(worlds)),
      path_(path),
      file_(file.empty() ? fileSystemPath(path) : std::move(file))
{
    setObjectName(QStringLiteral("Editor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(editor::caption(QFileInfo(path).fileName().toStdString())) +
                   QStringLiteral("[*]"));
    setWindowIcon(gameIcon());

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3D1"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kGrey);
    panel->setPalette(pal);
    panel->setFixedSize(editor::kClientWidth, editor::kClientHeight);
    setCentralWidget(panel);

    buildField(panel);
    buildButtons(panel);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    showWorld(0);
    Caption::give(this);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::buildField(QWidget* panel)
{
    field_ = new EditorField(panel);
    field_->move(kFieldLeft, kFieldTop);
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

    patrols_ = new PatrolOverlay(field_);
    patrols_->hide();

    palette_ = new PaletteWidget(panel);
    palette_->move(kPaletteLeft, kFieldTop);
}

void EditorWindow::buildButtons(QWidget* panel)
{
    const QFont font = classicFont("MS Sans Serif", 8.25, false);
    for (const editor::Button& d : editor::buttons()) {
        auto* b = new QPushButton(fromView(d.text), panel);
        b->setObjectName(fromView(d.name));
        b->setGeometry(toQRect(d.place));
        b->setFont(font);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(fromView(d.tip));
        const editor::Command command = d.command;
        connect(b, &QPushButton::clicked, this, [this, command] { trigger(command); });
        switch (command) {
            case editor::Command::SaveAndClose: ok_ = b; break;
            case editor::Command::PreviousWorld: previous_ = b; break;
            case editor::Command::NextWorld: next_ = b; break;
            case editor::Command::Shift: shiftButton_ = b; break;
            case editor::Command::TestPlay: test_ = b; break;
            default: break;
        }
    }

    worldLabel_ = new QLabel(panel);
    worldLabel_->setObjectName(QStringLiteral("worldLabel"));
    worldLabel_->setGeometry(toQRect(editor::worldLabelPlace()));
    worldLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    worldLabel_->setFont(classicFont("MS Sans Serif", 8.25, true));
}

void EditorWindow::trigger(editor::Command command)
{
    using editor::Command;
    switch (command) {
        case Command::SaveAndClose: saveAndClose(); break;
        case Command::TestPlay: testPlay(); break;
        case Command::Close: close(); break;
        case Command::Undo: undo(); break;
        case Command::Redo: redo(); break;
        case Command::Shift: openShift(); break;
        case Command::PreviousWorld: previousWorld(); break;
        case Command::NextWorld: nextWorld(); break;
        case Command::InsertBefore: insertWorldBefore(); break;
        case Command::InsertAfter: insertWorldAfter(); break;
        case Command::DeleteWorld: deleteWorld(); break;
        case Command::Solvable: checkSolvable(); break;
        case Command::Patrols: break;  // a checkable action: its toggle shows them
    }
}

void EditorWindow::buildMenus()
{
    for (const editor::Menu& m : editor::menus()) {
        QMenu* menu = menuBar()->addMenu(fromView(m.title));
        for (const editor::MenuItem& item : m.items) {
            if (item.separatorBefore)
                menu->addSeparator();
            QAction* a = menu->addAction(fromView(item.text));
            QList<QKeySequence> keys;
            for (std::string_view k : item.keys)
                if (!k.empty())
                    keys << QKeySequence(fromView(k), QKeySequence::PortableText);
            a->setShortcuts(keys);
            a->setShortcutContext(Qt::WindowShortcut);
            const editor::Command command = item.command;
            if (item.checkable) {
                a->setCheckable(true);
                connect(a, &QAction::toggled, this, &EditorWindow::showPatrols);
                patrolAction_ = a;
            } else {
                connect(a, &QAction::triggered, this, [this, command] { trigger(command); });
            }
            if (command == editor::Command::Undo)
                undo_ = a;
            else if (command == editor::Command::Redo)
                redo_ = a;
            else if (command == editor::Command::DeleteWorld)
                delete_ = a;
        }
    }
}

void EditorWindow::chooseTile(int k)
{
    palette_->choose(k);
}
int EditorWindow::chosenTile() const
{
    return palette_->chosen();
}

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
    previous_->setEnabled(current_ > 0);
    setWindowModified(doc_.modified());
    if (shift_)
        shift_->showArrows();
    if (patrols_->isVisible())
        patrols_->setWorld(doc_.world(current_));
    if (solve_)
        solve_->editorChanged();
}

void EditorWindow::checkSolvable()
{
    doc_.endStroke();
    if (!solve_) {
        auto showWin = [this](const std::string& recording) { startTestPlay(recording); };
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
    solve_->setParent(frame, Qt::Widget);
    inside->addWidget(solve_);
    static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(frame, 0, Qt::AlignTop);
    connect(solve_, &QWidget::windowTitleChanged, frame, &QGroupBox::setTitle);
    // Closed, it leaves the editor as it was.
    connect(solve_, &QObject::destroyed, frame, &QObject::deleteLater);
}

void EditorWindow::showPatrols(bool shown)
{
    if (shown)
        patrols_->setWorld(doc_.world(current_));
    patrols_->setVisible(shown);
}

void EditorWindow::previousWorld()
{
    if (current_ > 0)
        showWorld(current_ - 1);
}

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
    showWorld(current_);
}

void EditorWindow::insertWorldAfter()
{
    doc_.insertWorld(current_ + 1);
    showWorld(current_ + 1);
}

void EditorWindow::deleteWorld()
{
    if (doc_.removeWorld(current_))
        showWorld(std::min(current_, doc_.count() - 1));
}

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

TestPlayWindow* EditorWindow::startTestPlay(std::string recording)
{
    doc_.endStroke();
    if (testPlay_)
        return testPlay_;
    // The world shown and the ones after it, as the game would read them from the file.
    std::vector<std::string> lines;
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
    return [parent, path](const std::string& question) {
        return askBox(parent,
                      QString::fromStdString(question) +
                          QStringLiteral("\n\nDatei: %1").arg(QDir::toNativeSeparators(path)),
                      QMessageBox::Warning, {QStringLiteral("Speichern"), QStringLiteral("Abbrechen")}, 1,
                      1) == 0;
    };
}

}  // namespace

bool EditorWindow::save()
{
    doc_.endStroke();
    // Asks when a world is not playable: one line per world, its problems after each other.
    auto goAhead = [this](const std::vector<WorldFinding>& findings) {
        const editor::UnplayableQuestion q = editor::unplayableQuestion(findings);
        return askBox(this, QString::fromStdString(q.text), QMessageBox::Warning,
                      {fromView(q.buttons[0]), fromView(q.buttons[1])}, 1, 1,
                      QString::fromStdString(q.details)) == 0;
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
    doc_.markSaved();
    refresh();
    return true;
}

void EditorWindow::saveAndClose()
{
    if (save()) {
        saved_ = true;
        close();
    }
}

void EditorWindow::programEnding()
{
    ending_ = true;
}

void EditorWindow::closeEvent(QCloseEvent* e)
{
    doc_.endStroke();
    if (!ending_ && !saved_ && doc_.modified()) {
        const auto& b = editor::kUnsavedButtons;
        const int answer = askBox(
            this, QString::fromStdString(editor::unsavedQuestion(QFileInfo(path_).fileName().toStdString())),
            QMessageBox::Question, {fromView(b[0]), fromView(b[1]), fromView(b[2])}, 2, 2);
        if (answer == 2 || (answer == 0 && !save())) {
            e->ignore();
            return;
        }
    }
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
        chooseTile(e->key() - Qt::Key_0);
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

}  // namespace kemuret::ui
