// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the help, about and victory windows from the main window.
#include "ui/game/mainwindow.h"

#include <QAction>

#include "ui/windows/aboutwindow.h"
#include "ui/windows/helpwindow.h"
#include "ui/windows/victorywindow.h"

namespace kemuret::ui {

namespace {

// Creates the window on first showing; an open one only comes to the front as it is.
// Never modal: the game and its timer go on behind it.
template <class Window>
void showWindow(QPointer<QWidget>& slot, QWidget* owner)
{
    if (!slot) {
        slot = new Window(owner);  // a child of the main window, so it ends with it
        slot->show();
        return;
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
}

}  // namespace

void MainWindow::setUpSecondaryWindows()
{
    menuhow_->setEnabled(true);
    menuabout_->setEnabled(true);
}

void MainWindow::showHelp()
{
    showWindow<HelpWindow>(help_, this);
}
void MainWindow::showAbout()
{
    showWindow<AboutWindow>(about_, this);
}
void MainWindow::showVictory()
{
    showWindow<VictoryWindow>(victory_, this);
}

}  // namespace kemuret::ui
