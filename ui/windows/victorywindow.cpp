// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/victorywindow.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "ui/paint/pictures.h"
#include "ui/widgets/look.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pushbutton.h"
#include "ui/widgets/twips.h"
#include "ui/windows/caption.h"
#include "ui/windows/placement.h"

namespace kemuret::ui {

VictoryWindow::VictoryWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setUpWindow(this, look::victoryWindow());
    // The close box releases the window just like "O.K.".
    setAttribute(Qt::WA_DeleteOnClose);
    // No icon of its own: an empty one, or it would take the main window's pyramid.
    setWindowIcon(QIcon());
    makeElements(this, look::victoryWindow().elements);
    okButton_ = findChild<QPushButton*>(QStringLiteral("Command1"));
    okButton_->setFocusPolicy(Qt::StrongFocus);
    connect(okButton_, &QPushButton::clicked, this, &VictoryWindow::okClicked);
    okButton_->setFocus();
    Caption::give(this);
    placeOnParentScreen(this, screenPlace(look::victoryWindow()), parent);
}

void VictoryWindow::okClicked()
{
    close();
}

}  // namespace kemuret::ui
