// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/testplaywindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "game/rules/recording.h"
#include "ui/messagebox.h"
#include "ui/modality.h"
#include "ui/panels.h"
#include "ui/pictures.h"
#include "ui/twips.h"
#include "ui/victorywindow.h"

namespace kemuret::ui {

TestPlayWindow::TestPlayWindow(std::vector<std::string> lines, int firstWorld, QWidget* editor)
    : QWidget(editor, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      game_(*this)
{
    setObjectName(QStringLiteral("Testspiel"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Testspiel - Welt %1").arg(firstWorld));
    setWindowIcon(gameIcon());
    setFixedSize(tw(7695), tw(4785));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    // The same field and status panel as the game window's, at the same places.
    buildPanels(this, this);
    connect(field(), &FieldWidget::keyleft, this, [this] { steer(&Game::keyleft); });
    connect(field(), &FieldWidget::keyup, this, [this] { steer(&Game::keyup); });
    connect(field(), &FieldWidget::keyright, this, [this] { steer(&Game::keyright); });
    connect(field(), &FieldWidget::keydown, this, [this] { steer(&Game::keydown); });
    // The quit picture ends the test, not the program.
    statusPanel()->quitPicture()->setToolTip(QStringLiteral("Test beenden"));
    connect(ClickFilter::on(statusPanel()->quitPicture()), &ClickFilter::clicked, this, &QWidget::close);

    if (editor)
        move(editor->geometry().topLeft() + QPoint(24, 24));

    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &TestPlayWindow::Timer1_Timer);
    timer1_.start();
    game_.playLines(std::move(lines));
    field()->setFocus();
}

void TestPlayWindow::replay(std::string recording)
{
    recording_ = std::move(recording);
    replayAt_ = 0;
}

void TestPlayWindow::steer(void (Game::*key)())
{
    if (replaying() || heldByModalWindow(this))
        return;
    TileGrid::Batch batch(*field());
    (game_.*key)();
}

void TestPlayWindow::Timer1_Timer()
{
    if (heldByModalWindow(this))
        return;
    TileGrid::Batch batch(*field());  // the tick reaches the screen as one paint
    // A recording's steps come just before the tick they precede.
    // A step that ends in "Game Over" waits in its box; the ticks due meanwhile are held above.
    while (replaying() && recording_[replayAt_] != '.') playCharacter(game_, recording_[replayAt_++]);
    if (replaying())
        ++replayAt_;
    game_.Timer1_Timer();
}

void TestPlayWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TestPlayWindow::closeEvent(QCloseEvent* e)
{
    // Closing the test returns to the editor, whatever the window manager would focus next;
    // once this window is gone, so that the editor is no longer blocked by it.
    if (QWidget* editor = parentWidget()) {
        QTimer::singleShot(0, editor, [editor] {
            editor->raise();
            editor->activateWindow();
        });
    }
    QWidget::closeEvent(e);
}

// ---------------------------------------------------------------- Screen

void TestPlayWindow::showVictory()
{
    if (victory_) {
        victory_->raise();
        return;
    }
    victory_ = new VictoryWindow(this);
    victory_->show();
}

std::string TestPlayWindow::chooseFile(std::string_view, std::string_view, std::string_view)
{
    return {};  // a test game never asks for a file
}

}  // namespace kemuret::ui
