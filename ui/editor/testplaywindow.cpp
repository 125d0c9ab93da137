// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/testplaywindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "ui/paint/pictures.h"
#include "ui/widgets/panels.h"
#include "ui/windows/caption.h"
#include "ui/windows/placement.h"
#include "ui/windows/victorywindow.h"

namespace kemuret::ui {

TestPlayWindow::TestPlayWindow(std::vector<std::string> lines, int firstWorld, QWidget* editor)
    : QWidget(editor, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Testspiel"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Testspiel - Welt %1").arg(firstWorld));
    setWindowIcon(gameIcon());
    // The same field and status panel as the game window's, at the same places.
    view_ = new GameView(this);
    setFixedSize(view_->size());
    connect(view_, &GameView::victory, this, &TestPlayWindow::showVictory);
    // The quit picture ends the test, not the program.
    statusPanel()->quitPicture()->setToolTip(QStringLiteral("Test beenden"));
    connect(ClickFilter::on(statusPanel()->quitPicture()), &ClickFilter::clicked, this, &QWidget::close);
    Caption::give(this);
    if (editor)
        placeNear(this, editor, QPoint(24, 24));
    view_->run([&lines](Game& g) { return g.playLines(std::move(lines)); });
    field()->setFocus();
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

void TestPlayWindow::showVictory()
{
    if (victory_) {
        victory_->raise();
        return;
    }
    victory_ = new VictoryWindow(this);
    victory_->show();
}

}  // namespace kemuret::ui
