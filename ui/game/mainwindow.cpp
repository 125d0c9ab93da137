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
#include <filesystem>

#include "ui/paint/pictures.h"
#include "ui/program/filenames.h"
#include "ui/widgets/panels.h"
#include "ui/widgets/twips.h"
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
    field()->drawOnServer();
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
    placeOnScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    auto* menugame = menuBar()->addMenu(QStringLiteral("Spiel"));
    menugame->setObjectName(QStringLiteral("menugame"));
    auto add = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(menugame, "menunew", QStringLiteral("Neu"), &MainWindow::newGame)->setShortcut(Qt::Key_F1);
    add(menugame, "menureload", QStringLiteral("Level neuladen"), &MainWindow::restartWorld);
    menugame->addSeparator()->setObjectName(QStringLiteral("menuline1"));
    auto* menueditor = menugame->addMenu(QStringLiteral("Editor"));
    menueditor->setObjectName(QStringLiteral("menueditor"));
    add(menueditor, "menuloadgame", QStringLiteral("Spiel laden..."), &MainWindow::chooseGame);
    menugamemake_ =
        add(menueditor, "menugamemake", QStringLiteral("Spiel erzeugen..."), &MainWindow::openEditor);
    menugame->addSeparator()->setObjectName(QStringLiteral("menuline2"));
    add(menugame, "menuend", QStringLiteral("Ende"), &MainWindow::quitFromMenu)->setShortcut(Qt::Key_F5);

    auto* menuinfo = menuBar()->addMenu(QStringLiteral("Info"));
    menuinfo->setObjectName(QStringLiteral("menuinfo"));
    menuhow_ = add(menuinfo, "menuhow", QStringLiteral("Hilfe"), &MainWindow::showHelp);
    menuinfo->addSeparator()->setObjectName(QStringLiteral("menuline3"));
    menuabout_ = add(menuinfo, "menuabout", QString::fromUtf8("Über..."), &MainWindow::showAbout);

    for (QAction* a : findChildren<QAction*>()) a->setShortcutContext(Qt::WindowShortcut);
}

void MainWindow::placeOnScreen()
{
    // The client area (below the menu bar) opens at (2265, 2505) twips on the screen.
    // setGeometry places the inside of the window, whatever frame the window manager adds.
    adjustSize();
    const int menuHeight = menuBar()->sizeHint().height();
    QRect place(QPoint(tw(2265), tw(2505) - menuHeight), size());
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

// "Neu", "Level neuladen" and a file chosen in "Spiel laden..." end a pause; a question to
// quit answered "Nein" keeps it.
void MainWindow::newGame()
{
    view_->setPaused(false);
    view_->run([](Game& g) { return g.newGame(); });
}

void MainWindow::restartWorld()
{
    view_->setPaused(false);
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;  // cancelled: the game goes on as it was
    const std::string path = start.fileSystemPath(dialog.selectedFiles().constFirst());
    view_->setPaused(false);
    view_->run([&path](Game& g) { return g.playFile(path); });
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
