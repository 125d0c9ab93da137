// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/panelscreen.h"

#include "ui/messagebox.h"
#include "ui/panels.h"
#include "ui/twips.h"

namespace kemuret::ui {

void PanelScreen::buildPanels(QWidget* window, QWidget* panel)
{
    window_ = window;
    field_ = new FieldWidget(panel);
    // Two pixels wider than designed so that the sunken border leaves the last column whole.
    field_->setGeometry(tw(120), tw(120), tw(6040) + 2, tw(4575));
    status_ = new StatusPanel(panel);
    status_->setGeometry(twRect(6240, 120, 1335, 4575));
}

void PanelScreen::cellChanged(int index, Picture picture)
{
    field_->setCell(index, picture);
}

void PanelScreen::digitChanged(StatusField field, int cell, int number)
{
    status_->setDigit(field, cell, number);
}

void PanelScreen::repaintNow()
{
    window_->repaint();
}

MessageResult PanelScreen::message(std::string_view text, MessageKind kind)
{
    field_->showChanged();  // what happened before the box is on screen while it is open
    return runMessageBox(window_, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), kind);
}

}  // namespace kemuret::ui
