// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/victorywindow.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "ui/paint/pictures.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pushbutton.h"
#include "ui/widgets/twips.h"

namespace kemuret::ui {

VictoryWindow::VictoryWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Sieg"));
    // The close box releases the window just like "O.K.".
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Super"));
    // No icon of its own: an empty one, or it would take the main window's pyramid.
    setWindowIcon(QIcon());
    setFont(classicFont("MS Serif", 8.25, true));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0));
    setPalette(pal);

    auto* image2 = new PictureBox(this);
    image2->setObjectName(QStringLiteral("Image2"));
    image2->setPixmap(assetPixmap(QStringLiteral("victory_face.xpm")));
    image2->setGeometry(twRect(780, 120, 585, 960));

    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setTextFormat(Qt::PlainText);
    label1->setText(QStringLiteral("Du hast es geschafft!"));
    label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label1->setWordWrap(true);
    QPalette white = label1->palette();
    white.setColor(QPalette::WindowText, QColor(255, 255, 255));
    label1->setPalette(white);
    label1->setGeometry(twRect(0, 1200, 2175, 255));

    command1_ = new PushButton(QStringLiteral("O.K."), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twRect(480, 1560, 1335, 255));
    command1_->setFocusPolicy(Qt::StrongFocus);
    connect(command1_, &QPushButton::clicked, this, &VictoryWindow::okClicked);
    command1_->setFocus();

    setFixedSize(tw(2145), tw(1905));
    // The client area opens at (3810, 3705) twips on the screen.
    setGeometry(tw(3810), tw(3705), width(), height());
}

void VictoryWindow::okClicked()
{
    close();
}

}  // namespace kemuret::ui
