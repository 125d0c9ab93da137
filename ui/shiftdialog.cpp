// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shiftdialog.h"

#include <QEvent>

#include "game/edit/worldedit.h"
#include "ui/editorfield.h"
#include "ui/editorwindow.h"
#include "ui/panels.h"
#include "ui/pictures.h"
#include "ui/twips.h"

namespace kemuret::ui {

namespace {

// The editor's cells as the shift sees them.
class FieldCells : public ShiftCells {
public:
    explicit FieldCells(EditorWindow& editor) : editor_(editor) {}
    std::string tag(int i) const override { return editor_.field()->Feld(i).Tag.toStdString(); }
    void setTag(int i, const std::string& text) override
    {
        editor_.field()->setTag(i, QString::fromStdString(text));
    }
    void setPicture(int i, int code) override
    {
        // A code without a tile picture shows as empty (the editor writes only 0 to 7).
        editor_.field()->setPicture(i, block(code >= 0 && code <= Stone ? code : Empty));
    }

private:
    // Not owned: the adapter keeps no cells of its own, so one can be made for each operation and
    // it reads the field as it stands then.
    EditorWindow& editor_;
};

}  // namespace

ShiftDialog::ShiftDialog(EditorWindow& editor) : QDialog(&editor), editor_(editor)
{
    setObjectName(QStringLiteral("Verschieben"));
    setWindowTitle(QStringLiteral("Verschieben"));
    // A fixed dialog frame with a caption and no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Closing destroys the dialog, so it must be created with new, and a plain pointer kept to it
    // elsewhere dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Comes before setGeometry, which reads the new size back through width() and height().
    setFixedSize(tw(1695), tw(1695));
    // Its client area opens at (1050, 4305) twips, whatever frame the window manager adds.
    setGeometry(tw(1050), tw(4305), width(), height());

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

    command3D1_ = new QLabel(panel);
    command3D1_->setObjectName(QStringLiteral("Command3D1"));
    command3D1_->setGeometry(twRect(600, 600, 495, 495));
    command3D1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    command3D1_->setLineWidth(1);
    command3D1_->setAutoFillBackground(true);
    QPalette cpal = command3D1_->palette();
    // Auto-fill paints with the Window role, so the label takes the Base colour through that role;
    // WindowText colours the plain frame line.
    cpal.setColor(QPalette::Window, cpal.color(QPalette::Base));
    cpal.setColor(QPalette::WindowText, Qt::black);
    command3D1_->setPalette(cpal);
    connect(ClickFilter::on(command3D1_), &ClickFilter::clicked, this, &ShiftDialog::Command3D1_Click);

    // Left and top in twips, clockwise: 0 top, 1 right, 2 bottom, 3 left. The index is also the
    // direction handed to shiftCells and the number in the arrow's picture name, so the order must
    // stay as it is. The 480-twip arrows surround the centre square: the left one spans 120 to
    // 600, where the square begins.
    static constexpr int places[4][2] = {{600, 120}, {1080, 600}, {600, 1080}, {120, 600}};
    for (int k = 0; k < 4; ++k) {
        auto* arrow = new PictureBox(panel);
        arrow->setObjectName(QStringLiteral("Pfeil%1").arg(k));
        arrow->setGeometry(twRect(places[k][0], places[k][1], 480, 480));
        arrow->setPixmap(assetPixmap(QStringLiteral("arrow%1.xpm").arg(k)));
        // k is captured by value, because the loop variable is gone by the time an arrow is
        // clicked.
        connect(ClickFilter::on(arrow), &ClickFilter::clicked, this, [this, k] { Pfeil_Click(k); });
        pfeil_[static_cast<std::size_t>(k)] = arrow;
    }
    showarrows();
}

QWidget* ShiftDialog::Command3D1() const
{
    return command3D1_;
}
PictureBox* ShiftDialog::Pfeil(int k) const
{
    return pfeil_[static_cast<std::size_t>(k)];
}

void ShiftDialog::showarrows()
{
    const std::array<bool, 4> empty = emptyEdges(FieldCells(editor_));
    for (int k = 0; k < 4; ++k)
        pfeil_[static_cast<std::size_t>(k)]->setVisible(empty[static_cast<std::size_t>(k)]);
}

// Order matters: the shift can change which edges are empty, so the arrows are worked out again
// after it, and shifted goes out last so that its receivers find both cells and arrows up to date.
void ShiftDialog::Pfeil_Click(int k)
{
    FieldCells cells(editor_);
    shiftCells(cells, k);
    showarrows();
    emit shifted(k);
}

void ShiftDialog::Command3D1_Click()
{
    close();
}

bool ShiftDialog::event(QEvent* e)
{
    // The arrows follow what was painted in the editor while the dialog was in the background.
    if (e->type() == QEvent::WindowActivate)
        showarrows();
    return QDialog::event(e);
}

}  // namespace kemuret::ui
