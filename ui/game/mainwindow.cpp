// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string_view>

#include "ui/paint/pictures.h"
#include "ui/program/filenames.h"
#include "ui/widgets/look.h"
#include "ui/widgets/panels.h"
#include "ui/widgets/twips.h"
#include "ui/windows/caption.h"
#include "ui/windows/messagebox.h"

namespace kemuret::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Game"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowIcon(gameIcon());
    // A fixed frame with a caption only: no system menu, no title-bar buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    view_ = new GameView(this);
    setCentralWidget(view_);
    connect(view_, &GameView::victory, this, &MainWindow::showVictory);
    // Guards walk ten times a second for as long as the game is open: keep that cheap.
    view_->drawFieldOnServer();
    connect(ClickFilter::on(statusPanel()->quitPicture()), &ClickFilter::clicked, this,
            &MainWindow::quitFromPicture);

    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    {
        TileGrid::Batch batch(*field());
        game().start();
    }
    setUpSecondaryWindows();
    setUpEditor();
    field()->setFocus();
    Caption::give(this);
    placeOnScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    const std::map<std::string_view, void (MainWindow::*)()> commands = {
        {"menunew", &MainWindow::newGame},         {"menureload", &MainWindow::restartWorld},
        {"menuloadgame", &MainWindow::chooseGame}, {"menugamemake", &MainWindow::openEditor},
        {"menuend", &MainWindow::quitFromMenu},    {"menuhow", &MainWindow::showHelp},
        {"menuabout", &MainWindow::showAbout},
    };
    // The menu open at each level; level 0 is the bar itself.
    std::array<QMenu*, 3> open{};
    for (const look::MenuEntry& e : look::menuBar()) {
        QMenu* in = e.level > 0 ? open[static_cast<std::size_t>(e.level - 1)] : nullptr;
        if (e.kind == look::MenuEntry::Kind::Menu) {
            QMenu* m = in ? in->addMenu(qs(e.caption)) : menuBar()->addMenu(qs(e.caption));
            m->setObjectName(qs(e.name));
            open[static_cast<std::size_t>(e.level)] = m;
        } else if (e.kind == look::MenuEntry::Kind::Separator) {
            in->addSeparator()->setObjectName(qs(e.name));
        } else {
            QAction* a = in->addAction(qs(e.caption));
            a->setObjectName(qs(e.name));
            if (!e.shortcut.empty())
                a->setShortcut(QKeySequence(qs(e.shortcut)));
            connect(a, &QAction::triggered, this, commands.at(e.name));
        }
    }
    menugamemake_ = findChild<QAction*>(QStringLiteral("menugamemake"));
    menuhow_ = findChild<QAction*>(QStringLiteral("menuhow"));
    menuabout_ = findChild<QAction*>(QStringLiteral("menuabout"));
    for (QAction* a : findChildren<QAction*>()) a->setShortcutContext(Qt::WindowShortcut);
}

void MainWindow::placeOnScreen()
{
    // The client area (below the menu bar) opens at (2265, 2505) twips on the screen.
    // setGeometry places the inside of the window, whatever frame the window manager adds.
    adjustSize();
    const int menuHeight = menuBar()->sizeHint().height();
    QRect place(QPoint(tw(look::kMainScreenAt.x), tw(look::kMainScreenAt.y) - menuHeight), size());
    // A zoomed window that would reach past the screen there is moved back onto it.
    const QRect screenArea = screen() ? screen()->availableGeometry() : place;
    if (!screenArea.contains(place)) {
        place.moveLeft(
            std::max(screenArea.left(), std::min(place.left(), screenArea.right() - place.width() + 1)));
        place.moveTop(
            std::max(screenArea.top(), std::min(place.top(), screenArea.bottom() - place.height() + 1)));
    }
    setGeometry(place);
}

// ---------------------------------------------------------------- events

// "Neu", "Level neuladen" and a file chosen in "Spiel laden..." end a pause (the game ends
// it); a question to quit answered "Nein" keeps it.
void MainWindow::newGame()
{
    view_->run([](Game& g) { return g.newGame(); });
}

void MainWindow::restartWorld()
{
    view_->run([](Game& g) { return g.restartWorld(); });
}

void MainWindow::chooseGame()
{
    std::error_code ec;
    const DialogFolder start{std::filesystem::current_path(ec).string()};
    auto q = [](std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); };
    QFileDialog dialog(this, q(texts::kChooseGameTitle), start.shown(), q(texts::kChooseGameFilter));
    start.prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist: a missing file ends in the load-failure message.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    Caption::give(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;  // cancelled: the game goes on as it was
    view_->playFileWhenItAnswers(start.fileSystemPath(dialog.selectedFiles().constFirst()));
}

bool MainWindow::confirmQuit(std::string_view question)
{
    const QString text = QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size()));
    return runMessageBox(this, text, MessageKind::Question) == MessageResult::Yes && editorLetsGo();
}

void MainWindow::quitFromMenu()
{
    if (confirmQuit(texts::kQuitFromMenu))
        endProgram();
}

void MainWindow::quitFromPicture()
{
    if (confirmQuit(texts::kQuitFromPicture))
        endProgram();
}

bool MainWindow::editorLetsGo()
{
    // Unsaved work in the editor is not dropped: it asks to save, discard or cancel first.
    return !editor_ || editor_->close();
}

void MainWindow::playWorld(const QString& path, int world)
{
    const std::string file = fileSystemPath(path);
    view_->run([&file, world](Game& g) { return g.playWorld(file, world); });
    activateWindow();
    raise();
    field()->setFocus();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // Closed by any other means (window manager, session end): the program ends at once,
    // unless the editor's question about unsaved work is cancelled.
    if (!ending_ && !editorLetsGo()) {
        e->ignore();
        return;
    }
    e->accept();
    endProgram();
}

void MainWindow::endProgram()
{
    if (ending_)
        return;
    ending_ = true;
    tickTimer()->stop();
    emit ending();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this)
            w->close();
    }
    hide();
    QCoreApplication::quit();
}

}  // namespace kemuret::ui
