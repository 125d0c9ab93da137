// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/shiftdialog.h"

#include <QEvent>

#include "game/edit/worldedit.h"
#include "ui/editor/editorwindow.h"
#include "ui/paint/pictures.h"
#include "ui/widgets/panels.h"
#include "ui/widgets/twips.h"
#include "ui/windows/caption.h"
#include "ui/windows/placement.h"

namespace kemuret::ui {

ShiftDialog::ShiftDialog(EditorWindow& editor) : QDialog(&editor), editor_(editor)
{
    setObjectName(QStringLiteral("Verschieben"));
    setWindowTitle(QStringLiteral("Verschieben"));
    // A fixed dialog frame with a caption and no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(tw(1695), tw(1695));
    // Its client area opens at (1050, 4305) twips on the editor's screen, whatever frame the
    // window manager adds.
    placeOnParentScreen(this, QPoint(tw(1050), tw(4305)), &editor);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel3D1"));
    panel->setGeometry(twRect(0, 0, 1695, 1695));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);
    panel_ = panel;

    close_ = new QLabel(panel);
    close_->setObjectName(QStringLiteral("Command3D1"));
    close_->setGeometry(twRect(600, 600, 495, 495));
    close_->setFrameStyle(QFrame::Box | QFrame::Plain);
    close_->setLineWidth(1);
    close_->setAutoFillBackground(true);
    QPalette cpal = close_->palette();
    cpal.setColor(QPalette::Window, cpal.color(QPalette::Base));
    cpal.setColor(QPalette::WindowText, Qt::black);
    close_->setPalette(cpal);
    connect(ClickFilter::on(close_), &ClickFilter::clicked, this, &QWidget::close);

    static constexpr int places[4][2] = {{600, 120}, {1080, 600}, {600, 1080}, {120, 600}};
    for (int k = 0; k < 4; ++k) {
        auto* arrow = new PictureBox(panel);
        arrow->setObjectName(QStringLiteral("Pfeil%1").arg(k));
        arrow->setGeometry(twRect(places[k][0], places[k][1], 480, 480));
        arrow->setPixmap(assetPixmap(QStringLiteral("arrow%1.xpm").arg(k)));
        // The editor shows the shifted world and then asks for the arrows again.
        connect(ClickFilter::on(arrow), &ClickFilter::clicked, &editor_,
                [this, k] { editor_.shiftWorld(k); });
        arrows_[static_cast<std::size_t>(k)] = arrow;
    }
    showArrows();
    Caption::give(this);
}

QWidget* ShiftDialog::closeSquare() const
{
    return close_;
}
PictureBox* ShiftDialog::arrow(int k) const
{
    return arrows_[static_cast<std::size_t>(k)];
}

void ShiftDialog::showArrows()
{
    const std::array<bool, 4> empty = emptyEdges(editor_.document().world(editor_.currentWorld()));
    for (int k = 0; k < 4; ++k)
        arrows_[static_cast<std::size_t>(k)]->setVisible(empty[static_cast<std::size_t>(k)]);
}

bool ShiftDialog::event(QEvent* e)
{
    // Coming to the front, the arrows are those of the world shown now, whatever happened
    // in the editor meanwhile.
    if (e->type() == QEvent::WindowActivate)
        showArrows();
    return QDialog::event(e);
}

}  // namespace kemuret::ui
