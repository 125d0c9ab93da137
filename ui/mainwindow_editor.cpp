// Opening the world editor from the main window.
#include "ui/mainwindow.h"

#include <QAction>

namespace kemuret::ui {

void MainWindow::setUpEditor()
{
    // The world editor is not built yet.
    menugamemake_->setEnabled(false);
}

void MainWindow::menugamemake_Click() {}

}  // namespace kemuret::ui
