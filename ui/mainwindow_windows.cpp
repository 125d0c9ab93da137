// Opening the help, about and victory windows from the main window.
#include "ui/mainwindow.h"

#include <QAction>

namespace kemuret::ui {

void MainWindow::setUpSecondaryWindows()
{
    // The help and about windows are not built yet.
    menuhow_->setEnabled(false);
    menuabout_->setEnabled(false);
}

void MainWindow::menuhow_Click() {}
void MainWindow::menuabout_Click() {}
void MainWindow::showVictory() {}

}  // namespace kemuret::ui
