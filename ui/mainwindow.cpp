// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

#include "ui/filenames.h"
#include "ui/messagebox.h"
#include "ui/modality.h"
#include "ui/panels.h"
#include "ui/pictures.h"
#include "ui/twips.h"

namespace kemuret::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), game_(*this)
{
    setObjectName(QStringLiteral("Game"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowIcon(gameIcon());
    // A fixed frame with a caption only: no system menu, no title-bar buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    panel1_ = new QWidget(this);
    panel1_->setObjectName(QStringLiteral("Panel3D1"));
    panel1_->setFixedSize(tw(7695), tw(4785));
    panel1_->setAutoFillBackground(true);
    QPalette pal = panel1_->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    panel1_->setPalette(pal);
    panel1_->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(panel1_);

    buildPanels(this, panel1_);
    // Guards walk ten times a second for as long as the game is open: keep that cheap.
    field()->drawOnServer();
    // Steps are dropped while a modal window is open, like the guards' ticks.
    auto steer = [this](void (Game::*key)()) {
        return [this, key] {
            if (heldByModalWindow(this))
                return;
            TileGrid::Batch batch(*field());
            (game_.*key)();
        };
    };
    connect(field(), &FieldWidget::keyleft, this, steer(&Game::keyleft));
    connect(field(), &FieldWidget::keyup, this, steer(&Game::keyup));
    connect(field(), &FieldWidget::keyright, this, steer(&Game::keyright));
    connect(field(), &FieldWidget::keydown, this, steer(&Game::keydown));

    connect(ClickFilter::on(statusPanel()->quitPicture()), &ClickFilter::clicked, this,
            &MainWindow::Image1_Click);

    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::Timer1_Timer);
    timer1_.start();

    {
        TileGrid::Batch batch(*field());
        game_.Form_Load();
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
    add(menugame, "menunew", QStringLiteral("Neu"), &MainWindow::menunew_Click)->setShortcut(Qt::Key_F1);
    add(menugame, "menureload", QStringLiteral("Level neuladen"), &MainWindow::menureload_Click);
    menugame->addSeparator()->setObjectName(QStringLiteral("menuline1"));
    auto* menueditor = menugame->addMenu(QStringLiteral("Editor"));
    menueditor->setObjectName(QStringLiteral("menueditor"));
    add(menueditor, "menuloadgame", QStringLiteral("Spiel laden..."), &MainWindow::menuloadgame_Click);
    menugamemake_ =
        add(menueditor, "menugamemake", QStringLiteral("Spiel erzeugen..."), &MainWindow::menugamemake_Click);
    menugame->addSeparator()->setObjectName(QStringLiteral("menuline2"));
    add(menugame, "menuend", QStringLiteral("Ende"), &MainWindow::menuend_Click)->setShortcut(Qt::Key_F5);

    auto* menuinfo = menuBar()->addMenu(QStringLiteral("Info"));
    menuinfo->setObjectName(QStringLiteral("menuinfo"));
    menuhow_ = add(menuinfo, "menuhow", QStringLiteral("Hilfe"), &MainWindow::menuhow_Click);
    menuinfo->addSeparator()->setObjectName(QStringLiteral("menuline3"));
    menuabout_ = add(menuinfo, "menuabout", QString::fromUtf8("Über..."), &MainWindow::menuabout_Click);

    for (QAction* a : findChildren<QAction*>()) a->setShortcutContext(Qt::WindowShortcut);
}

void MainWindow::placeOnScreen()
{
    // The client area (below the menu bar) opens at (2265, 2505) twips on the screen.
    // setGeometry places the inside of the window, whatever frame the window manager adds.
    adjustSize();
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(QRect(QPoint(tw(2265), tw(2505) - menuHeight), size()));
}

// ---------------------------------------------------------------- Screen

std::string MainWindow::chooseFile(std::string_view title, std::string_view filter, std::string_view startDir)
{
    auto q = [](std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); };
    const DialogFolder start{std::string(startDir)};
    QFileDialog dialog(this, q(title), start.shown(), q(filter));
    start.prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist: a missing file ends in the load-failure message.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return start.fileSystemPath(dialog.selectedFiles().constFirst());
}

// ---------------------------------------------------------------- events

void MainWindow::menunew_Click()
{
    TileGrid::Batch batch(*field());
    game_.menunew_Click();
}
void MainWindow::menureload_Click()
{
    TileGrid::Batch batch(*field());
    game_.menureload_Click();
}
void MainWindow::menuloadgame_Click()
{
    TileGrid::Batch batch(*field());
    game_.menuloadgame_Click();
}

void MainWindow::menuend_Click()
{
    if (game_.menuend_Click() && editorLetsGo())
        endProgram();
}

void MainWindow::Image1_Click()
{
    if (game_.Image1_Click() && editorLetsGo())
        endProgram();
}

bool MainWindow::editorLetsGo()
{
    // Unsaved work in the editor is not dropped: it asks to save, discard or cancel first.
    return !editor_ || editor_->close();
}

void MainWindow::Timer1_Timer()
{
    if (heldByModalWindow(this))
        return;
    // The guards' moves reach the screen as one paint.
    TileGrid::Batch batch(*field());
    game_.Timer1_Timer();
}

void MainWindow::playWorld(const QString& path, int world)
{
    {
        TileGrid::Batch batch(*field());
        game_.playWorld(fileSystemPath(path), world);
    }
    activateWindow();
    raise();
    field()->setFocus();
}

void MainWindow::keyPressEvent(QKeyEvent* e)
{
    // Form_KeyDown: the window itself takes no keys.
    QMainWindow::keyPressEvent(e);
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
    timer1_.stop();
    emit ending();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this)
            w->close();
    }
    hide();
    QCoreApplication::quit();
}

}  // namespace kemuret::ui
